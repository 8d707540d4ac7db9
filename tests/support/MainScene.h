#pragma once
// The game's main scene started in a headless harness, the way every main-scene test (and
// the level benchmark) begins: the game's types registered, the managers kept from an
// earlier scene of the same run forgotten, normal speed, "main" loaded and its first frames
// run so every Start has happened.
//
//     engine::Harness h;
//     startMainScene(h);                     // a returning player: no tutorial question
//     startMainScene(h, TutorialQuestion::asked);    // a first start: the question is shown
//
// Fixtures that set up the data folder or settings between the two halves call
// prepareGameRun() first and loadMainScene(h) later.

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/harness/Harness.h"
#include "engine/settings/Settings.h"
#include "game/GameTypes.h"
#include "game/PlayerDataStore.h"
#include "game/singleton/Singleton.h"
#include "services/ads/HouseAdService.h"

/// Frames run after loading: the scene's objects start in the first, and what their Start
/// set going settles in the second.
inline constexpr int kMainSceneStartFrames = 2;

/// Whether the player has already answered the tutorial question ("skipTutorial" stored).
enum class TutorialQuestion { skipped, asked };

/// The house advertisements of a test run: none to show (a phone without a fill), so that a
/// restart or the level after a win is not covered by an interstitial; the tests of the
/// advertisements themselves call useHouseAds() after prepareGameRun().
inline void noHouseAds() {
    HouseAdSettings settings;
    settings.fill = HouseAdFill::NoFill;
    settings.loadDelaySeconds = 0.0f;
    AdService::install(std::make_unique<HouseAdService>(settings));
}

/// The game's house advertisements (its cards, from the content of the running engine), loading
/// in the frame after a request, as a player with a connection sees them.
inline void useHouseAds() {
    HouseAdSettings settings;
    if (engine::Engine::exists())
        settings = HouseAdSettings::Load(engine::Engine::current().resources());
    settings.loadDelaySeconds = 0.0f;
    AdService::install(std::make_unique<HouseAdService>(settings));
}

/// Every game type registered, every kept manager instance forgotten, the game at normal
/// speed and no advertisement to show: what a run of the game starts from, before any scene
/// is loaded.
inline void prepareGameRun() {
    registerGameTypes();
    resetGameSingletons();
    engine::Time::setTimeScale(1.0f);
    noHouseAds();
}

/// Stores the tutorial answer of a player who has seen the tutorial (the main menu then
/// never asks).
inline void skipTutorial(engine::Harness& h) {
    h.engine().settings().setInt(PlayerDataStore::kSkipTutorialKey, 1);
}

/// Loads the main scene in `h` and runs its first frames.
inline void loadMainScene(engine::Harness& h) {
    h.engine().loadScene("main");
    h.step(kMainSceneStartFrames);
}

/// prepareGameRun(), the tutorial answer when `tutorial` is skipped, then loadMainScene(h).
inline void startMainScene(engine::Harness& h,
                           TutorialQuestion tutorial = TutorialQuestion::skipped) {
    prepareGameRun();
    if (tutorial == TutorialQuestion::skipped)
        skipTutorial(h);
    loadMainScene(h);
}
