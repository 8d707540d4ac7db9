/*
 * Turns pointer positions into a value and the value into the placement of a fill and a handle. A
 * pointer position becomes a fraction of the area's length, then a value through
 * setNormalizedValue and setValue, which clamps, places the parts and notifies. Both directions
 * share the fraction t, 0 at minValue and 1 at maxValue; reversed directions flip it only where it
 * meets screen coordinates.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

#include <cmath>

namespace engine {

bool Slider::horizontal() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
}

/// True when the value grows towards the left or the top of the screen (against the
/// screen's x and y).
bool Slider::reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::BottomToTop;
}

float Slider::clampValue(float v) const {
    // The ends are sorted first, so a slider whose minValue is above its maxValue still clamps
    // properly.
    const float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
    v = v < lo ? lo : (v > hi ? hi : v);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
    placeParts();
}

void Slider::setValue(float v) {
    const float before = value_;
    setValueWithoutNotify(v);
    // Compared after clamping and rounding, so dragging past an end or within one whole step
    // notifies nobody.
    if (value_ == before)
        return;
    // A callback may destroy this slider, so the handle is checked before each access to
    // valueCalls. The value and each call are copied, so they hold even if a callback sets another
    // value or edits the list.
    const Handle<Slider> self(this);
    const float now = value_;
    onValueChanged.invoke(now);
    for (std::size_t i = 0; self.exists() && i < valueCalls.size(); ++i) {
        const UiValueCall call = valueCalls[i];
        call.invoke(*this, "onValueChanged", i, now);
    }
}

float Slider::normalizedValue() const {
    // Equal ends would divide by zero and read as 0. Swapped ends work: from 10 to 0, a value of
    // 7.5 gives 0.25.
    return maxValue == minValue ? 0.0f : clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float t) {
    setValue(minValue + (maxValue - minValue) * clamp01(t));
}

void Slider::Awake() {
    // Brings a value loaded straight into the field into range, without telling the callbacks.
    value_ = clampValue(value_);
    placeParts();
}

void Slider::Update() {
    placeParts();
}

void Slider::placeParts() {
    if (!gameObject().scene())
        return; // a template's prototype is never laid out
    float t = normalizedValue();
    const int axis = horizontal() ? 0 : 1;
    auto along = [axis](Vec2& v) -> float& { return axis == 0 ? v.x : v.y; };
    // The screen's own direction runs left to right and top to bottom.
    const float start = reversed() ? 1.0f : 0.0f;
    const float at = reversed() ? 1.0f - t : t;
    if (UiRect* fill = fillRect.get()) {
        if (Image* cut = fill->get<Image>(); cut && cut->fillMethod != FillMethod::None) {
            cut->fillAmount = t;
        } else {
            const GameObject* parent = fill->gameObject().parent();
            Vec2 area = parent ? layoutOf(*parent).localSize : fill->size;
            const float length = along(area);
            // Anchor and pivot share the start edge, so the fill grows away from it. For
            // RightToLeft at t 0.25 in an area 200 long, both are 1 and the size is 50: the right
            // quarter.
            along(fill->anchor) = start;
            along(fill->pivot) = start;
            along(fill->position) = 0.0f;
            along(fill->size) = length * t;
        }
    }
    if (UiRect* handle = handleRect.get()) {
        along(handle->anchor) = at;
        along(handle->position) = 0.0f;
    }
}

void Slider::setFromPointer(Vec2 screen) {
    const GameObject* area = &gameObject();
    if (UiRect* h = handleRect.get(); h && h->gameObject().parent())
        area = h->gameObject().parent();
    else if (UiRect* f = fillRect.get(); f && f->gameObject().parent())
        area = f->gameObject().parent();
    const ScreenRect r = layoutOf(*area).screenRect();
    const float length = horizontal() ? r.size().x : r.size().y;
    // An area without length gives no fraction, so the value stays.
    if (length <= 0.0f)
        return;
    float t = horizontal() ? (screen.x - r.min.x) / length : (screen.y - r.min.y) / length;
    if (reversed())
        t = 1.0f - t;
    setNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    if (isInteractable())
        setFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    if (isInteractable())
        setFromPointer(e.position);
}

} // namespace engine
