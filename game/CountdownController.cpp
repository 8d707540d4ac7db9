/*
 * Runs the countdown before a wave as one engine routine, with running_ telling whether it is
 * under way. init() clears an earlier run, locks two buttons and starts the routine, which ends in
 * finish() and starts the wave, unless stop() cuts it short and starts none.
 */
#include "game/CountdownController.h"

#include "engine/ui/Button.h"
#include "game/GameManager.h"

#include <string>

#include <spdlog/spdlog.h>

namespace {
/// Seconds between two numbers of the countdown (game time).
constexpr float kTick = 1.0f;
} // namespace

void CountdownController::setControlsPressable(bool on) {
    for (const char* name :
         {GameManager::kSettingsButtonName, GameManager::kDoubleSpeedButtonName}) {
        engine::GameObject* o = GameManager::FindByName(name);
        engine::Button* button = o ? o->get<engine::Button>() : nullptr;
        if (button)
            button->setInteractable(on);
        else
            spdlog::error("CountdownController: no button named '{}' in the scene; add it to the "
                          "in-level controls",
                          name);
    }
}

void CountdownController::init() {
    stop();
    setControlsPressable(false);
    if (countdownDisplay.exists())
        countdownDisplay->gameObject().setActive(true);
    // Set before the routine starts, because a countdownTime of 0 or less skips every wait and
    // goes straight to finish(), which clears the flag.
    running_ = true;
    routine_ = startRoutine(countdown());
}

void CountdownController::stop() {
    if (!running_)
        return;
    stopRoutine(routine_);
    running_ = false;
    if (countdownDisplay.exists())
        countdownDisplay->gameObject().setActive(false);
    setControlsPressable(true);
}

engine::Routine CountdownController::countdown() {
    for (int t = countdownTime; t > 0; --t) {
        if (countdownDisplay.exists())
            countdownDisplay->setText(std::to_string(t));
        co_await engine::WaitSeconds{kTick};
    }
    finish();
}

void CountdownController::finish() {
    // Cleared first: from here on stop() returns early and does not stop the routine that is
    // making this call.
    running_ = false;
    ++finished_;
    if (countdownDisplay.exists())
        countdownDisplay->gameObject().setActive(false);
    setControlsPressable(true);
    if (GameManager* gm = GameManager::Instance())
        gm->initCurrentWave();
}
