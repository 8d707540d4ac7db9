/*
 * Draws a label from a cached text texture. Both measuring and drawing go through refresh first,
 * so the size they use belongs to the current text and style. Drawing then scales the logical size
 * to the screen and aligns that block in the element's rectangle.
 */
#include "engine/ui/Text.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace engine {

void Text::refresh(const UiLayout& layout) {
    // Width 0 turns wrapping off, which also keeps a resize of the element from causing a new
    // render.
    const int width = wrap ? int(std::lround(layout.localSize.x)) : 0;
    texture_.update(text, font, fontSize, bold, alignment, width, *this,
                    Engine::current().ui().pixelScale());
}

Vec2 Text::preferredSize() {
    refresh(layoutOf(gameObject()));
    return {texture_.width(), texture_.height()};
}

void Text::drawUi(Renderer& renderer, const UiLayout& layout) {
    refresh(layout);
    const Color tint = drawColor();
    if (!texture_.texture() || tint.a <= 0.0f)
        return;
    const ScreenRect area = layout.screenRect();
    // The size stays positive under a negative scale; mirroring is passed to drawScreen as
    // separate flags.
    const Vec2 size{texture_.width() * std::fabs(layout.scale.x),
                    texture_.height() * std::fabs(layout.scale.y)};
    Vec2 at = area.min;
    if (alignment == HorizontalAlignment::Center)
        at.x = area.center().x - size.x * 0.5f;
    else if (alignment == HorizontalAlignment::Right)
        at.x = area.max.x - size.x;
    if (verticalAlignment == VerticalAlignment::Middle)
        at.y = area.center().y - size.y * 0.5f;
    else if (verticalAlignment == VerticalAlignment::Bottom)
        at.y = area.max.y - size.y;
    Sprite s;
    s.texture = texture_.texture();
    s.width = texture_.pixelWidth();
    s.height = texture_.pixelHeight();
    renderer.drawScreen(s, at, size, tint, 0.0f, layout.mirroredX(), layout.mirroredY());
}

} // namespace engine
