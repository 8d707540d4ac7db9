/*
 * Computes where interface elements lie by composing rectangles and scales from the outermost
 * ancestor down to the object. layoutOf starts the recursion, and UiLayout::child does one step
 * from a parent's layout to a child's. Rectangles stay in unscaled local pixels while scale and
 * offset carry the mapping to the screen.
 */
#include "engine/ui/UiRect.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace engine {

namespace {

Vec2 logicalScreenSize() {
    if (Engine::exists())
        return {float(Engine::current().renderer().logicalWidth()),
                float(Engine::current().renderer().logicalHeight())};
    // Layouts can be computed without a running engine, with this fixed size.
    return {1280.0f, 720.0f};
}

/// The layout of `o`; `inCanvas` tells whether `o` lies in (or is) a canvas.
UiLayout layoutInChain(const GameObject& o, bool& inCanvas) {
    const GameObject* parent = o.parent();
    bool parentInCanvas = false;
    // Ancestors are resolved first, so parentInCanvas is already settled when this object is
    // placed.
    const UiLayout parentLayout =
        parent ? layoutInChain(*parent, parentInCanvas) : UiLayout::screen(logicalScreenSize());
    if (!parentInCanvas && o.get<Canvas>()) {
        // The outermost canvas is the logical screen, whatever its own rectangle says.
        inCanvas = true;
        return UiLayout::screen(logicalScreenSize());
    }
    inCanvas = parentInCanvas;
    // Outside a canvas the parent's layout is dropped, so such an object is placed directly in the
    // screen.
    const UiLayout& base = parentInCanvas ? parentLayout : UiLayout::screen(logicalScreenSize());
    return base.child(o.get<UiRect>(), o.transform.localScale.xy());
}

} // namespace

ScreenRect ScreenRect::intersect(const ScreenRect& o) const {
    ScreenRect r{{std::max(min.x, o.min.x), std::max(min.y, o.min.y)},
                 {std::min(max.x, o.max.x), std::min(max.y, o.max.y)}};
    // Rectangles that do not meet would come out inverted. For x ranges 0..10 and 20..30, min is
    // 20 and max 10; max is raised to 20, which leaves zero width.
    if (r.max.x < r.min.x)
        r.max.x = r.min.x;
    if (r.max.y < r.min.y)
        r.max.y = r.min.y;
    return r;
}

UiLayout UiLayout::screen(Vec2 size) {
    UiLayout l;
    l.localSize = size;
    return l;
}

UiLayout UiLayout::child(const UiRect* rect, Vec2 s) const {
    UiLayout c;
    Vec2 pivotPoint;
    if (rect) {
        const Vec2 anchorPoint{localMin.x + rect->anchor.x * localSize.x,
                               localMin.y + rect->anchor.y * localSize.y};
        pivotPoint = anchorPoint + rect->position;
        c.localMin = {pivotPoint.x - rect->pivot.x * rect->size.x,
                      pivotPoint.y - rect->pivot.y * rect->size.y};
        c.localSize = rect->size;
    } else {
        // Without a rectangle of its own the child scales about the centre of its parent's.
        pivotPoint = localMin + localSize * 0.5f;
        c.localMin = localMin;
        c.localSize = localSize;
    }
    // Scale about the pivot: screen = M(p + s * (x - p)).
    c.scale = {scale.x * s.x, scale.y * s.y};
    // Keeps the pivot fixed on the screen. A 100 wide element centred at 640 with scale 2 gets
    // offset 640 - 2 * 640 = -640, so its local edges 590 and 690 land on 540 and 740.
    c.offset = {offset.x + scale.x * (pivotPoint.x - s.x * pivotPoint.x),
                offset.y + scale.y * (pivotPoint.y - s.y * pivotPoint.y)};
    return c;
}

Vec2 UiLayout::toLocal(Vec2 p) const {
    // An axis scaled to zero has no inverse; it yields 0 instead of a division by zero.
    return {scale.x != 0 ? (p.x - offset.x) / scale.x : 0.0f,
            scale.y != 0 ? (p.y - offset.y) / scale.y : 0.0f};
}

ScreenRect UiLayout::screenRect() const {
    // A negative scale swaps the corners, hence the min and max below.
    const Vec2 a = toScreen(localMin), b = toScreen(localMin + localSize);
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

UiLayout layoutOf(const GameObject& object) {
    bool inCanvas = false;
    return layoutInChain(object, inCanvas);
}

} // namespace engine
