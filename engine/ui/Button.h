#pragma once
// A pressable control. A click (the pointer pressed and released on the button without
// dragging) plays clickSound, calls the C++ callbacks of onClick, then the operations listed
// in the content's "onClick":
//
//   { "type": "Button", "onClick": [ { "object": "Menu", "method": "ShowPanel",
//                                      "arg": 1 } ], "clickSound": "sounds/click.ogg" }
//
// The Image on the same object (or targetImage) shows the state: its colour is multiplied
// by normalColor, highlightedColor while the pointer is over it, pressedColor while it is
// held down on it, disabledColor while not interactable; pressedSprite and disabledSprite,
// when set, replace its picture in those states (the art has "_pressed" pictures). A
// button that is not interactable takes the pointer but ignores it and clicks nothing.
//
// A click may destroy or hide the button, its parents or the whole screen: the remaining
// operations of the list still run (on whatever still exists).

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiCall.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiEvent.h"

#include <string>
#include <vector>

namespace engine {

class Image;

class Button : public UiControl {
public:
    Color normalColor = Color::white();         ///< tint, 0..255 per channel
    Color highlightedColor{245, 245, 245, 255}; ///< pointer over the button
    Color pressedColor{200, 200, 200, 255};     ///< held down on the button
    Color disabledColor{200, 200, 200, 128};    ///< not interactable
    std::string pressedSprite;      ///< picture while held down; empty keeps the image's own
    std::string disabledSprite;     ///< picture while not interactable; empty keeps its own
    std::string clickSound;         ///< clip played once on the effects channel; empty: none
    Handle<Image> targetImage;      ///< the image that shows the state; none: this object's Image
    std::vector<UiCall> clickCalls; ///< "onClick" in the content

    /// C++ callbacks run on every click, before the content's operations.
    UiEvent<> onClick;

    void setInteractable(bool on) override;
    /// Clicks the button as if the player had (nothing happens when not interactable).
    void click();
    /// Held down with the pointer over it.
    bool isPressed() const { return pressed_ && inside_; }

    /// Start-up and every frame: shows the state on the image.
    void Start() override;
    void Update() override;
    /// Gives the image back its own look.
    void OnDisable() override;
    /// Pointer hooks, in the input phase. While the button is held, only the pointer that
    /// pressed it (PointerEvent::pointerId) moves it in or out or lets it go; other fingers
    /// passing over it change nothing.
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;

    template <class T> static void reflect(TypeBuilder<T>& t) {
        UiControl::reflect(t);
        t.field("normalColor", &Button::normalColor)
            .field("highlightedColor", &Button::highlightedColor)
            .field("pressedColor", &Button::pressedColor)
            .field("disabledColor", &Button::disabledColor)
            .field("pressedSprite", &Button::pressedSprite)
            .field("disabledSprite", &Button::disabledSprite)
            .field("clickSound", &Button::clickSound)
            .field("targetImage", &Button::targetImage)
            .field("onClick", &Button::clickCalls);
        t.method("Click", &Button::click);
    }

private:
    Image* image() const;
    void applyState();
    bool pressed_ = false; ///< pointer went down on the button and is not up yet
    bool inside_ = false;  ///< pointer over the button
    int pointer_ = -1;     ///< id of the pointer that pressed it (PointerEvent::pointerId)
    /// The button is held down by a pointer other than the event's.
    bool heldByAnother(const PointerEvent& e) const;
};

} // namespace engine
