#include "stage/CanvasButtonClick.h"

#include "stage/Player.h"

void CanvasButtonClick::press() {
    if (Player* p = player.get())
        p->HandleInput(button);
}

void CanvasButtonClick::OnPointerDown(const engine::PointerEvent&) {
    press();
}

void CanvasButtonClick::OnPointerEnter(const engine::PointerEvent&) {
    press();
}
