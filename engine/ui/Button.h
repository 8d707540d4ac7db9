#pragma once
// A pressable control. A click (the pointer pressed and released on the button without
// dragging) calls the C++ callbacks of onClick, then the operations listed in the content's
// "onClick". The Image on the same object (or targetImage) is tinted to show the state:
// normalColor, highlightedColor while the pointer is over it, pressedColor while pressed
// on it, disabledColor while not interactable; a button that is not interactable ignores
// the pointer and clicks nothing.

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiCall.h"
#include "engine/ui/UiEvent.h"

#include <vector>

namespace engine {

class Image;

class Button : public Component {
public:
    bool interactable = true; ///< pressable
    Color normalColor = Color::white();
    Color highlightedColor{245, 245, 245, 255};
    Color pressedColor{200, 200, 200, 255};
    Color disabledColor{200, 200, 200, 128};
    Handle<Image> targetImage;      ///< the image tinted; none: the Image on this object
    std::vector<UiCall> clickCalls; ///< "onClick" in the content

    /// C++ callbacks run on every click, before the content's operations.
    UiEvent<> onClick;

    void setInteractable(bool on);
    /// Clicks the button as if the player had (nothing happens when not interactable).
    void click();
    bool isPressed() const { return pressed_ && inside_; }

    /// Start-up and every frame: shows the state's tint on the image.
    void Start() override;
    void Update() override;
    void OnDisable() override;
    /// Pointer hooks, in the input phase.
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;

    template <class T> static void reflect(TypeBuilder<T>& t) {
        t.field("interactable", &Button::interactable)
            .field("normalColor", &Button::normalColor)
            .field("highlightedColor", &Button::highlightedColor)
            .field("pressedColor", &Button::pressedColor)
            .field("disabledColor", &Button::disabledColor)
            .field("targetImage", &Button::targetImage)
            .field("onClick", &Button::clickCalls);
        t.method("Click", &Button::click);
    }

private:
    Image* image() const;
    void applyTint();
    bool pressed_ = false; ///< pointer went down on the button and is not up yet
    bool inside_ = false;  ///< pointer over the button
};

} // namespace engine
