/*
 * Refreshes the health label each frame and ties the time scale to the pause panel. Pause() flips
 * the panel and calls hold() or letGo(), which share holding_ and heldScale_. Leaving by
 * BackToMenu() or by destruction goes through letGo() too, and holding_ makes a repeated call
 * harmless.
 */
#include "stage/CanvasManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "stage/Player.h"

#include <spdlog/fmt/fmt.h>
#include <spdlog/spdlog.h>

std::string CanvasManager::livesText(float health) {
    // fmt's plain form of a float is the shortest text that reads back as the same number.
    return fmt::format("{}", health);
}

void CanvasManager::Update() {
    engine::Text* label = textLives.get();
    engine::GameObject* hero = player.get();
    // Player::Instance() is asked only when the handle gives no object; a named object without a
    // Player leaves the label unchanged.
    const Player* p = hero ? hero->get<Player>() : Player::Instance();
    if (label && p)
        label->setText(livesText(p->health));
}

void CanvasManager::Pause() {
    engine::GameObject* panel = painelPause.get();
    if (!panel) {
        spdlog::error("{}: the field \"painelPause\" names no object; set it to the pause panel",
                      describe());
        return;
    }
    // The panel's own state decides, so one that starts out shown is hidden by the first call, and
    // letGo() then changes nothing.
    const bool show = !panel->activeSelf();
    panel->setActive(show);
    if (show)
        hold();
    else
        letGo();
}

void CanvasManager::hold() {
    // A second hold would save the 0 set by the first, and letGo() would then leave the stage
    // frozen.
    if (holding_)
        return;
    heldScale_ = engine::Time::timeScale();
    engine::Time::setTimeScale(0.0f);
    holding_ = true;
}

void CanvasManager::letGo() {
    if (!holding_)
        return;
    engine::Time::setTimeScale(heldScale_);
    holding_ = false;
}

void CanvasManager::OnDestroy() {
    if (holding_ && engine::Engine::exists())
        letGo();
}

void CanvasManager::Quit() {
    engine::Engine::current().quit();
}

void CanvasManager::BackToMenu() {
    letGo();
    engine::Engine::current().loadScene(kMenuScene);
}
