/*
 * Turns a tap on a level-map marker into a level start or a refusal. StartMarkedLevel looks the
 * marker's level up in the save record; if it finds no unlocked match it calls refuse, which
 * stores the marker's position and starts a timer. Update then runs that timer down frame by frame
 * and moves the marker until it rests at the stored place.
 */
#include "screens/CanvasButtonClickTower.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UiRect.h"
#include "game/GameManager.h"
#include "screens/LevelObjectScript.h"
#include "services/SoundManager.h"

#include <cmath>
#include <numbers>
#include <spdlog/spdlog.h>

namespace {
/// The level map shows the levels of this world only.
constexpr std::size_t kMapWorld = 0;
/// The locked marker's shake: how long (s of real time, so it shakes in a paused game too),
/// how far at first (logical px, it dies away to 0) and how many swings left and right.
constexpr float kShakeSeconds = 0.35f;
constexpr float kShakeAmplitude = 9.0f;
constexpr float kShakeSwings = 4.0f;
} // namespace

void CanvasButtonClickTower::refuse() {
    auto* rect = gameObject().get<engine::UiRect>();
    // A tap during a shake restarts the timer but keeps the stored place; taking the displaced
    // position as home would let the marker drift.
    if (rect && !shaking())
        shakeHome_ = rect->position;
    if (rect)
        shakeLeft_ = kShakeSeconds;
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlaySfx(kLockedSound);
}

void CanvasButtonClickTower::Update() {
    if (!shaking())
        return;
    auto* rect = gameObject().get<engine::UiRect>();
    if (!rect) {
        shakeLeft_ = 0.0f;
        return;
    }
    shakeLeft_ = std::max(0.0f, shakeLeft_ - engine::Time::unscaledDeltaTime());
    const float done = 1.0f - shakeLeft_ / kShakeSeconds; // 0 at the tap, 1 at rest
    // At done = 1/16 the sine reaches its first peak, so the offset is 9 * 15/16, about 8.4 px; at
    // done = 1 the factor 1 - done is 0 and the marker lands on shakeHome_.
    const float swing = std::sin(done * kShakeSwings * 2.0f * std::numbers::pi_v<float>);
    rect->position = {shakeHome_.x + kShakeAmplitude * (1.0f - done) * swing, shakeHome_.y};
}

bool CanvasButtonClickTower::StartMarkedLevel() {
    const LevelObjectScript* marker = get<LevelObjectScript>();
    if (!marker) {
        spdlog::error("{}: a level-map marker needs a LevelObjectScript on the same object",
                      gameObject().path());
        return false;
    }
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        spdlog::error("{}: no GameManager in the scene, so level {} cannot start",
                      gameObject().path(), marker->NumLevel + 1);
        return false;
    }
    ::PlayerData& record = gm->PlayerData();
    if (record.GameWorlds.ListWorlds.size() <= kMapWorld)
        return false;
    bool open = false;
    // Levels are matched by Id, not by list position, so a marker whose number is in no entry is
    // refused like a locked one.
    for (const Level& level : record.GameWorlds.ListWorlds[kMapWorld].ListLevels)
        if (level.Id == marker->NumLevel && !level.Locked)
            open = true;
    if (!open) {
        refuse();
        return false;
    }

    if (engine::GameObject* load = gm->LoadPanel.get())
        load->setActive(true);
    gm->playClick();
    // Both ids are stored before initLevel runs, so the record already names the chosen level by
    // then.
    record.IdWorldOpened = marker->NumWorld;
    record.IdLevelOpened = marker->NumLevel;
    if (engine::GameObject* page = gm->LeveListPage.get())
        page->setActive(false);
    gm->initLevel();
    return true;
}

void CanvasButtonClickTower::OnPointerClick(const engine::PointerEvent&) {
    StartMarkedLevel();
}
