#pragma once
// The jump or the attack control of the stage's touch overlay. A touch that goes down on
// it, or slides onto it, calls player.HandleInput(button); nothing else does anything (a
// lift, a slide off, clicks and drags). A touch that both slides onto and presses the
// control in one frame makes one jump (or swing): the second call finds the hero already
// jumping (or attacking). Only a pointer that is down counts as a touch: the mouse
// hovering over the control without its button presses nothing.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "stage/Player.h"

class CanvasButtonClick : public engine::Component {
public:
    engine::Handle<Player> player; ///< the hero it drives (empty: Player::Instance(),
                                   ///< as a template cannot name the scene's hero)
    int button = 0;                ///< 0 on the jump control, 1 on the attack control

    /// Input phase: a touch went down on the control.
    void OnPointerDown(const engine::PointerEvent& e) override;
    /// Input phase: a touch slid onto the control.
    void OnPointerEnter(const engine::PointerEvent& e) override;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("player", &CanvasButtonClick::player).field("button", &CanvasButtonClick::button);
    }

private:
    void press();
};
