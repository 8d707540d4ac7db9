/*
 * Moves a content rectangle under a view in response to drags, then lets it glide on. Drag events,
 * the glide and the position setters all end in moveContent, which applies the axis switches,
 * clamps and reports the change. Pointer and rectangle distances are in screen px while the
 * content's position is in its parent's units, so each crossing divides by contentScale. While a
 * drag is under way Update only measures velocity; once dragging_ is cleared, it spends that
 * velocity on the glide.
 */
#include "engine/ui/ScrollView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <cmath>

namespace engine {

namespace {
/// Below this speed (px per second) a glide stops.
constexpr float kStopSpeed = 1.0f;
/// How fast the measured drag velocity follows the pointer (per second).
constexpr float kVelocitySmoothing = 10.0f;
/// Content narrower than this much more than the view does not scroll (normalized 0).
constexpr float kMinHiddenPx = 0.5f;

/// The screen shift along one axis that keeps `content` covering `view` (or, when smaller,
/// inside it).
float clampShift(float contentMin, float contentMax, float viewMin, float viewMax) {
    // Content at least as large as the view may leave no gap at either edge; smaller content may
    // not stick out. With a view of 0..100, content at 20..220 gives -20, content at -130..70
    // gives 30, and small content at 80..120 gives -20.
    const bool larger = contentMax - contentMin >= viewMax - viewMin;
    if (larger ? contentMin > viewMin : contentMin < viewMin)
        return viewMin - contentMin;
    if (larger ? contentMax < viewMax : contentMax > viewMax)
        return viewMax - contentMax;
    return 0.0f;
}
} // namespace

Vec2 ScrollView::contentScale() const {
    const UiRect* c = content.get();
    const GameObject* parent = c ? c->gameObject().parent() : nullptr;
    Vec2 s = parent ? layoutOf(*parent).scale : Vec2{1.0f, 1.0f};
    // Callers divide by this scale, so a parent scaled to zero on an axis counts as 1 there.
    if (s.x == 0.0f)
        s.x = 1.0f;
    if (s.y == 0.0f)
        s.y = 1.0f;
    return s;
}

void ScrollView::moveContent(Vec2 target) {
    UiRect* c = content.get();
    if (!c)
        return;
    const Vec2 before = c->position;
    if (horizontal)
        c->position.x = target.x;
    if (vertical)
        c->position.y = target.y;
    // The new position is written first because the clamp measures the content's screen rectangle
    // at that place and then corrects it. An axis that had to be corrected also loses its
    // velocity, which ends a glide at the edge.
    if (clamped) {
        const ScreenRect view = layoutOf(gameObject()).screenRect();
        const ScreenRect shown = c->screenRect();
        const Vec2 s = contentScale();
        const float dx = clampShift(shown.min.x, shown.max.x, view.min.x, view.max.x);
        const float dy = clampShift(shown.min.y, shown.max.y, view.min.y, view.max.y);
        if (dx != 0.0f) {
            c->position.x += dx / s.x;
            velocity.x = 0.0f;
        }
        if (dy != 0.0f) {
            c->position.y += dy / s.y;
            velocity.y = 0.0f;
        }
    }
    // Compared after clamping, so pushing against an edge that holds the content calls nobody.
    if (c->position != before)
        onValueChanged.invoke(normalizedPosition());
}

Vec2 ScrollView::contentPosition() const {
    const UiRect* c = content.get();
    return c ? c->position : Vec2{};
}

Vec2 ScrollView::normalizedPosition() const {
    const UiRect* c = content.get();
    if (!c)
        return {};
    const ScreenRect view = layoutOf(gameObject()).screenRect();
    const ScreenRect shown = c->screenRect();
    const Vec2 hidden = shown.size() - view.size();
    // With a view of 0..100 and content at -50..250, 200 px are hidden and 50 of them lie to the
    // left, giving 0.25. Without clamping the result can leave 0..1.
    return {hidden.x > kMinHiddenPx ? (view.min.x - shown.min.x) / hidden.x : 0.0f,
            hidden.y > kMinHiddenPx ? (view.min.y - shown.min.y) / hidden.y : 0.0f};
}

void ScrollView::setNormalizedPosition(Vec2 p) {
    UiRect* c = content.get();
    if (!c)
        return;
    const ScreenRect view = layoutOf(gameObject()).screenRect();
    const ScreenRect shown = c->screenRect();
    const Vec2 hidden = shown.size() - view.size();
    const Vec2 s = contentScale();
    Vec2 target = c->position;
    // Inverts normalizedPosition: finds the screen position the content's near edge should have,
    // and adds the distance to it in parent units. An axis with nothing hidden keeps its position.
    if (hidden.x > kMinHiddenPx)
        target.x += (view.min.x - p.x * hidden.x - shown.min.x) / s.x;
    if (hidden.y > kMinHiddenPx)
        target.y += (view.min.y - p.y * hidden.y - shown.min.y) / s.y;
    moveContent(target);
}

void ScrollView::Update() {
    UiRect* c = content.get();
    const float dt = Time::unscaledDeltaTime();
    if (!c || dt <= 0.0f)
        return;
    if (!dragging_ && (velocity.x != 0.0f || velocity.y != 0.0f)) {
        if (!inertia) {
            velocity = {};
        } else {
            // The power makes the slowdown independent of frame rate: at 0.135, half a second
            // keeps about 0.37, and two such steps keep 0.135.
            const float keep = std::pow(decelerationRate, dt);
            velocity = velocity * keep;
            if (std::fabs(velocity.x) < kStopSpeed)
                velocity.x = 0.0f;
            if (std::fabs(velocity.y) < kStopSpeed)
                velocity.y = 0.0f;
            moveContent(c->position + velocity * dt);
        }
    }
    if (dragging_ && inertia && havePrevious_) {
        // Velocity comes from how far the content really moved since the last Update, blended in
        // to smooth jitter: a frame of 0.016 s takes 16% of the new measurement. The cap at 1
        // stops a long frame from overshooting it.
        const Vec2 measured = (c->position - previousPosition_) / dt;
        velocity = Vec2::lerp(velocity, measured, std::fmin(dt * kVelocitySmoothing, 1.0f));
    }
    previousPosition_ = c->position;
    havePrevious_ = true;
}

void ScrollView::OnDisable() {
    dragging_ = false;
    havePrevious_ = false;
    velocity = {};
}

void ScrollView::OnBeginDrag(const PointerEvent& e) {
    UiRect* c = content.get();
    if (!c)
        return;
    dragging_ = true;
    velocity = {};
    dragStartPointer_ = e.position;
    dragStartContent_ = c->position;
}

void ScrollView::OnDrag(const PointerEvent& e) {
    if (!dragging_)
        return;
    const Vec2 moved = e.position - dragStartPointer_;
    const Vec2 s = contentScale();
    // Measured from the start of the drag rather than added per event, so after being held at an
    // edge the content lines up with the pointer again when it returns.
    moveContent(dragStartContent_ + Vec2{moved.x / s.x, moved.y / s.y});
}

void ScrollView::OnEndDrag(const PointerEvent&) {
    dragging_ = false;
}

} // namespace engine
