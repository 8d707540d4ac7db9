/*
 * Draws a sprite, or a plain tinted rectangle when there is none, into the rectangle its layout
 * gives. drawUi() settles the tint, the sprite and the final area first, then takes one path:
 * radial fan, plain rectangle, whole sprite or cut sprite. Those paths rely on its early returns
 * for empty areas.
 */
#include "engine/ui/Image.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RadialFill.h"

#include <SDL.h>
#include <algorithm>

namespace engine {

namespace {
// Clamps first, because converting a float outside 0..255 to Uint8 is undefined; the fraction is
// dropped, so 127.9 gives 127.
Uint8 channel(float v) {
    return Uint8(std::clamp(v, 0.0f, 255.0f));
}
} // namespace

// Asks the renderer only when the path changes. A null result is kept too, until another path is
// shown.
const Sprite* Image::picture() {
    const std::string& path = shownSprite();
    if (path != loaded_) {
        loaded_ = path;
        cached_ = Engine::current().renderer().sprite(path);
    }
    return cached_;
}

void Image::setNativeSize() {
    const Sprite* s = picture();
    if (auto* r = get<UiRect>(); r && s)
        r->size = {float(s->width), float(s->height)};
}

void Image::drawUi(Renderer& renderer, const UiLayout& layout) {
    const Color tint = drawColor();
    if (tint.a <= 0.0f)
        return;
    ScreenRect area = layout.screenRect();
    const Sprite* s = picture();
    const bool flipX = layout.mirroredX(), flipY = layout.mirroredY();
    // The smaller ratio makes the picture fit both ways: 100 x 50 in a 200 x 200 area gives min(2,
    // 4) = 2, so 200 x 100, centred with 50 free above and below.
    if (preserveAspect && s && s->width > 0 && s->height > 0) {
        const Vec2 size = area.size();
        const float fit = std::min(size.x / s->width, size.y / s->height);
        const Vec2 shown{s->width * fit, s->height * fit};
        area.min = area.center() - shown * 0.5f;
        area.max = area.min + shown;
    }
    if (area.empty())
        return;
    if (fillMethod == FillMethod::Radial360) {
        drawRadial(renderer, area, s, tint, flipX, flipY);
        return;
    }
    const float amount = fillMethod == FillMethod::None ? 1.0f : clamp01(fillAmount);
    if (amount <= 0.0f)
        return;
    const Vec2 size = area.size();
    if (!s) {
        // Vertical fills grow upward from the bottom edge; y points down, so the top edge is what
        // moves.
        if (fillMethod == FillMethod::Vertical)
            renderer.fillScreenRect({area.min.x, area.max.y - size.y * amount},
                                    {size.x, size.y * amount}, tint);
        else
            renderer.fillScreenRect(
                area.min, {size.x * (fillMethod == FillMethod::Horizontal ? amount : 1.0f), size.y},
                tint);
        return;
    }
    if (fillMethod == FillMethod::None) {
        renderer.drawScreen(*s, area.min, size, tint, 0.0f, flipX, flipY);
        return;
    }
    if (!s->texture)
        return;
    // Part of the picture: the share of the texture that lands on the filled part of the
    // rectangle (mirroring takes it from the other side of the texture).
    SDL_Rect src{0, 0, s->width, s->height};
    SDL_FRect dst{area.min.x, area.min.y, size.x, size.y};
    if (fillMethod == FillMethod::Horizontal) {
        dst.w = size.x * amount;
        // Rounds to whole texels but keeps at least one, so a tiny amount never asks for an empty
        // source: 10 wide at 0.01 gives 0, raised to 1.
        src.w = std::max(1, int(s->width * amount + 0.5f));
        if (flipX)
            src.x = s->width - src.w;
    } else {
        dst.h = size.y * amount;
        dst.y = area.max.y - dst.h;
        src.h = std::max(1, int(s->height * amount + 0.5f));
        // The filled part is at the bottom, which shows the texture's last rows, or its first rows
        // when flipped.
        if (!flipY)
            src.y = s->height - src.h;
    }
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    renderer.drawTexturePart(s->texture, src, dst, channel(tint.r), channel(tint.g),
                             channel(tint.b), channel(tint.a), flip);
}

void Image::drawRadial(Renderer& renderer, const ScreenRect& area, const Sprite* s, Color tint,
                       bool flipX, bool flipY) {
    const RadialFan fan = radialFill(area, fillAmount, fillClockwise);
    if (fan.triangles() == 0)
        return;
    const Vec2 size = area.size();
    const SDL_Color color{channel(tint.r), channel(tint.g), channel(tint.b), channel(tint.a)};
    // Room for 7 points and 5 triangles of 3 indices; a fan from radialFill() with more points
    // would overrun both arrays.
    std::array<SDL_Vertex, 7> vertices{};
    for (int i = 0; i < fan.count; ++i) {
        const Vec2 p = fan.points[i];
        float u = (p.x - area.min.x) / size.x, v = (p.y - area.min.y) / size.y;
        vertices[i] = {{p.x, p.y}, color, {flipX ? 1.0f - u : u, flipY ? 1.0f - v : v}};
    }
    std::array<int, 15> indices{};
    int n = 0;
    // Each triangle shares point 0 with two neighbouring points: four points give (0,1,2) and
    // (0,2,3).
    for (int t = 1; t <= fan.triangles(); ++t) {
        indices[n++] = 0;
        indices[n++] = t;
        indices[n++] = t + 1;
    }
    renderer.drawTriangles(s ? s->texture : nullptr, vertices.data(), fan.count, indices.data(), n);
}

} // namespace engine
