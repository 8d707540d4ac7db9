/*
 * Finds the picture for the current path and turns its pixel size into world units for bounds and
 * drawing. Both go through picture(), which asks the renderer again only after the path changes.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine {

const Sprite* SpriteRenderer::picture() {
    // A null result is remembered too, so a picture that failed is not requested again on each
    // frame.
    if (sprite != loaded_) {
        loaded_ = sprite;
        cached_ = Engine::current().renderer().sprite(sprite, Renderer::Load::whenDrawn);
    }
    return cached_;
}

bool SpriteRenderer::worldBounds(Vec2& min, Vec2& max) {
    const Sprite* s = picture();
    if (!s)
        return false;
    const Vec3 scale = transform().lossyScale();
    // fabs keeps min below max under a mirroring scale, whereas draw() passes the sign on. At 200
    // pixels, 100 per unit and scale -1.5 the width is 3; with pivot 0.5 at x 10 that spans 8.5 to
    // 11.5.
    const Vec2 size{std::fabs(s->worldSize().x * scale.x), std::fabs(s->worldSize().y * scale.y)};
    const Vec2 at = transform().position().xy();
    min = {at.x - size.x * pivot.x, at.y - size.y * pivot.y};
    max = min + size;
    return true;
}

void SpriteRenderer::draw(Renderer& r) {
    const Sprite* s = picture();
    if (!s)
        return;
    const Vec3 scale = transform().lossyScale();
    const Vec2 size{s->worldSize().x * scale.x, s->worldSize().y * scale.y};
    r.drawWorld(*s, transform().position().xy(), size, pivot, color, transform().rotation(), flipX,
                flipY);
}

} // namespace engine
