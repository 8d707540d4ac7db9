// Cost of one frame of a crowded level: the main scene headless with the real content, level 9
// (index 8, three roads) started the way its map marker starts it, and a crowd of ordinary
// enemies spread along the three roads, placed and set up as the wave spawner places them.
//
// A frame is split into its three costs, each reported as a counter in milliseconds:
//   physics - the fixed step (FixedUpdate, Box2D, contacts); stepped here by the benchmark
//             itself, once per 1/60 s frame, so that it can be timed apart
//   update  - the rest of Engine::step: start-up, Update, routines, animators and tweens,
//             end-of-frame routines and destruction
//   draw    - Engine::drawFrame: world sprites and the canvases (headless software
//             drawing, so an upper bound of what a phone's GPU renderer costs)
// The benchmark's own time is the whole frame (manual time). Enemies that reach the castle
// are replaced between frames, outside the timing, so the crowd stays at its size.

#include "actors/EnemyDefense.h"
#include "actors/WayPoint.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/harness/Harness.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/settings/Settings.h"
#include "game/CountdownController.h"
#include "game/GameManager.h"
#include "game/GameTypes.h"
#include "services/SocialManager.h"
#include "services/SoundManager.h"
#include "spells/SpellManager.h"
#include "towers/TowerManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <climits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

/// Level index with three roads ("Road0".."Road2").
constexpr int kThreeRoadLevel = 8;
constexpr int kRoads = 3;
/// Ordinary (non-boss) enemy ids the crowd cycles through.
constexpr int kOrdinaryEnemies = 8;
/// Seconds of one frame (the headless fixed step).
constexpr float kFrameSeconds = 1.0f / 60.0f;
/// Frames run after the crowd is placed and before timing (start-up, first contacts).
constexpr int kWarmUpFrames = 30;
/// The crowd is topped up when it has shrunk by more than this share.
constexpr double kRefillShare = 0.02;

using Clock = std::chrono::steady_clock;

double millis(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

/// One road of the started level: its spawn point and waypoints in walking order.
struct RoadPath {
    int index = 0;
    engine::GameObject* respawn = nullptr;
    std::vector<engine::GameObject*> wayPoints;
};

class CrowdedLevel {
public:
    explicit CrowdedLevel(int enemiesWanted) : wanted_(enemiesWanted) {
        registerGameTypes();
        GameManager::ResetInstance();
        CountdownController::ResetInstance();
        TowerManager::ResetInstance();
        SpellManager::ResetInstance();
        SoundManager::ResetInstance();
        SocialManager::ResetInstance();
        engine::Time::setTimeScale(1.0f);
        h_ = std::make_unique<engine::Harness>();
        h_->engine().settings().setInt("skipTutorial", 1); // the harness's own data folder
        h_->engine().loadScene("main");
        h_->step(2);
        gm_ = GameManager::Instance();
        if (!gm_)
            throw std::runtime_error("the main scene has no GameManager");
        openLevel();
        h_->step(2);
        // Escapes must not end the attempt while the crowd walks.
        gm_->LevelNow().MaxEnemyPass = INT_MAX;
        for (int r = 0; r < kRoads; ++r)
            roads_.push_back(road(r));
        refill();
        h_->step(kWarmUpFrames);
        refill();
    }

    engine::Engine& engine() { return h_->engine(); }
    int enemies() const { return int(gm_->EnemyList.size()); }

    /// Places enemies until the crowd has its size again; returns how many were placed.
    int refill() {
        std::erase_if(gm_->EnemyList, [](const engine::Handle<Enemy>& e) { return !e.exists(); });
        const int missing = wanted_ - enemies();
        for (int i = 0; i < missing; ++i)
            place(placed_++);
        if (missing > 0)
            h_->step(); // their Start: registration with GameManager, road, health bar
        return missing > 0 ? missing : 0;
    }

    bool needsRefill() const {
        return double(wanted_ - int(gm_->EnemyList.size())) > kRefillShare * wanted_;
    }

private:
    /// What the level's map marker does (screens/CanvasButtonClickTower).
    void openLevel() {
        gm_->ChangePanel(1);
        if (engine::GameObject* load = gm_->LoadPanel.get())
            load->setActive(true);
        gm_->PlayerData().IdWorldOpened = 0;
        gm_->PlayerData().IdLevelOpened = kThreeRoadLevel;
        if (engine::GameObject* page = gm_->LeveListPage.get())
            page->setActive(false);
        gm_->initLevel();
        if (!gm_->LevelSelected.exists())
            throw std::runtime_error("level " + std::to_string(kThreeRoadLevel) + " did not start");
    }

    RoadPath road(int index) {
        RoadPath p;
        p.index = index;
        const std::string name = "Road" + std::to_string(index);
        const auto respawns = gm_->FindObjectsInChildsLevelNow("Respawn", name);
        p.wayPoints = gm_->FindObjectsInChildsLevelNow("WayPoint", name);
        if (respawns.empty() || p.wayPoints.empty())
            throw std::runtime_error("level " + std::to_string(kThreeRoadLevel) + " has no " +
                                     name + " with a spawn point and waypoints");
        p.respawn = respawns.front();
        return p;
    }

    /// The spawner's set-up of one enemy, at a point along its road walking to the next
    /// waypoint, so the crowd covers the whole road rather than piling up at the spawn.
    void place(int n) {
        const RoadPath& r = roads_[std::size_t(n % kRoads)];
        const int id = (n / kRoads) % kOrdinaryEnemies;
        const int target = (n / (kRoads * kOrdinaryEnemies)) % int(r.wayPoints.size());
        const float along = float((n * 37) % 100) / 100.0f;
        engine::GameObject* from = target == 0 ? r.respawn : r.wayPoints[std::size_t(target - 1)];
        engine::GameObject* to = r.wayPoints[std::size_t(target)];
        const engine::Vec3 a = from->transform.position();
        const engine::Vec3 b = to->transform.position();
        const engine::Vec3 at{a.x + (b.x - a.x) * along, a.y + (b.y - a.y) * along, a.z};

        engine::GameObject* copy = h_->scene().instantiate(gm_->enemies[std::size_t(id)], at);
        auto* enemy = copy->get<EnemyDefense>();
        if (!enemy)
            throw std::runtime_error(gm_->enemies[std::size_t(id)].path() + " has no EnemyDefense");
        Level& level = gm_->LevelNow();
        enemy->Id = gm_->seqIdGenerator++;
        enemy->currentRoad = r.index;
        enemy->rewardAmt = level.ListEnemyRewardAmtNew.get(id, 0);
        enemy->health = float(level.ListEnemyHealthNew.get(id, 1));
        enemy->target = target;
        if (auto* point = from->get<WayPoint>())
            enemy->currentAnimationWalkPosition = point->animationWalkPosition;
        if (auto* sprite = copy->get<engine::SpriteRenderer>())
            sprite->setEnabled(false);
    }

    int wanted_;
    int placed_ = 0;
    std::unique_ptr<engine::Harness> h_;
    GameManager* gm_ = nullptr;
    std::vector<RoadPath> roads_;
};

void BM_CrowdedLevelFrame(benchmark::State& state) {
    CrowdedLevel level(int(state.range(0)));
    engine::Engine& e = level.engine();
    // The engine takes no fixed steps of its own; the loop steps physics once per frame.
    const float fixedStep = e.clock().fixedDeltaTime;
    e.clock().fixedDeltaTime = 1e30f;

    double physicsMs = 0, updateMs = 0, drawMs = 0;
    long long frames = 0, placed = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        e.scene().fixedUpdate();
        e.physics().step(kFrameSeconds);
        const auto t1 = Clock::now();
        e.step(kFrameSeconds);
        const auto t2 = Clock::now();
        e.drawFrame();
        const auto t3 = Clock::now();
        physicsMs += millis(t1 - t0);
        updateMs += millis(t2 - t1);
        drawMs += millis(t3 - t2);
        ++frames;
        state.SetIterationTime(std::chrono::duration<double>(t3 - t0).count());
        if (level.needsRefill()) {
            e.clock().fixedDeltaTime = fixedStep;
            placed += level.refill();
            e.clock().fixedDeltaTime = 1e30f;
        }
    }
    e.clock().fixedDeltaTime = fixedStep;

    const double n = frames > 0 ? double(frames) : 1.0;
    state.counters["physics_ms"] = physicsMs / n;
    state.counters["update_ms"] = updateMs / n;
    state.counters["draw_ms"] = drawMs / n;
    state.counters["frame_ms"] = (physicsMs + updateMs + drawMs) / n;
    state.counters["enemies"] = double(level.enemies());
    state.counters["colliders"] = double(e.physics().colliderCount());
    state.counters["contacts"] = double(e.physics().contactCount());
    state.counters["refilled"] = double(placed);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CrowdedLevelFrame)
    ->Arg(200)
    ->Arg(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
