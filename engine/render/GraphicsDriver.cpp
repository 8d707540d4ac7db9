#include "engine/render/GraphicsDriver.h"

// Xlib's headers (through SDL_syswm.h) define macros such as None, Bool and Status: this file
// is compiled on its own, never in a unity batch with others.
#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <string>

namespace engine {

namespace {
// Not every one is used on every platform (no Xlib in a browser).
/// Xlib, as SDL loads it.
[[maybe_unused]] constexpr const char* kXlib = "libX11.so.6";
/// X server extensions through which a graphics chip draws into a window directly.
[[maybe_unused]] constexpr const char* kDirectRenderingExtensions[] = {"DRI3", "DRI2", "NV-GLX"};

/// Names in GL_RENDERER of graphics libraries that rasterise on the processor (Mesa's
/// llvmpipe, softpipe and classic swrast, Google's SwiftShader).
[[maybe_unused]] constexpr const char* kSoftwareRasterisers[] = {
    "llvmpipe", "softpipe", "software rasterizer", "swiftshader"};
/// OpenGL's GL_RENDERER: the name of the driver's renderer.
[[maybe_unused]] constexpr unsigned int kGlRenderer = 0x1F01;
} // namespace

bool displayWithoutDirectRendering(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11)
        return false;
    // Xlib is SDL's own (loaded by it), so the engine does not link it.
    void* xlib = SDL_LoadObject(kXlib);
    if (!xlib)
        return false;
    using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
    const auto query = reinterpret_cast<QueryExtension>(SDL_LoadFunction(xlib, "XQueryExtension"));
    bool direct = !query; // cannot ask: let the driver tell
    for (const char* name : kDirectRenderingExtensions) {
        int opcode = 0, event = 0, error = 0;
        if (query && query(wm.info.x11.display, name, &opcode, &event, &error))
            direct = true;
    }
    SDL_UnloadObject(xlib);
    return !direct;
#else
    (void)window;
    return false;
#endif
}

bool drawsOnTheProcessor(SDL_Renderer* renderer) {
#ifdef __EMSCRIPTEN__
    // A browser names no driver here, and its canvas is drawn by WebGL in any case.
    (void)renderer;
    return false;
#else
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    // The renderer's context is current once it is made.
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name)
        return false;
    std::string lower(reinterpret_cast<const char*>(name));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return std::any_of(std::begin(kSoftwareRasterisers), std::end(kSoftwareRasterisers),
                       [&](const char* n) { return lower.find(n) != std::string::npos; });
#endif
}

} // namespace engine
