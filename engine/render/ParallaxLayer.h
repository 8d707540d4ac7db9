#pragma once
// A background layer that scrolls slower than the world: put it on an object with a
// SpriteRenderer (the sky, the mountains, the hills), and it places its object every frame
// from the camera's position.
//
// Placement: origin is the object's position and the camera's position when the layer
// starts; then position = origin + (camera - camera origin) * (1 - factor), on both axes.
// factor 0 keeps the layer fixed to the camera (the sky), 1 leaves it where it is in the
// world (it moves with the world), 0.5 scrolls it at half the world's pace.
//
// repeatX: the sprite tiles horizontally without end. The layer shifts its object by whole
// sprite widths to keep one tile under the camera, and draws copies of the sprite beside
// it (as many as cover the view) on the sprite's own sorting layer and order, right after
// it; give each layer its own order so nothing else of that order falls between the tiles.
//
// When it runs: in the routines phase (after every Update), and again right after a
// CameraFollow moves the camera in that phase, so it always matches the camera of the frame
// being drawn. On scaled time like the routines: a paused game holds it with the camera.

#include "engine/core/TypeRegistry.h"
#include "engine/render/Drawable.h"

namespace engine {

class SpriteRenderer;

class ParallaxLayer : public Drawable {
public:
    float factor = 0.5f;  ///< 0 fixed to the camera .. 1 fixed in the world
    bool repeatX = false; ///< tile the sprite horizontally so it never runs out

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Places the object for the current camera (nothing without a camera or before Start).
    void place();
    /// Places every enabled layer that has started (CameraFollow calls it after each move).
    static void placeAll();

    /// The width of one tile, world units (0 without a loaded sprite).
    float tileWidth();
    /// Where the layer started, and where the camera was then, world units.
    Vec2 origin() const { return origin_; }
    Vec2 cameraOrigin() const { return cameraOrigin_; }

    /// Draws the repeated copies (the SpriteRenderer draws the tile on the object itself).
    void draw(Renderer& renderer) override;

    template <class T> static void reflect(TypeBuilder<T>& t) {
        t.field("factor", &ParallaxLayer::factor).field("repeatX", &ParallaxLayer::repeatX);
    }

private:
    /// Keeps the copies in the sprite's place of the drawing order.
    void followSpriteOrder(const SpriteRenderer& sprite);
    Routine run();

    Vec2 origin_{};
    Vec2 cameraOrigin_{};
    bool started_ = false;
};

} // namespace engine
