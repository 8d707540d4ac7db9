#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace engine {

Image* Button::image() const {
    if (Image* i = targetImage.get())
        return i;
    return get<Image>();
}

void Button::applyTint() {
    Image* i = image();
    if (!i)
        return;
    if (!interactable)
        i->setStateTint(disabledColor);
    else if (pressed_ && inside_)
        i->setStateTint(pressedColor);
    else if (inside_)
        i->setStateTint(highlightedColor);
    else
        i->setStateTint(normalColor);
}

void Button::setInteractable(bool on) {
    interactable = on;
    if (!on)
        pressed_ = false;
    applyTint();
}

void Button::click() {
    if (!interactable || !isActiveAndEnabled())
        return;
    onClick.invoke();
    for (std::size_t i = 0; i < clickCalls.size(); ++i)
        clickCalls[i].invoke(*this, "onClick", i);
}

void Button::Start() {
    applyTint();
}

void Button::Update() {
    applyTint();
}

void Button::OnDisable() {
    pressed_ = inside_ = false;
    if (Image* i = image())
        i->setStateTint(Color::white());
}

void Button::OnPointerDown(const PointerEvent&) {
    pressed_ = interactable;
    applyTint();
}

void Button::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    applyTint();
}

void Button::OnPointerEnter(const PointerEvent&) {
    inside_ = true;
    applyTint();
}

void Button::OnPointerExit(const PointerEvent&) {
    inside_ = false;
    applyTint();
}

void Button::OnPointerClick(const PointerEvent&) {
    click();
}

} // namespace engine
