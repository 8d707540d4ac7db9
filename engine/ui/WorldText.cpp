/*
 * Draws a label as a single world sprite: each draw first passes the label's fields to its text
 * texture, then takes size and pivot from the result and hands them to the renderer.
 */
#include "engine/ui/WorldText.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void WorldText::draw(Renderer& renderer) {
    texture_.update(text, font, fontSize, bold, alignment, wrapWidth, *this,
                    Engine::current().ui().pixelScale());
    if (!texture_.texture() || color.a <= 0.0f)
        return;
    Sprite s;
    s.texture = texture_.texture();
    s.width = texture_.pixelWidth();
    s.height = texture_.pixelHeight();
    const Vec3 scale = transform().lossyScale();
    // Sized from width(), not pixelWidth(): a width of 200 at scale x 1.5 covers 200 / 100 * 1.5 =
    // 3 world units.
    const Vec2 size{texture_.width() / kWorldTextPixelsPerUnit * scale.x,
                    texture_.height() / kWorldTextPixelsPerUnit * scale.y};
    // The pivot is a fraction of the size with y pointing up, so Left with Top gives (0, 1).
    const Vec2 pivot{alignment == HorizontalAlignment::Left    ? 0.0f
                     : alignment == HorizontalAlignment::Right ? 1.0f
                                                               : 0.5f,
                     verticalAlignment == VerticalAlignment::Top      ? 1.0f
                     : verticalAlignment == VerticalAlignment::Bottom ? 0.0f
                                                                      : 0.5f};
    renderer.drawWorld(s, transform().position().xy(), size, pivot, color, transform().rotation(),
                       false, false);
}

} // namespace engine
