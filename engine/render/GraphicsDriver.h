#pragma once
// What the machine's graphics driver is, for choosing how a window is drawn: where the driver
// itself draws on the processor (Mesa's llvmpipe on a machine without a graphics chip, a
// virtual framebuffer such as Xvfb, a remote display), SDL's software renderer draws the same
// pictures into the window for a fraction of the work, sending only the changed areas.

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

/// Whether the X server showing `window` lacks every way for a graphics chip to draw into it
/// directly (DRI3 and DRI2 for Mesa's drivers, NV-GLX for NVIDIA's): OpenGL there is drawn on
/// the processor, and asking for it would only load the driver (~90 MB, tens of
/// milliseconds). False where it cannot tell (not X11, Xlib not found).
bool displayWithoutDirectRendering(SDL_Window* window);

/// Whether `renderer` is an OpenGL renderer whose driver draws on the processor (GL_RENDERER
/// names llvmpipe, softpipe, swrast or SwiftShader). Such a driver fills every pixel of every
/// copy behind a GPU's machinery (a whole-screen copy each presented frame). Never in a
/// browser, whose canvas WebGL draws in any case.
bool drawsOnTheProcessor(SDL_Renderer* renderer);

} // namespace engine
