#pragma once
// A view onto a content rectangle larger than itself: dragging anywhere on the view moves
// the content (horizontally, vertically or both), and on release the content glides on
// with the drag's velocity, slowing by decelerationRate per second (inertia). The view
// clips what it draws below itself to its own rectangle (clipContent), and nothing below
// it can be hit outside that rectangle.
//
// The content's position is its UiRect's position (x right, y down, logical px from its
// anchor). normalizedPosition is 0..1 per axis: x 0 shows the content's left edge, 1 its
// right edge; y 0 shows its top edge, 1 its bottom edge.
//
// Paging: a component on the same object that overrides OnBeginDrag, OnDrag and OnEndDrag
// receives the same drag events as the view (every component of the receiving object gets
// them), reads and sets contentPosition(), and calls stopMovement() when it settles the
// content on a page. A drag starts once the pointer has moved UiSystem::kDragThresholdPx,
// so a tap on a button inside the view still clicks it.

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiRect.h"

namespace engine {

class ScrollView : public UiControl {
public:
    Handle<UiRect> content;
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f; ///< share of the velocity kept after one second
    bool clamped = false;            ///< keep the content covering the view (no overscroll)
    bool clipContent = true;
    Vec2 velocity{}; ///< content px per second (unscaled time)

    /// C++ callbacks run with normalizedPosition whenever the content moved.
    UiEvent<Vec2> onValueChanged;

    bool dragging() const { return dragging_; }
    /// Stops the glide after a drag.
    void stopMovement() { velocity = {}; }
    /// The content's UiRect position (logical px from its anchor, y down); zero without
    /// content.
    Vec2 contentPosition() const;
    /// Moves the content there (allowed axes only, clamped when asked).
    void setContentPosition(Vec2 position) { moveContent(position); }
    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 p);

    /// Every frame (unscaled time, so a paused game still scrolls): the glide and the
    /// drag's velocity.
    void Update() override;
    /// Ends a drag under way and the glide.
    void OnDisable() override;
    /// Pointer hooks, in the input phase: a drag on the view moves the content.
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;

    template <class T> static void reflect(TypeBuilder<T>& t) {
        UiControl::reflect(t);
        t.field("content", &ScrollView::content)
            .field("horizontal", &ScrollView::horizontal)
            .field("vertical", &ScrollView::vertical)
            .field("inertia", &ScrollView::inertia)
            .field("decelerationRate", &ScrollView::decelerationRate)
            .field("clamped", &ScrollView::clamped)
            .field("clipContent", &ScrollView::clipContent);
        t.method("StopMovement", &ScrollView::stopMovement);
    }

private:
    /// Moves the content to `position` (allowed axes only, clamped when asked).
    void moveContent(Vec2 position);
    /// Screen px of the content's parent per content px.
    Vec2 contentScale() const;
    bool dragging_ = false;
    Vec2 dragStartPointer_{};
    Vec2 dragStartContent_{};
    Vec2 previousPosition_{};
    bool havePrevious_ = false;
};

} // namespace engine
