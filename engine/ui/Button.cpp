#include "engine/ui/Button.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace engine {

Image* Button::image() const {
    if (Image* i = targetImage.get())
        return i;
    return get<Image>();
}

void Button::applyState() {
    Image* i = image();
    if (!i)
        return;
    if (!interactable) {
        i->setStateTint(disabledColor);
        i->setStateSprite(disabledSprite);
    } else if (pressed_ && inside_) {
        i->setStateTint(pressedColor);
        i->setStateSprite(pressedSprite);
    } else {
        i->setStateTint(inside_ ? highlightedColor : normalColor);
        i->setStateSprite({});
    }
}

void Button::setInteractable(bool on) {
    interactable = on;
    if (!on)
        pressed_ = inside_ = false; // it hears no exit or release while switched off
    applyState();
}

void Button::click() {
    if (!isInteractable())
        return;
    const Handle<Button> self(this);
    if (!clickSound.empty() && Engine::exists())
        Engine::current().audio().playOneShot(AudioDevice::Effects, clickSound);
    onClick.invoke();
    // A callback may have taken the button away (or changed the list): copy each call.
    for (std::size_t i = 0; self.exists() && i < clickCalls.size(); ++i) {
        const UiCall call = clickCalls[i];
        call.invoke(*this, "onClick", i);
    }
}

void Button::Start() {
    applyState();
}

void Button::Update() {
    applyState();
}

void Button::OnDisable() {
    pressed_ = inside_ = false;
    if (Image* i = image()) {
        i->setStateTint(Color::white());
        i->setStateSprite({});
    }
}

bool Button::heldByAnother(const PointerEvent& e) const {
    return pressed_ && e.pointerId != pointer_;
}

void Button::OnPointerDown(const PointerEvent& e) {
    if (heldByAnother(e))
        return; // a second finger on a held button leaves it to the first
    pressed_ = interactable;
    pointer_ = e.pointerId;
    inside_ = true; // the press happened over the button
    applyState();
}

void Button::OnPointerUp(const PointerEvent& e) {
    if (heldByAnother(e))
        return;
    pressed_ = false;
    applyState();
}

void Button::OnPointerEnter(const PointerEvent& e) {
    if (heldByAnother(e))
        return;
    inside_ = true;
    applyState();
}

void Button::OnPointerExit(const PointerEvent& e) {
    if (heldByAnother(e))
        return; // another finger sliding off does not clear the holder's pressed look
    inside_ = false;
    applyState();
}

void Button::OnPointerClick(const PointerEvent&) {
    click();
}

} // namespace engine
