/*
 * Watches the countdown's finished count and plays a timed pop, hold and fade when it changes.
 * Update picks the words, advances the age and passes an opacity and scale to setLook, which
 * applies them to the ribbon and label. A negative age means hidden, and a new countdown or
 * leaving play ends the animation early.
 */
#include "game/WaveBanner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/CountdownController.h"
#include "game/GameManager.h"
#include "screens/I18n.h"

#include <algorithm>

void WaveBanner::Start() {
    // Taking over the current count keeps countdowns that ended before this scene start from
    // raising a banner.
    if (CountdownController* c = CountdownController::Instance())
        seenCountdowns_ = c->finishedCount();
    setLook(0, 1);
}

void WaveBanner::setLook(float alpha, float scale) {
    if (auto* image = gameObject().get<engine::Image>())
        image->color.a = 255.0f * alpha;
    if (label.exists())
        label->color.a = 255.0f * alpha;
    gameObject().transform.localScale = engine::Vec3{scale, scale, 1};
}

void WaveBanner::Update() {
    CountdownController* countdown = CountdownController::Instance();
    GameManager* gm = GameManager::Instance();
    if (countdown && countdown->finishedCount() != seenCountdowns_) {
        // The count is stored even when no banner can be shown, so the same ending is not handled
        // again next frame.
        seenCountdowns_ = countdown->finishedCount();
        if (gm && !gm->LevelNow().ListRoads.empty()) {
            const int wave = gm->WaveNumber();
            const int last = gm->LevelNow().ListRoads.front().TotalWaves;
            // The wave number counts from 0: with TotalWaves 4, wave 3 reads as number 4 and wave
            // 4 gets the final words.
            words_ = wave >= last && wave > 0
                         ? I18n::Get(kFinalWaveKey)
                         : I18n::Get(kWaveKey) + " " + std::to_string(wave + 1);
            if (label.exists())
                label->setText(words_);
            age_ = 0;
        }
    }
    // A new countdown (a restart, the next level) clears what an earlier wave left.
    if (countdown && countdown->running() && age_ >= 0) {
        age_ = -1;
        setLook(0, 1);
    }
    if (age_ < 0)
        return;
    const bool playing =
        gm && (gm->CurrentState() == GameStatus::play || gm->CurrentState() == GameStatus::next);
    age_ += engine::Time::unscaledDeltaTime();
    const float total = kPopSeconds + kHoldSeconds + kFadeSeconds;
    if (!playing || age_ >= total) {
        age_ = -1;
        setLook(0, 1);
        return;
    }
    if (age_ < kPopSeconds) {
        // Halfway through the pop, k = 0.5 gives 0.6 + 0.2 + 0.12 = 0.92; the extra term vanishes
        // at k = 0 and k = 1.
        const float k = age_ / kPopSeconds;
        // A little overshoot makes the pop read as a pop.
        const float scale = kPopScale + (1.0f - kPopScale) * k + 0.12f * k * (1.0f - k) * 4.0f;
        setLook(k, scale);
    } else if (age_ < kPopSeconds + kHoldSeconds) {
        setLook(1, 1);
    } else {
        const float k = (age_ - kPopSeconds - kHoldSeconds) / kFadeSeconds;
        setLook(std::clamp(1.0f - k, 0.0f, 1.0f), 1);
    }
}
