#pragma once
// The main scene played headless the way a player plays it: the play button, a level
// marker, the tutorial question, the tower menus and the spell menu, all reached by taps
// on the positions where they stand at that moment. Build sites, menu items and towers are
// found by name at run time, so moved sites or changed prices need no change here.

#include "actors/EnemyDefense.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/harness/Harness.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/CountdownController.h"
#include "game/GameManager.h"
#include "game/GameTypes.h"
#include "services/SocialManager.h"
#include "services/SoundManager.h"
#include "spells/SpellManager.h"
#include "tests/support/MainScene.h"
#include "towers/ColliderManager.h"
#include "towers/Tower.h"
#include "towers/TowerManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

class MainSceneRun : public ::testing::Test {
protected:
    engine::Harness h; // a fresh data folder: the save is the initial record of a new player

    void SetUp() override {
        startMainScene(h, TutorialQuestion::asked);
        ASSERT_NE(gm(), nullptr);
        ASSERT_NE(towers(), nullptr);
        ASSERT_NE(spells(), nullptr);
    }

    void TearDown() override { engine::Time::setTimeScale(1.0f); }

    GameManager* gm() { return GameManager::Instance(); }
    TowerManager* towers() { return TowerManager::Instance(); }
    SpellManager* spells() { return SpellManager::Instance(); }

    static engine::Vec2 at(const engine::GameObject* o) { return o->transform.position().xy(); }

    /// Taps the middle of a user-interface control.
    void tapControl(engine::GameObject* o, const std::string& what) {
        ASSERT_NE(o, nullptr) << what;
        ASSERT_TRUE(o->activeInHierarchy()) << what << " is not shown";
        auto* r = o->get<engine::UiRect>();
        ASSERT_NE(r, nullptr) << what;
        h.tapScreen(r->screenRect().center());
        h.step();
    }

    /// From the main menu to level `level` on the level map: the play button, the level's
    /// marker and, on a first start, "skip" on the tutorial question.
    void openLevelFromTheMap(int level) {
        if (gm()->MainMenu->activeInHierarchy())
            tapControl(GameManager::FindByName("Button_Play"), "the play button");
        h.step();
        ASSERT_TRUE(gm()->LeveListPage->activeInHierarchy()) << "the level map is shown";
        tapControl(h.scene().find("Canvas/LevelListPage/Stage/" + std::to_string(level)),
                   "the marker of level " + std::to_string(level));
        h.step();
        if (gm()->TutorialPopup->activeInHierarchy())
            tapControl(h.scene().find("Canvas/TutorialPopup/Popup/ButtonSkip/Button"),
                       "skip on the tutorial question");
        ASSERT_TRUE(gm()->LevelSelected.exists());
        ASSERT_TRUE(gm()->LevelSelected->activeInHierarchy());
    }

    engine::GameObject* level() { return gm()->LevelSelected.get(); }

    /// The level's build sites, by name ("BuildSite0", ...), as the level file has them now.
    std::vector<engine::GameObject*> sites() {
        std::vector<engine::GameObject*> out;
        if (engine::GameObject* all = level()->find("BuildSites"))
            for (const auto& c : all->children())
                out.push_back(c.get());
        return out;
    }

    /// Whether a tap at `p` lands on a collider of an object tagged `tag`.
    bool onTagged(engine::Vec2 p, const std::string& tag) {
        for (engine::GameObject* o : h.scene().findTagged(tag))
            for (const auto& c : o->components())
                if (auto* col = dynamic_cast<engine::Collider2D*>(c.get()))
                    if (col->enabled() && col->overlapPoint(p))
                        return true;
        return false;
    }

    /// A free site a tap reaches: none of a standing tower's tap area and no road over it.
    engine::GameObject* reachableFreeSite(const std::vector<std::string>& skip = {}) {
        for (engine::GameObject* s : sites()) {
            if (s->tag != TowerManager::kFreeSiteTag)
                continue;
            if (std::find(skip.begin(), skip.end(), s->name) != skip.end())
                continue;
            if (onTagged(at(s), TowerManager::kTowerBodyTag) || onTagged(at(s), "Path"))
                continue;
            return s;
        }
        return nullptr;
    }

    /// Taps the site, then the build menu's button of `towerFile` ("cannon_1", ...) where it
    /// stands. Returns the tower standing on the site afterwards, or nullptr.
    Tower* buildOn(engine::GameObject* site, const std::string& towerFile) {
        if (!site)
            return nullptr;
        h.tapWorld(at(site));
        engine::GameObject* menu = towers()->listTowersOptions.get();
        EXPECT_TRUE(menu && menu->activeInHierarchy()) << "the build menu opens on " << site->name;
        engine::GameObject* b = menu ? menu->find("Button_" + towerFile) : nullptr;
        EXPECT_TRUE(b && b->activeInHierarchy()) << "the build menu shows " << towerFile;
        if (!b)
            return nullptr;
        h.step();
        h.tapWorld(at(b));
        return towerOn(site);
    }

    /// The tower that stands on `site`, or nullptr.
    Tower* towerOn(const engine::GameObject* site) {
        for (const auto& t : towers()->BuyTowerList)
            if (t.exists())
                if (Tower* tower = t->get<Tower>(); tower && tower->_TileBuilded.get() == site)
                    return tower;
        return nullptr;
    }

    /// A point of the tower's tap area that lies on no road (a road tap is the bomb's).
    engine::Vec2 bodyPoint(Tower* tower) {
        engine::GameObject* body = tower->gameObject().find("TowerCollider");
        const engine::Vec2 c = body->get<engine::Collider2D>()->worldCenter();
        for (const engine::Vec2 d : {engine::Vec2{0, 0}, engine::Vec2{0, 0.3f},
                                     engine::Vec2{0, -0.3f}, engine::Vec2{0.3f, 0}})
            if (!onTagged(c + d, "Path") && !onTagged(c + d, TowerManager::kFreeSiteTag))
                return c + d;
        return c;
    }

    /// Taps the tower until its upgrade-and-sell menu stands open on it (the first tap after
    /// a sale only selects it).
    bool openTowerMenu(Tower* tower) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            h.tapWorld(bodyPoint(tower));
            h.step();
            engine::GameObject* menu = towers()->listUpShellMenu.get();
            if (menu && menu->activeInHierarchy() && towers()->selectedTower() == tower)
                return true;
        }
        return false;
    }

    /// The text shown by the object's label (a Text or WorldText).
    static std::string text(engine::GameObject* o) {
        if (o)
            for (const auto& c : o->components())
                if (auto* t = dynamic_cast<engine::TextLabel*>(c.get()))
                    return t->getText();
        return "<none>";
    }

    engine::GameObject* upButton() { return towers()->listUpShellMenu->find("up"); }
    engine::GameObject* sellButton() { return towers()->listUpShellMenu->find("sell"); }

    /// Whether "up" can be tapped now (shown fully and its collider on).
    bool upOffered() {
        engine::GameObject* up = upButton();
        auto* c = up ? up->get<engine::Collider2D>() : nullptr;
        return c && c->enabled() && up->activeInHierarchy();
    }

    /// Steps frames until `done` holds or `seconds` of game time have passed; `each` runs
    /// after every frame. Returns whether `done` held.
    bool runUntil(const std::function<bool()>& done, float seconds,
                  const std::function<void()>& each = {}) {
        const double end = engine::Time::unscaledTime() + seconds;
        while (engine::Time::unscaledTime() < end) {
            if (done())
                return true;
            h.step();
            if (each)
                each();
        }
        return done();
    }

    /// The change of the level gold that `taps` make, leaving out the rewards of enemies
    /// killed meanwhile (the towers keep fighting while the player taps).
    int goldChangeOf(const std::function<void()>& taps) {
        std::map<int, int> rewards;
        for (EnemyDefense* e : enemies())
            rewards[e->Id] = e->rewardAmt;
        const int gold = gm()->TotalLevelDataMoney();
        const int escaped = gm()->TotalEscaped();
        taps();
        EXPECT_EQ(gm()->TotalEscaped(), escaped) << "no escape while tapping";
        for (EnemyDefense* e : enemies())
            rewards.erase(e->Id);
        int paid = 0;
        for (const auto& [id, reward] : rewards)
            paid += reward;
        return gm()->TotalLevelDataMoney() - gold - paid;
    }

    bool levelOver() {
        const GameStatus s = gm()->CurrentState();
        return s == GameStatus::win || s == GameStatus::gameover;
    }

    std::vector<EnemyDefense*> enemies() {
        std::vector<EnemyDefense*> out;
        for (auto& e : gm()->EnemyList)
            if (auto* d = dynamic_cast<EnemyDefense*>(e.get()))
                out.push_back(d);
        return out;
    }

    void shot(const std::string& name) {
        const std::filesystem::path dir = GATEHOLD_TOWERS_SHOTS_DIR;
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(h.screenshot(dir / (name + ".png")));
    }
};
