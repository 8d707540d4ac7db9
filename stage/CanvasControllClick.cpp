#include "stage/CanvasControllClick.h"

#include "stage/Player.h"

void CanvasControllClick::hold() {
    if (Player* p = player.get())
        p->fixedPosL = posL;
}

void CanvasControllClick::release() {
    if (posL == 0)
        return;
    if (Player* p = player.get())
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
