#pragma once
// Draws a sprite at its object's transform: tinted, mirrored by a negative scale, rotated,
// placed by its pivot.

#include "engine/core/TypeRegistry.h"
#include "engine/render/Drawable.h"

#include <string>

namespace engine {

struct Sprite;

class SpriteRenderer : public Drawable {
public:
    std::string sprite; ///< resource path ("art/towers/cannon_1.svg"); empty draws nothing
    Color color = Color::white(); ///< tint, 0..255 per channel, alpha is opacity
    Vec2 pivot{0.5f, 0.5f};       ///< point of the picture on the transform (0,0 bottom-left)
    bool flipX = false;
    bool flipY = false;

    void setSprite(const std::string& path) { sprite = path; }
    /// The loaded picture, or nullptr when it cannot be loaded (reported once).
    const Sprite* picture();
    /// The world-space rectangle the sprite covers (axis-aligned, rotation ignored).
    bool worldBounds(Vec2& min, Vec2& max);

    void draw(Renderer& renderer) override;

    template <class T> static void reflect(TypeBuilder<T>& t) {
        Drawable::reflect(t);
        t.field("sprite", &SpriteRenderer::sprite)
            .field("color", &SpriteRenderer::color)
            .field("pivot", &SpriteRenderer::pivot)
            .field("flipX", &SpriteRenderer::flipX)
            .field("flipY", &SpriteRenderer::flipY);
    }

private:
    std::string loaded_;
    const Sprite* cached_ = nullptr;
};

} // namespace engine
