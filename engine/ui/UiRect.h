#pragma once
// The rectangle of a user-interface element, placed in its parent's rectangle:
//
//   anchor    a point of the parent's rectangle, 0..1 per axis (0,0 top-left, 1,1
//             bottom-right); the default (0.5, 0.5) is the parent's centre
//   position  offset of the element's pivot from that anchor, logical px, x right, y down
//   size      width and height in logical px
//   pivot     the point of the element placed at anchor + position, 0..1 of its own size
//
// A Canvas's rectangle is the logical screen (1280 x 720, origin top-left, y down). An
// object below a canvas without a UiRect takes its parent's rectangle. The transform's
// local scale scales the element and everything below it about the element's pivot
// (a tween that scales a button scales the drawn button and its hit area); position and
// rotation of the transform are not used by the user interface.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

/// An axis-aligned rectangle on the screen, logical px, y down.
struct ScreenRect {
    Vec2 min{}; ///< top-left corner
    Vec2 max{}; ///< bottom-right corner

    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
    }
    /// The overlap of two rectangles (empty when they do not meet).
    ScreenRect intersect(const ScreenRect& o) const;
    bool empty() const { return max.x <= min.x || max.y <= min.y; }
};

class UiRect;

/// Where an element lies: its rectangle in its own local pixels (before its scale) and the
/// mapping from those pixels to the screen, screen = offset + scale * local per axis.
struct UiLayout {
    Vec2 localMin{};                 ///< top-left corner of the rectangle, local px
    Vec2 localSize{1280.0f, 720.0f}; ///< size of the rectangle, local px
    Vec2 scale{1.0f, 1.0f};          ///< screen px per local px; negative mirrors
    Vec2 offset{};                   ///< screen position of the local origin

    /// The logical screen as laid out for a canvas.
    static UiLayout screen(Vec2 size);
    /// The layout of a child with `rect` (nullptr: the child takes this rectangle) and the
    /// child transform's local scale.
    UiLayout child(const UiRect* rect, Vec2 localScale) const;

    Vec2 toScreen(Vec2 local) const {
        return {offset.x + scale.x * local.x, offset.y + scale.y * local.y};
    }
    Vec2 toLocal(Vec2 screen) const;
    /// The rectangle on the screen (corners ordered even when mirrored).
    ScreenRect screenRect() const;
    bool mirroredX() const { return scale.x < 0; }
    bool mirroredY() const { return scale.y < 0; }
};

/// The layout of any object, from its parent chain: objects in no canvas are laid out in
/// the logical screen as if it were their canvas.
UiLayout layoutOf(const GameObject& object);

class UiRect : public Component {
public:
    Vec2 anchor{0.5f, 0.5f};   ///< point of the parent's rectangle, 0..1 (0,0 top-left)
    Vec2 position{};           ///< pivot's offset from the anchor, logical px, y down
    Vec2 size{100.0f, 100.0f}; ///< logical px
    Vec2 pivot{0.5f, 0.5f};    ///< point of this rectangle on anchor + position, 0..1

    /// The layout of this element from its parent chain.
    UiLayout layout() const { return layoutOf(gameObject()); }
    /// This element's rectangle on the screen, logical px, scales included.
    ScreenRect screenRect() const { return layout().screenRect(); }

    template <class T> static void reflect(TypeBuilder<T>& t) {
        t.field("anchor", &UiRect::anchor)
            .field("position", &UiRect::position)
            .field("size", &UiRect::size)
            .field("pivot", &UiRect::pivot);
    }
};

} // namespace engine
