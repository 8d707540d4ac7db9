// Cost of one frame of a crowded level: the main scene headless with the real content, level 9
// (index 8, three roads) started the way its map marker starts it, and a crowd of ordinary
// enemies spread along the three roads, placed and set up as the wave spawner places them.
//
// A frame is split into its three costs, each reported as a counter in milliseconds:
//   physics - the fixed step (FixedUpdate, trigger contacts, Box2D, contact delivery);
//             stepped here by the benchmark itself, once per 1/60 s frame, so that it can
//             be timed apart
//   update  - the rest of Engine::step: start-up, Update, routines, animators and tweens,
//             end-of-frame routines and destruction
//   draw    - Engine::drawFrame: world sprites and the canvases (headless software
//             drawing; a GPU renderer's cost is another matter and is not bounded by it)
//   refill  - the benchmark's own upkeep: enemies that reached the castle or died and
//             shots that hit are replaced (placing, Start, first frame of the new ones)
// and per frame: the sprites drawn and those skipped as wholly outside the screen, the
// pictures newly made at their drawn size (engine/render/SizedRasters; near 0 once warm:
// kWarmUpDraws frames are drawn before timing) and the contact begins and ends handled.
// The floor of the drawing, from the same run: bare_draw_ms is the last timed frame's
// sprite list (the same textures, places, colours and angles) drawn again on the same
// renderer by a plain SDL loop, with nothing of the engine around it.
// The benchmark's own time is the whole frame with its refill (manual time); kTimedFrames
// frames are timed, so a crowd that moves on keeps refilling within the timing.
//
// The battle case adds towers and shots: towers from templates/towers built on every build
// site of the level the way a tower button builds them, the rest standing beside the roads;
// shots from templates/shots flying at the enemies from the towers, moved every frame as a
// tower's shot flies. Shots that hit or lose their enemy are replaced between frames.

#include "actors/EnemyDefense.h"
#include "actors/WayPoint.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/harness/Harness.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/GameManager.h"
#include "tests/support/MainScene.h"
#include "towers/AttackTowerState.h"
#include "towers/BuildTile.h"
#include "towers/Projectile.h"
#include "towers/Tower.h"
#include "towers/TowerButton.h"
#include "towers/TowerManager.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>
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
/// Frames drawn (only drawn) before timing: the renderer makes its copies of the pictures at
/// their drawn sizes and angles within a budget per frame, as in the first second of play.
constexpr int kWarmUpDraws = 60;
/// Frames timed per case (a second and a half of play).
constexpr int kTimedFrames = 90;
/// Bare SDL replays of the recorded sprite list timed for the floor.
constexpr int kBareDraws = 10;
/// The crowd is topped up when it has shrunk by more than this share.
constexpr double kRefillShare = 0.02;
/// Distance of the towers beside a road from the road's middle line, world units.
constexpr float kTowerRoadOffset = 0.75f;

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

/// The templates in `folder` whose prototype has the component T, in file-name order.
template <class T>
std::vector<engine::TemplateRef> templatesWith(engine::Engine& e, const std::string& folder) {
    std::vector<std::string> stems;
    for (const auto& entry : std::filesystem::directory_iterator(e.resources().root() / folder))
        if (entry.path().extension() == ".json")
            stems.push_back(entry.path().stem().string());
    std::sort(stems.begin(), stems.end());
    std::vector<engine::TemplateRef> found;
    for (const std::string& stem : stems) {
        engine::TemplateRef ref(folder + "/" + stem);
        const engine::Template& t = ref.get();
        if (t.prototype && t.prototype->get<T>())
            found.push_back(ref);
    }
    if (found.empty())
        throw std::runtime_error("no template in content/" + folder + " for the benchmark");
    return found;
}

/// A shot flying straight at its enemy until it hits (the enemy's contact rule destroys it)
/// or the enemy is gone, as a tower's shot flies.
engine::Routine flyAt(engine::Handle<Projectile> shot, engine::Handle<engine::GameObject> enemy) {
    while (shot.exists() && enemy.exists()) {
        engine::Transform& t = shot->transform();
        const engine::Vec2 to = enemy->transform.position().xy();
        const engine::Vec2 d = to - t.position().xy();
        t.setRotation(std::atan2(d.y, d.x) * AttackTowerState::kRadToDeg);
        t.setPosition(engine::Vec3{engine::Vec2::moveTowards(t.position().xy(), to,
                                                             AttackTowerState::kProjectileSpeed *
                                                                 engine::Time::deltaTime()),
                                   0.0f});
        co_await engine::NextFrame{};
    }
    if (Projectile* p = shot.get()) {
        p->isValid = false;
        if (GameManager* gm = GameManager::Instance())
            gm->DestroyObject(&p->gameObject());
    }
}

class CrowdedLevel {
public:
    explicit CrowdedLevel(int enemiesWanted, int towersWanted = 0, int shotsWanted = 0)
        : wanted_(enemiesWanted), shotsWanted_(shotsWanted) {
        h_ = std::make_unique<engine::Harness>();
        startMainScene(*h_); // a returning player in the harness's own data folder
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
        buildTowers(towersWanted);
        h_->step(kWarmUpFrames);
        refill();
    }

    int towers() const { return int(towers_.size()); }
    int shots() const { return int(shots_.size()); }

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
        refillShots();
        return missing > 0 ? missing : 0;
    }

    bool needsRefill() {
        std::erase_if(shots_, [](const engine::Handle<Projectile>& p) { return !p.exists(); });
        return double(wanted_ - int(gm_->EnemyList.size())) > kRefillShare * wanted_ ||
               double(shotsWanted_ - shots()) > kRefillShare * shotsWanted_;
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

    /// Towers on every build site (as a tower button builds them), then beside the roads,
    /// alternating sides, spread evenly over the road segments.
    void buildTowers(int wanted) {
        if (wanted <= 0)
            return;
        TowerManager* tm = TowerManager::Instance();
        if (!tm)
            throw std::runtime_error("the main scene has no TowerManager");
        const auto kinds = templatesWith<Tower>(engine(), "templates/towers");
        auto build = [&](engine::Vec3 at, engine::GameObject* site) {
            const engine::TemplateRef& kind = kinds[towers_.size() % kinds.size()];
            if (site)
                site->tag = TowerManager::kFullSiteTag;
            Tower* t = tm->createTower(kind, at, site);
            if (!t)
                throw std::runtime_error(kind.path() + " made no tower");
            if (auto* sprite = t->get<engine::SpriteRenderer>()) {
                const BuildTile* bt = site ? site->get<BuildTile>() : nullptr;
                sprite->order = bt ? static_cast<int>(bt->BuildTilePosition)
                                   : int(-100.0f * at.y); // lower towers in front
            }
            tm->RegisterTower(&t->gameObject());
            towers_.push_back(&t->gameObject());
        };
        for (engine::GameObject* site :
             gm_->FindObjectsInChilds(TowerManager::kFreeSiteTag, gm_->LevelSelected.get())) {
            if (int(towers_.size()) >= wanted)
                break;
            build(site->transform.position(), site);
        }
        // Road segments: spawn -> first waypoint -> ... of every road.
        std::vector<std::pair<engine::Vec3, engine::Vec3>> segments;
        for (const RoadPath& r : roads_) {
            engine::GameObject* from = r.respawn;
            for (engine::GameObject* to : r.wayPoints) {
                segments.emplace_back(from->transform.position(), to->transform.position());
                from = to;
            }
        }
        const int extra = wanted - int(towers_.size());
        for (int i = 0; i < extra; ++i) {
            const auto& [a, b] = segments[std::size_t(i) % segments.size()];
            const float along = (float(i / int(segments.size())) + 0.5f) /
                                float((extra + int(segments.size()) - 1) / int(segments.size()));
            const float dx = b.x - a.x, dy = b.y - a.y;
            const float len = std::max(std::sqrt(dx * dx + dy * dy), 1e-3f);
            const float side = (i % 2 == 0 ? 1.0f : -1.0f) * kTowerRoadOffset;
            build(engine::Vec3{a.x + dx * along - dy / len * side,
                               a.y + dy * along + dx / len * side, 0.0f},
                  nullptr);
        }
        tm->_TowerSelected = {};
        shotKinds_ = templatesWith<Projectile>(engine(), "templates/shots");
        refillShots();
    }

    /// Fires shots from the towers at the crowd until `shotsWanted_` are in flight.
    void refillShots() {
        if (shotsWanted_ <= 0 || towers_.empty())
            return;
        std::erase_if(shots_, [](const engine::Handle<Projectile>& p) { return !p.exists(); });
        std::vector<engine::GameObject*> targets;
        for (const auto& e : gm_->EnemyList)
            if (e.exists() && !e->IsDead())
                targets.push_back(&e->gameObject());
        if (targets.empty())
            return;
        while (shots() < shotsWanted_) {
            const std::size_t n = std::size_t(fired_++);
            engine::GameObject* tower = towers_[n % towers_.size()].get();
            engine::GameObject* enemy = targets[(n * 7919) % targets.size()];
            if (!tower)
                continue;
            engine::GameObject* o = gm_->InstantiateObject(shotKinds_[n % shotKinds_.size()],
                                                           tower->transform.position());
            auto* p = o ? o->get<Projectile>() : nullptr;
            if (!p)
                throw std::runtime_error("a shot template made no Projectile");
            p->idEnemy = enemy->get<Enemy>()->Id;
            p->idTower = tower->get<Tower>()->Id;
            p->idProjectile = gm_->seqIdProjectile;
            gm_->seqIdProjectile += 1;
            gm_->startRoutine(
                flyAt(engine::Handle<Projectile>(p), engine::Handle<engine::GameObject>(enemy)));
            shots_.emplace_back(p);
        }
    }

    int wanted_;
    int shotsWanted_;
    int fired_ = 0;
    std::vector<engine::Handle<engine::GameObject>> towers_;
    std::vector<engine::TemplateRef> shotKinds_;
    std::vector<engine::Handle<Projectile>> shots_;
    int placed_ = 0;
    std::unique_ptr<engine::Harness> h_;
    GameManager* gm_ = nullptr;
    std::vector<RoadPath> roads_;
};

/// One frame of `level`, split into physics, update and draw, as counters of `state`.
void runFrames(benchmark::State& state, CrowdedLevel& level);

void BM_CrowdedLevelFrame(benchmark::State& state) {
    CrowdedLevel level(int(state.range(0)));
    runFrames(state, level);
}
BENCHMARK(BM_CrowdedLevelFrame)
    ->Arg(200)
    ->Arg(2000)
    ->Iterations(kTimedFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

/// The crowd under fire: enemies, towers and shots in flight (args: enemies, towers, shots).
void BM_BattleLevelFrame(benchmark::State& state) {
    CrowdedLevel level(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    runFrames(state, level);
    state.counters["towers"] = double(level.towers());
    state.counters["shots"] = double(level.shots());
}
BENCHMARK(BM_BattleLevelFrame)
    ->Args({250, 100, 1000})
    ->Args({1000, 100, 1000})
    ->Args({2000, 100, 1000})
    ->Args({4000, 100, 1000})
    ->Iterations(kTimedFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void runFrames(benchmark::State& state, CrowdedLevel& level) {
    engine::Engine& e = level.engine();
    // The engine takes no fixed steps of its own; the loop steps physics once per frame.
    const float fixedStep = e.clock().fixedDeltaTime;
    e.clock().fixedDeltaTime = 1e30f;

    for (int i = 0; i < kWarmUpDraws; ++i)
        e.drawFrame();
    double physicsMs = 0, updateMs = 0, drawMs = 0, refillMs = 0;
    long long frames = 0, placed = 0, drawn = 0, culled = 0;
    const long long copiesBefore = e.renderer().sizedRasters().made();
    const long long eventsBefore = e.physics().contactEvents();
    std::vector<engine::Renderer::DrawnCopy> lastFrame;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        e.scene().fixedUpdate();
        e.physics().step(kFrameSeconds);
        const auto t1 = Clock::now();
        e.step(kFrameSeconds);
        const auto t2 = Clock::now();
        lastFrame.clear();
        e.renderer().recordCopies(&lastFrame);
        e.drawFrame();
        e.renderer().recordCopies(nullptr);
        const auto t3 = Clock::now();
        if (level.needsRefill()) {
            e.clock().fixedDeltaTime = fixedStep;
            placed += level.refill();
            e.clock().fixedDeltaTime = 1e30f;
        }
        const auto t4 = Clock::now();
        physicsMs += millis(t1 - t0);
        updateMs += millis(t2 - t1);
        drawMs += millis(t3 - t2);
        refillMs += millis(t4 - t3);
        drawn += e.renderer().drawCalls();
        culled += e.renderer().culledCalls();
        ++frames;
        state.SetIterationTime(std::chrono::duration<double>(t4 - t0).count());
    }
    e.clock().fixedDeltaTime = fixedStep;

    // The floor: the last frame's sprites drawn by a bare SDL loop on the same renderer.
    double bareMs = 0;
    for (int i = 0; i < kBareDraws; ++i) {
        const auto b0 = Clock::now();
        SDL_SetRenderDrawColor(e.renderer().sdlRenderer(), 0, 0, 0, 255);
        SDL_RenderClear(e.renderer().sdlRenderer());
        e.renderer().replayCopies(lastFrame);
        bareMs += millis(Clock::now() - b0);
    }

    const double n = frames > 0 ? double(frames) : 1.0;
    state.counters["physics_ms"] = physicsMs / n;
    state.counters["update_ms"] = updateMs / n;
    state.counters["draw_ms"] = drawMs / n;
    state.counters["refill_ms"] = refillMs / n;
    state.counters["frame_ms"] = (physicsMs + updateMs + drawMs + refillMs) / n;
    state.counters["bare_draw_ms"] = bareMs / kBareDraws;
    state.counters["contact_events"] = double(e.physics().contactEvents() - eventsBefore) / n;
    state.counters["enemies"] = double(level.enemies());
    state.counters["colliders"] = double(e.physics().colliderCount());
    state.counters["contacts"] = double(e.physics().contactCount());
    state.counters["refilled"] = double(placed);
    state.counters["sprites_drawn"] = double(drawn) / n;
    state.counters["sprites_culled"] = double(culled) / n;
    state.counters["copies_made"] = double(e.renderer().sizedRasters().made() - copiesBefore) / n;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace
