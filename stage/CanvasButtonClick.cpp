/*
 * Turns pointer events into HandleInput() calls through press(), which does nothing when no player
 * is found.
 */
#include "stage/CanvasButtonClick.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "stage/Player.h"

void CanvasButtonClick::press() {
    if (Player* p = player ? player.get() : Player::Instance())
        p->HandleInput(button);
}

void CanvasButtonClick::OnPointerDown(const engine::PointerEvent&) {
    press();
}

void CanvasButtonClick::OnPointerEnter(const engine::PointerEvent& e) {
    const engine::Touch* t = engine::Engine::current().input().touch(e.pointerId);
    // An enter event alone proves no press, so the pointer must be known and held.
    if (t && t->held)
        press();
}
