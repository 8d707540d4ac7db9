#include "stage/CanvasButtonClick.h"

#include "stage/Player.h"

void CanvasButtonClick::press() {
    if (Player* p = player ? player.get() : Player::Instance())
        p->HandleInput(button);
}

void CanvasButtonClick::OnPointerDown(const engine::PointerEvent&) {
    press();
}

void CanvasButtonClick::OnPointerEnter(const engine::PointerEvent&) {
    press();
}
