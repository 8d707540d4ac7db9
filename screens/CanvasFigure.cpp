/*
 * Copies a figure's world position and current sprite to its UiRect and Image, at start and again
 * each frame.
 */
#include "screens/CanvasFigure.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

void CanvasFigure::Start() {
    follow();
}

void CanvasFigure::Update() {
    follow();
}

void CanvasFigure::follow() {
    engine::GameObject& o = gameObject();
    engine::Vec2 local = o.transform.position().xy();
    if (const engine::GameObject* parent = o.parent())
        local = local - parent->transform.position().xy();
    // The y axis is flipped because the rectangle's y grows downwards: a local (-2, 1) becomes
    // (-200, -100).
    if (auto* rect = o.get<engine::UiRect>())
        rect->position = engine::Vec2{local.x * kPixelsPerUnit, -local.y * kPixelsPerUnit};
    const auto* sprite = o.get<engine::SpriteRenderer>();
    auto* image = o.get<engine::Image>();
    // The sprite is set only when it differs, so an unchanged picture causes no call.
    if (sprite && image && image->sprite != sprite->sprite)
        image->setSprite(sprite->sprite);
}
