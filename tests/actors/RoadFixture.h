#pragma once
// A headless game with a GameManager and the current level object "World0Level0", roads
// built from points or taken from a level template, and road enemies placed the way the
// wave spawner places them (hidden, at the road's spawn point, with id, road, reward,
// health and first walking direction set).
//
// The waypoints and exits carry trigger circles as the level content does, so the enemies'
// own trigger boxes meet them through the physics layer.

#include "actors/ActorTypes.h"
#include "actors/AnimationWalkPosition.h"
#include "actors/EnemyDefense.h"
#include "actors/WalkWaypointState.h"
#include "actors/WayPoint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/harness/Harness.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/GameManager.h"
#include "game/singleton/Singleton.h"
#include "screens/SceneryTypes.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

class RoadFixture : public ::testing::Test {
protected:
    /// Radius of the waypoint and exit triggers, world units (as in the level content).
    static constexpr float kPointRadius = 0.15f;

    engine::Harness h;
    GameManager* gm = nullptr;
    engine::GameObject* level = nullptr;
    int nextId = 0;

    void SetUp() override {
        registerActorTypes();
        registerSceneryTypes(); // the level files carry their scenery
        resetGameSingletons();
        engine::GameObject* manager = h.scene().createObject("GameManager");
        gm = manager->add<GameManager>();
        level = h.scene().createObject("World0Level0");
        gm->levels = {engine::Handle<engine::GameObject>(level)};
        gm->PlayerData().IdWorldOpened = 0;
        gm->PlayerData().IdLevelOpened = 0;
    }

    void TearDown() override {
        engine::Time::setTimeScale(1.0f);
        resetGameSingletons();
    }

    /// A road "Road<index>" (or `name`) of the current level: spawn point, waypoints and
    /// exit at `points` (first and last), each point's walking direction set by the
    /// segment that starts there.
    engine::GameObject* addRoad(const std::string& name, const std::vector<engine::Vec2>& points) {
        engine::GameObject* road = h.scene().createObject(name, level);
        for (std::size_t i = 0; i < points.size(); ++i) {
            std::string pointName;
            std::string tag;
            if (i == 0) {
                pointName = name + "Respawn";
                tag = "Respawn";
            } else if (i + 1 == points.size()) {
                pointName = name + "Finish";
                tag = "Finish";
            } else {
                pointName = name + "WayPoint" + std::to_string(i);
                tag = "WayPoint";
            }
            engine::GameObject* p = h.scene().createObject(pointName, road);
            p->tag = tag;
            p->transform.setPosition(engine::Vec3{points[i], 0.0f});
            if (i + 1 < points.size()) {
                auto* w = p->add<WayPoint>();
                w->animationWalkPosition = walkPositionForHeading(points[i], points[i + 1]);
            }
            if (i > 0) {
                auto* trigger = p->add<engine::CircleCollider2D>();
                trigger->radius = kPointRadius;
                trigger->isTrigger = true;
                trigger->layer = tag; // "WayPoint" or "Finish"
            }
        }
        return road;
    }

    /// Places enemy template `id` on road `road` as the spawner does. Its Start runs in the
    /// next frame.
    EnemyDefense* spawn(int id, int road = 0, float health = 10.0f, int reward = 5) {
        engine::GameObject* o = h.scene().instantiate(
            engine::TemplateRef("templates/enemies/enemy_" + std::to_string(id)),
            engine::Vec3{0, 0, 0});
        auto* e = o->get<EnemyDefense>();
        EXPECT_NE(e, nullptr);
        const std::string roadName = e->isBoss ? "BossRoad" : "Road" + std::to_string(road);
        const auto respawns = gm->FindObjectsInChildsLevelNow("Respawn", roadName);
        EXPECT_FALSE(respawns.empty()) << roadName << " has no spawn point";
        e->Id = nextId++;
        e->currentRoad = road;
        e->rewardAmt = reward;
        e->health = health;
        if (!respawns.empty()) {
            o->transform.setPosition(respawns.front()->transform.position());
            if (auto* w = respawns.front()->get<WayPoint>())
                e->currentAnimationWalkPosition = w->animationWalkPosition;
        }
        if (auto* sprite = o->get<engine::SpriteRenderer>())
            sprite->setEnabled(false);
        return e;
    }

    /// Runs `frames` frames.
    void walk(int frames) { h.step(frames); }

    /// Loads the level template of level `index` ("templates/levels/level_<nn>") as the
    /// current level, shown, leaving out the components of types this build does not know
    /// (none, now that the colliders are in; the filter stays for types still to come).
    engine::GameObject* loadLevel(int index) {
        const std::string path = std::string("templates/levels/level_") + (index < 10 ? "0" : "") +
                                 std::to_string(index);
        nlohmann::json j = h.engine().templates().readJson(engine::withJsonExtension(path));
        keepKnownComponents(j);
        auto trees = h.engine().templates().build(nlohmann::json::array({j}), path, "");
        EXPECT_EQ(trees.size(), 1u);
        h.scene().destroy(level);
        level = h.scene().adopt(std::move(trees.front()));
        level->setActive(true);
        gm->levels = {engine::Handle<engine::GameObject>(level)};
        gm->PlayerData().IdLevelOpened = index;
        return level;
    }

private:
    static void keepKnownComponents(nlohmann::json& o) {
        if (auto c = o.find("components"); c != o.end() && c->is_array()) {
            nlohmann::json kept = nlohmann::json::array();
            for (const auto& component : *c)
                if (engine::TypeRegistry::instance().find(component.value("type", "")))
                    kept.push_back(component);
            *c = kept;
        }
        if (auto ch = o.find("children"); ch != o.end() && ch->is_array())
            for (auto& child : *ch)
                keepKnownComponents(child);
    }
};
