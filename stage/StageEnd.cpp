/*
 * Passes the two button actions straight to the running engine.
 */
#include "stage/StageEnd.h"

#include "engine/core/Engine.h"

void StageEnd::BackToMenu() {
    engine::Engine::current().loadScene(kMenuScene);
}

void StageEnd::Quit() {
    engine::Engine::current().quit();
}
