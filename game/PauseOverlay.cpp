/*
 * Works out each frame from the game state whether the pause mark is wanted, and moves a single
 * fade value towards shown or hidden, from which veil and label both take their opacity.
 */
#include "game/PauseOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/GameManager.h"

#include <algorithm>

namespace {

bool shownNow(const engine::Handle<engine::GameObject>& o) {
    return o.exists() && o->activeInHierarchy();
}

} // namespace

void PauseOverlay::Update() {
    GameManager* gm = GameManager::Instance();
    shown_ = gm && engine::Time::timeScale() == 0.0f && gm->LevelSelected.exists() &&
             (gm->CurrentState() == GameStatus::play || gm->CurrentState() == GameStatus::next) &&
             !shownNow(gm->SettingsPopup) && !shownNow(gm->Tutorial) &&
             !shownNow(gm->TutorialPopup) && !shownNow(gm->LevelCompletedPopup) &&
             !shownNow(gm->LevelLosePopup) && !shownNow(gm->UpgradePanel);
    // Uses unscaled time because scaled time stands still during a pause. A frame of 0.03 s moves
    // the fade by 0.03 / 0.15 = 0.2, so it is complete after five frames.
    const float step = engine::Time::unscaledDeltaTime() / kFadeSeconds;
    fade_ = std::clamp(fade_ + (shown_ ? step : -step), 0.0f, 1.0f);
    if (dim.exists())
        dim->color.a = kDimAlpha * fade_;
    if (label.exists())
        label->color.a = 255.0f * fade_;
}
