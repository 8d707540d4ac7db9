/*
 * Forwards button calls to the current engine as scene loads or a quit.
 */
#include "stage/Intro.h"

#include "engine/core/Engine.h"

void Intro::PlayGame() {
    engine::Engine::current().loadScene(kStageScene);
}

void Intro::QuitGame() {
    engine::Engine::current().quit();
}

void Intro::BackToMenu() {
    engine::Engine::current().loadScene(kMenuScene);
}
