#pragma once
// A headless level for the tower and spell tests: the game's types registered, a
// "GameManager" object with the tower and spell managers, the level field of level 1
// (templates/levels/level_00) started through GameManager::initLevel, the in-level menus
// from their templates, and a spell bar with the bomb gauge. Road enemies are placed the
// way the wave spawner places them.

#include "actors/EnemyDefense.h"
#include "actors/WayPoint.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/harness/Harness.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLabel.h"
#include "game/GameManager.h"
#include "game/GameTypes.h"
#include "services/SoundManager.h"
#include "spells/SpellManager.h"
#include "spells/SpellProgress.h"
#include "spells/SpellTypes.h"
#include "tests/support/MainScene.h"
#include "towers/ColliderManager.h"
#include "towers/Tower.h"
#include "towers/TowerButton.h"
#include "towers/TowerManager.h"
#include "towers/TowerTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

class TowerFixture : public ::testing::Test {
protected:
    engine::Harness h;
    GameManager* gm = nullptr;
    TowerManager* towers = nullptr;
    SpellManager* spells = nullptr;
    engine::GameObject* level = nullptr;
    SpellProgress* gauge = nullptr;
    engine::Text* gaugeLabel = nullptr;
    int nextEnemyId = 0;

    void SetUp() override {
        prepareGameRun();
        h.engine().settings().setInt("skipTutorial", 1);

        engine::Scene& s = h.scene();
        engine::GameObject* sound = s.createObject("SoundManager");
        sound->add<engine::AudioSource>()->loop = true;
        sound->add<engine::AudioSource>();
        SoundManager* sm = sound->add<SoundManager>();
        sm->cannon = "sounds/cannon.ogg";
        sm->arrow = "sounds/arrow.ogg";
        sm->fireball = "sounds/fireball.ogg";
        sm->thunder = "sounds/thunder.ogg";
        engine::GameObject* manager = s.createObject("GameManager");
        gm = manager->add<GameManager>();
        towers = manager->add<TowerManager>();
        spells = manager->add<SpellManager>();
        level = s.instantiate(engine::TemplateRef("templates/levels/level_00"), engine::Vec3{});
        level->name = "World0Level0";
        gm->levels = {engine::Handle<engine::GameObject>(level)};
        towers->listTowersOptions = s.instantiate(engine::TemplateRef("templates/towers/TowerMenu"),
                                                  engine::Vec3{0, 0, -1});
        towers->listUpShellMenu = s.instantiate(engine::TemplateRef("templates/towers/UpShellMenu"),
                                                engine::Vec3{0, 0, -1});
        spells->_SpellMenu = s.instantiate(engine::TemplateRef("templates/spells/SpellMenu"),
                                           engine::Vec3{0, 0, -1});
        buildSpellBar();

        gm->PlayerData().IdWorldOpened = 0;
        gm->PlayerData().IdLevelOpened = 0;
        gm->initLevel();
        h.step(2);
        gm->LevelNow().ListIdTowers = {0, 1, 3, 4, 6, 7, 8};
        gm->setTotalLevelDataMoney(1000);
    }

    void TearDown() override {
        engine::Time::setTimeScale(1.0f);
        resetGameSingletons();
    }

    /// The spell bar as the main scene has it: a canvas, the bar, the gauge tagged
    /// "SpellBomb" with its Image, SpellProgress and a label "Seconds".
    void buildSpellBar() {
        engine::Scene& s = h.scene();
        nlohmann::json bar = {
            {"name", "SpellCanvas"},
            {"components", {{{"type", "Canvas"}}}},
            {"children",
             {{{"name", "SpellItens"},
               {"components",
                {{{"type", "UiRect"},
                  {"anchor", {0, 1}},
                  {"position", {120, -80}},
                  {"size", {200, 120}}},
                 {{"type", "Image"},
                  {"sprite", "art/ui/spell_bar.svg"},
                  {"raycastTarget", false}}}},
               {"children",
                {{{"name", "SpellBomb"},
                  {"tag", "SpellBomb"},
                  {"components",
                   {{{"type", "UiRect"}, {"size", {88, 88}}, {"position", {0, -4}}},
                    {{"type", "Image"},
                     {"sprite", "art/ui/spell_gauge_fill.svg"},
                     {"raycastTarget", false}},
                    {{"type", "SpellProgress"},
                     {"fillTime", 2.0},
                     {"showText", true},
                     {"text", "SpellCanvas/SpellItens/SpellBomb/Seconds"}}}},
                  {"children",
                   {{{"name", "Seconds"},
                     {"components",
                      {{{"type", "UiRect"}, {"size", {88, 30}}},
                       {{"type", "Text"},
                        {"fontSize", 22},
                        {"bold", true},
                        {"raycastTarget", false}}}}}}}}}}}}}};
        auto trees = h.engine().templates().build(nlohmann::json::array({bar}), "spell bar", "");
        engine::GameObject* canvas = s.adopt(std::move(trees.front()));
        engine::GameObject* items = canvas->find("SpellItens");
        spells->_SpellItens = engine::Handle<engine::GameObject>(items);
        gauge = items->find("SpellBomb")->get<SpellProgress>();
        gaugeLabel = items->find("SpellBomb/Seconds")->get<engine::Text>();
    }

    engine::GameObject* site(int index) {
        return level->find("BuildSites/BuildSite" + std::to_string(index));
    }

    engine::Vec2 at(const engine::GameObject* o) { return o->transform.position().xy(); }

    /// The build-menu button that buys `towerFile` ("cannon_1", "arrow_1", ...).
    engine::GameObject* button(const std::string& towerFile) {
        return towers->listTowersOptions->find("Button_" + towerFile);
    }

    /// The tower template `towerFile` ("cannon_1", ...), as its build button reads it.
    static const Tower& towerTemplate(const std::string& towerFile) {
        const Tower* t = towerOfTemplate(engine::TemplateRef("templates/towers/" + towerFile));
        EXPECT_NE(t, nullptr) << towerFile;
        static const Tower none;
        return t ? *t : none;
    }
    static int price(const std::string& towerFile) { return towerTemplate(towerFile).towerPrice; }
    static int sellPrice(const std::string& towerFile) {
        return towerTemplate(towerFile).towerSellPrice;
    }

    engine::GameObject* upButton() { return towers->listUpShellMenu->find("up"); }
    engine::GameObject* sellButton() { return towers->listUpShellMenu->find("sell"); }

    static std::string text(engine::GameObject* o) {
        for (const auto& c : o->components())
            if (auto* t = dynamic_cast<engine::TextLabel*>(c.get()))
                return t->getText();
        return "<none>";
    }

    /// Owns exactly these tower kinds, at these upgrade levels.
    void own(std::vector<UpgradePlayerData> records) {
        gm->PlayerData().ListUpgradePlayerData = std::move(records);
    }

    /// Taps the free site, then the button of `towerFile`; returns the tower bought.
    Tower* build(int siteIndex, const std::string& towerFile) {
        h.tapWorld(at(site(siteIndex)));
        engine::GameObject* b = button(towerFile);
        EXPECT_TRUE(b && b->activeInHierarchy()) << "the build menu shows " << towerFile;
        if (!b)
            return nullptr;
        h.tapWorld(at(b));
        return towers->selectedTower();
    }

    /// Places enemy template `id` on road 0 as the spawner does (at `position` when
    /// given, else at the road's spawn point). Its Start runs in the next frame.
    EnemyDefense* spawn(int id, float health, const engine::Vec2* position = nullptr) {
        engine::GameObject* o = h.scene().instantiate(
            engine::TemplateRef("templates/enemies/enemy_" + std::to_string(id)), engine::Vec3{});
        auto* e = o->get<EnemyDefense>();
        const auto respawns = gm->FindObjectsInChildsLevelNow("Respawn", "Road0");
        e->Id = 1000 + nextEnemyId++;
        e->currentRoad = 0;
        e->rewardAmt = 5;
        e->health = health;
        if (!respawns.empty()) {
            o->transform.setPosition(position ? *position
                                              : respawns.front()->transform.position().xy());
            if (auto* w = respawns.front()->get<WayPoint>())
                e->currentAnimationWalkPosition = w->animationWalkPosition;
        }
        if (auto* sprite = o->get<engine::SpriteRenderer>())
            sprite->setEnabled(false);
        return e;
    }

    /// Holds an enemy where it stands (its walk would otherwise take it along the road).
    static void hold(EnemyDefense* e) {
        e->movementSpeed = 0.0f;
        e->initialMovementSpeed = 0.0f;
    }

    std::vector<engine::GameObject*> tagged(const std::string& tag) {
        return h.scene().findTagged(tag);
    }

    void shot(const std::string& name) {
        const std::filesystem::path dir = GATEHOLD_TOWERS_SHOTS_DIR;
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(h.screenshot(dir / (name + ".png")));
    }
};
