/*
 * Writes a direction into the player's fixedPosL while a pointer holds the control. Pointer events
 * go through hold() and release(), and Update() compares the remembered holder_ with the input
 * state to catch a lift that no event reported.
 */
#include "stage/CanvasControllClick.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "stage/Player.h"

namespace {
/// The pointer (an id of Input::touches()) is down now.
bool pointerIsDown(int pointerId) {
    const engine::Touch* t = engine::Engine::current().input().touch(pointerId);
    return t && t->held;
}
} // namespace

Player* CanvasControllClick::target() const {
    return player ? player.get() : Player::Instance();
}

void CanvasControllClick::hold(int pointerId) {
    // A second pointer replaces the first, so Update() watches the latest one.
    holder_ = pointerId;
    if (Player* p = target())
        p->fixedPosL = posL;
}

void CanvasControllClick::release() {
    holder_ = -1;
    // A control with posL 0 forgets its holder but leaves fixedPosL as it is.
    if (posL == 0)
        return;
    if (Player* p = target())
        p->fixedPosL = 0;
}

void CanvasControllClick::OnPointerDown(const engine::PointerEvent& e) {
    hold(e.pointerId);
}

void CanvasControllClick::OnPointerEnter(const engine::PointerEvent& e) {
    if (pointerIsDown(e.pointerId))
        hold(e.pointerId);
}

void CanvasControllClick::Update() {
    // The test for 0 or more skips the -1 that means no holder, so an idle control does not write
    // 0 over another control's direction every frame.
    if (holder_ >= 0 && !pointerIsDown(holder_))
        release();
}

void CanvasControllClick::OnPointerUp(const engine::PointerEvent&) {
    release();
}

void CanvasControllClick::OnPointerExit(const engine::PointerEvent&) {
    release();
}

void CanvasControllClick::OnEndDrag(const engine::PointerEvent&) {
    release();
}
