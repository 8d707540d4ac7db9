#pragma once
// A headless run of the main scene for the level-flow tests: the game's types registered,
// the scene loaded, and helpers to tap controls by name and to read labels.

#include "actors/EnemyDefense.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/harness/Harness.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/CountdownController.h"
#include "game/GameManager.h"
#include "game/GameTypes.h"
#include "services/SocialManager.h"
#include "services/SoundManager.h"
#include "services/ads/HouseAdService.h"
#include "spells/SpellManager.h"
#include "tests/support/MainScene.h"
#include "towers/TowerManager.h"

#include <gtest/gtest.h>

#include <string>

class FlowTest : public ::testing::Test {
protected:
    engine::Harness h;

    void SetUp() override { prepareGameRun(); }

    void startScene(bool tutorialDone = true) {
        if (tutorialDone)
            skipTutorial(h);
        loadMainScene(h);
        ASSERT_NE(gm(), nullptr);
    }

    GameManager* gm() { return GameManager::Instance(); }

    engine::GameObject* named(const std::string& name) { return GameManager::FindByName(name); }

    /// Taps the middle of the control named `name` (its first object of that name).
    void tap(const std::string& name) {
        engine::GameObject* o = named(name);
        ASSERT_NE(o, nullptr) << name;
        auto* r = o->get<engine::UiRect>();
        ASSERT_NE(r, nullptr) << name;
        h.tapScreen(r->screenRect().center());
        h.step();
    }

    /// Taps the button at a path below the canvas ("LevelCompletedPopup/.../Button").
    void tapPath(const std::string& path) {
        engine::GameObject* o = h.scene().find("Canvas/" + path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path;
        h.tapScreen(o->get<engine::UiRect>()->screenRect().center());
        h.step();
    }

    /// Taps the close button of the house advertisement card on screen, "HouseAdInterstitial"
    /// or "HouseAdRewardedVideo", as a player does.
    void tapAdClose(const std::string& card) {
        engine::GameObject* close = h.scene().find(card + "/Close");
        ASSERT_NE(close, nullptr) << card << " is not on screen";
        ASSERT_TRUE(close->activeInHierarchy()) << card << ": its close button is hidden";
        h.tapScreen(close->get<engine::UiRect>()->screenRect().center());
        h.step();
    }

    /// Waits for the interstitial's close button, then taps it.
    void closeInterstitial() {
        h.run(HouseAdService::kInterstitialCloseDelaySeconds + 0.1f);
        tapAdClose("HouseAdInterstitial");
    }

    static std::string label(const engine::Handle<engine::Text>& t) {
        return t.exists() ? t->text : std::string("<none>");
    }

    /// Opens level `level` the way its map marker does.
    void openLevel(int level) {
        GameManager& g = *gm();
        if (!g.LeveListPage->activeSelf())
            g.ChangePanel(1); // the play button's way to the level list
        g.LoadPanel->setActive(true);
        g.PlayerData().IdWorldOpened = 0;
        g.PlayerData().IdLevelOpened = level;
        g.LeveListPage->setActive(false);
        g.initLevel();
        h.step();
    }

    /// The countdown of 3 s of game time runs out.
    void runCountdown() { h.run(3.05f / std::max(engine::Time::timeScale(), 0.001f)); }

    std::vector<EnemyDefense*> enemies() {
        std::vector<EnemyDefense*> out;
        for (auto& e : gm()->EnemyList)
            if (auto* d = dynamic_cast<EnemyDefense*>(e.get()))
                out.push_back(d);
        return out;
    }

    /// Kills every registered enemy and steps a frame.
    void killAll() {
        for (EnemyDefense* e : enemies())
            e->TakeDamage(1e6f);
        h.step();
    }

    /// Kills every enemy of the current wave as it comes, until the wave is over (the next
    /// wave is counted down, or the level is finished).
    void clearWave() {
        const int wave = gm()->WaveNumber();
        for (int i = 0; i < 4000; ++i) {
            killAll();
            const GameStatus s = gm()->CurrentState();
            if (gm()->WaveNumber() != wave || s == GameStatus::win || s == GameStatus::gameover)
                return;
        }
        FAIL() << "the wave was never fully placed";
    }
};
