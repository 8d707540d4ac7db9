#pragma once
// Reading back the harness's drawn frame: a screenshot loaded as RGBA pixels, and the
// plainness of a strip of it (how much the pixels vary), for tests that look at what a
// player sees.

#include "engine/harness/Harness.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

struct FramePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgba; ///< 0xRRGGBBAA per pixel, row by row

    std::uint32_t at(int x, int y) const { return rgba[std::size_t(y) * std::size_t(width) + x]; }
    static double channel(std::uint32_t p, int shift) { return double((p >> shift) & 0xff); }
};

/// Draws the frame and reads it back; empty on failure.
inline FramePixels drawnFrame(engine::Harness& h, const std::filesystem::path& file) {
    FramePixels out;
    if (!h.screenshot(file))
        return out;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded)
        return out;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(loaded);
    if (!s)
        return out;
    out.width = s->w;
    out.height = s->h;
    out.rgba.resize(std::size_t(s->w) * std::size_t(s->h));
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(s->pixels) + std::ptrdiff_t(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            out.rgba[std::size_t(y) * std::size_t(s->w) + x] = row[x];
    }
    SDL_FreeSurface(s);
    return out;
}

/// Standard deviation of the green channel over a rectangle: near 0 for a flat fill,
/// large for a picture.
inline double spread(const FramePixels& f, int x0, int y0, int x1, int y1) {
    double sum = 0, sum2 = 0;
    int n = 0;
    for (int y = y0; y < y1; y += 2)
        for (int x = x0; x < x1; x += 2) {
            const double g = FramePixels::channel(f.at(x, y), 16);
            sum += g;
            sum2 += g * g;
            ++n;
        }
    if (n == 0)
        return 0;
    const double mean = sum / n;
    return std::sqrt(std::max(0.0, sum2 / n - mean * mean));
}
