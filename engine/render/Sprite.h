#pragma once
// A picture loaded once from the content (PNG or SVG) and shared by every sprite that
// shows it.

#include "engine/core/Math.h"

struct SDL_Texture;

namespace engine {

struct Sprite {
    SDL_Texture* texture = nullptr;
    int width = 0;                ///< pixels
    int height = 0;               ///< pixels
    float pixelsPerUnit = 100.0f; ///< pixels per world unit at scale 1
    /// Size in world units at scale 1.
    Vec2 worldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};

} // namespace engine
