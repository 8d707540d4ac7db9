#pragma once
// A control that picks a value between minValue and maxValue by pressing or dragging along
// it. Its fill (fillRect) grows from the start edge to the value and its handle
// (handleRect) sits at the value, both inside their parent's rectangle; the pointer is
// read against the handle's parent (else the fill's parent, else the slider itself).
// The slider places them: along its direction it sets the fill's anchor, pivot, position
// and size, and the handle's anchor and position; the other axis is left as authored.

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiEnums.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Slider : public Component {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false; ///< values are rounded to whole numbers
    bool interactable = true;
    SliderDirection direction = SliderDirection::LeftToRight;
    Handle<UiRect> fillRect;
    Handle<UiRect> handleRect;

    /// C++ callbacks run with the new value whenever it changes.
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    /// Sets the value (clamped to min..max, rounded with wholeNumbers) and tells the
    /// callbacks when it changed.
    void setValue(float v);
    /// The same without telling the callbacks.
    void setValueWithoutNotify(float v);
    /// The value as 0..1 of min..max.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void Awake() override;
    /// Every frame: places the fill and the handle.
    void Update() override;
    /// Pointer hooks, in the input phase: pressing or dragging sets the value.
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

    template <class T> static void reflect(TypeBuilder<T>& t) {
        t.field("value", &Slider::value_)
            .field("minValue", &Slider::minValue)
            .field("maxValue", &Slider::maxValue)
            .field("wholeNumbers", &Slider::wholeNumbers)
            .field("interactable", &Slider::interactable)
            .field("direction", &Slider::direction)
            .field("fillRect", &Slider::fillRect)
            .field("handleRect", &Slider::handleRect);
    }

private:
    float clampValue(float v) const;
    void setFromPointer(Vec2 screen);
    void placeParts();
    bool horizontal() const;
    bool reversed() const;
    float value_ = 0.0f;
};

} // namespace engine
