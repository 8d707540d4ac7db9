#pragma once
// A control that picks a value between minValue and maxValue by pressing on it or dragging
// along it (a press jumps to the point, a drag follows the pointer at once, with no drag
// threshold). Its fill (fillRect) grows from the start edge to the value and its handle
// (handleRect, the knob) sits at the value, both inside their parent's rectangle (the
// "fill area" and "handle area"); the pointer is read against the handle's parent (else
// the fill's parent, else the slider itself).
//
// The slider places its parts every frame: along its direction it sets the handle's anchor
// and position, and either the fill's anchor, pivot, position and size, or - when the fill
// has an Image with a fill method - that image's fillAmount (so the fill picture is cut,
// not squeezed); the other axis is left as authored.
//
// A new value calls the C++ callbacks of onValueChanged, then the content's
// "onValueChanged" operations, which get the value (a float operation such as
// "SetMusicVolume") unless they give an "arg".

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiCall.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiEnums.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiRect.h"

#include <vector>

namespace engine {

class Slider : public UiControl {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false; ///< values are rounded to whole numbers
    SliderDirection direction = SliderDirection::LeftToRight;
    Handle<UiRect> fillRect;
    Handle<UiRect> handleRect;
    std::vector<UiValueCall> valueCalls; ///< "onValueChanged" in the content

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
        UiControl::reflect(t);
        t.field("value", &Slider::value_)
            .field("minValue", &Slider::minValue)
            .field("maxValue", &Slider::maxValue)
            .field("wholeNumbers", &Slider::wholeNumbers)
            .field("direction", &Slider::direction)
            .field("fillRect", &Slider::fillRect)
            .field("handleRect", &Slider::handleRect)
            .field("onValueChanged", &Slider::valueCalls);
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
