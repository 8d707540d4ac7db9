#include "stage/CanvasControllClick.h"

#include "stage/Player.h"

Player* CanvasControllClick::target() const {
    return player ? player.get() : Player::Instance();
}

void CanvasControllClick::hold() {
    if (Player* p = target())
        p->fixedPosL = posL;
}

void CanvasControllClick::release() {
    if (posL == 0)
        return;
    if (Player* p = target())
        p->fixedPosL = 0;
}

void CanvasControllClick::OnPointerDown(const engine::PointerEvent&) {
    hold();
}

void CanvasControllClick::OnPointerEnter(const engine::PointerEvent&) {
    hold();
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
