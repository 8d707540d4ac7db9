#pragma once
// A direction control of the stage's touch overlay (the left and right thumb buttons).
// Each finger's events reach it on their own, so it works with one pointer or several:
//
//   a touch goes down on it, or slides onto it        -> player.fixedPosL = posL
//   the touch is lifted, slides off, or its drag ends -> player.fixedPosL = 0 (posL != 0)
//
// Clicks, drag start and drag do nothing. The run itself is worked out by the hero at its
// next physics step from fixedPosL and the keyboard's axis.
//
// Only a pointer that is down counts as a touch: the mouse hovering over the control
// without its button does not run the hero. And a pointer that held the control and is no
// longer down lets it go in the next frame even when the control heard no lift (the mouse
// pressed beside the control, slid onto it and was released there: its lift goes to where
// it was pressed), so the hero never runs on with no finger on the control.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "stage/Player.h"

class CanvasControllClick : public engine::Component {
public:
    engine::Handle<Player> player; ///< the hero it steers (empty: Player::Instance(),
                                   ///< as a template cannot name the scene's hero)
    int posL = 0;                  ///< -1 on the left control, +1 on the right control

    /// Input phase: a touch went down on the control.
    void OnPointerDown(const engine::PointerEvent& e) override;
    /// Input phase: a touch slid onto the control.
    void OnPointerEnter(const engine::PointerEvent& e) override;
    /// Input phase: the touch that went down on the control was lifted.
    void OnPointerUp(const engine::PointerEvent& e) override;
    /// Input phase: a touch slid off the control.
    void OnPointerExit(const engine::PointerEvent& e) override;
    /// Input phase: a drag that began on the control ended.
    void OnEndDrag(const engine::PointerEvent& e) override;
    /// Every frame: a holding pointer that is no longer down lets the control go.
    void Update() override;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("player", &CanvasControllClick::player).field("posL", &CanvasControllClick::posL);
    }

private:
    Player* target() const;
    void hold(int pointerId);
    void release();

    int holder_ = -1; ///< the pointer holding the control (Input::touches() id), or -1
};
