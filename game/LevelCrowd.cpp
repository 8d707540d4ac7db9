/*
 * Fills a running level with a set number of enemies, towers and shots, and tops the crowd up as
 * they vanish. The constructor checks the scene and collects the roads, on which placeMissing
 * spreads enemies and buildTowers puts the towers that do not fit on build sites. Running counters
 * choose road, enemy kind, tower kind, shot kind and target in rotation, without random numbers.
 * Enemies should be placed before buildTowers runs, because it ends with refillShots, which fires
 * only at living enemies. After that, needsRefill tells when enemies or shots have run short.
 */
#include "game/LevelCrowd.h"

#include "actors/EnemyDefense.h"
#include "actors/WayPoint.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "game/GameManager.h"
#include "towers/AttackTowerState.h"
#include "towers/BuildTile.h"
#include "towers/Projectile.h"
#include "towers/Tower.h"
#include "towers/TowerManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

/// A level has one to this many roads ("Road0".."Road2").
constexpr int kMaxRoads = 3;
/// Ordinary (non-boss) enemy ids the crowd cycles through.
constexpr int kOrdinaryEnemies = 8;
/// The crowd is topped up when it has shrunk by more than this share.
constexpr double kRefillShare = 0.02;
/// Distance of the towers beside a road from the road's middle line, world units.
constexpr float kTowerRoadOffset = 0.75f;
constexpr const char* kTowerTemplates = "templates/towers";
constexpr const char* kShotTemplates = "templates/shots";

/// The templates in `folder` whose prototype has the component T, in file-name order.
template <class T>
std::vector<engine::TemplateRef> templatesWith(engine::Engine& e, const std::string& folder) {
    std::vector<std::string> stems;
    for (const auto& entry : std::filesystem::directory_iterator(e.resources().root() / folder))
        if (entry.path().extension() == ".json")
            stems.push_back(entry.path().stem().string());
    // Directory iteration has no specified order, so sorting keeps the rotation of kinds the same
    // from run to run.
    std::sort(stems.begin(), stems.end());
    std::vector<engine::TemplateRef> found;
    for (const std::string& stem : stems) {
        engine::TemplateRef ref(folder + "/" + stem);
        const engine::Template& t = ref.get();
        if (t.prototype && t.prototype->get<T>())
            found.push_back(ref);
    }
    // Callers take an index modulo the size of the result, so it must never be empty.
    if (found.empty())
        throw std::runtime_error("level crowd: no template in content/" + folder +
                                 " has the component it needs; restore the folder");
    return found;
}

/// A shot flying straight at its enemy until it hits (the enemy's contact rule destroys it)
/// or the enemy is gone, as a tower's shot flies.
engine::Routine flyAt(engine::Handle<Projectile> shot, engine::Handle<engine::GameObject> enemy) {
    // Either object can be destroyed between two frames, so the routine holds handles, checks both
    // on each pass and fetches the transform anew.
    while (shot.exists() && enemy.exists()) {
        engine::Transform& t = shot->transform();
        const engine::Vec2 to = enemy->transform.position().xy();
        const engine::Vec2 d = to - t.position().xy();
        // The angle is measured from the positive x axis: an enemy straight to the right gives 0,
        // one straight above gives a quarter turn.
        t.setRotation(std::atan2(d.y, d.x) * AttackTowerState::kRadToDeg);
        t.setPosition(engine::Vec3{engine::Vec2::moveTowards(t.position().xy(), to,
                                                             AttackTowerState::kProjectileSpeed *
                                                                 engine::Time::deltaTime()),
                                   0.0f});
        co_await engine::NextFrame{};
    }
    // The shot still exists here only when its enemy has gone. It is marked invalid before it is
    // destroyed; without a GameManager it is only marked.
    if (Projectile* p = shot.get()) {
        p->isValid = false;
        if (GameManager* gm = GameManager::Instance())
            gm->DestroyObject(&p->gameObject());
    }
}

} // namespace

LevelCrowd::LevelCrowd(engine::Engine& engine, LevelCrowdSize size)
    : engine_(engine), gm_(GameManager::Instance()), size_(size) {
    if (!gm_)
        throw std::runtime_error("level crowd: the scene has no GameManager; play the main scene");
    if (!gm_->LevelSelected.exists())
        throw std::runtime_error("level crowd: no level has started; start one first");
    // Escapes must not end the attempt while the crowd walks.
    gm_->LevelNow().MaxEnemyPass = INT_MAX;
    for (int r = 0; r < kMaxRoads; ++r) {
        const std::string name = "Road" + std::to_string(r);
        // Road0 is mandatory, so it skips this test and road() throws if it is incomplete. Later
        // roads are optional, and the search ends at the first gap: without a Road1, a Road2 is
        // not looked for.
        if (r > 0 && gm_->FindObjectsInChildsLevelNow("Respawn", name).empty())
            break;
        roads_.push_back(road(r));
    }
}

int LevelCrowd::enemies() const {
    return int(gm_->EnemyList.size());
}

LevelCrowd::RoadPath LevelCrowd::road(int index) const {
    RoadPath p;
    p.index = index;
    const std::string name = "Road" + std::to_string(index);
    const auto respawns = gm_->FindObjectsInChildsLevelNow("Respawn", name);
    p.wayPoints = gm_->FindObjectsInChildsLevelNow("WayPoint", name);
    // Guarantees at least one waypoint per road, which place() needs for its modulo and
    // buildTowers for its list of segments.
    if (respawns.empty() || p.wayPoints.empty())
        throw std::runtime_error("level crowd: level " +
                                 std::to_string(gm_->PlayerData().IdLevelOpened) + " has no " +
                                 name + " with a spawn point and waypoints");
    p.respawn = respawns.front();
    return p;
}

int LevelCrowd::placeMissing() {
    // Handles of vanished enemies still count in the list's size, so they are dropped before the
    // shortage is worked out.
    std::erase_if(gm_->EnemyList, [](const engine::Handle<Enemy>& e) { return !e.exists(); });
    const int missing = size_.enemies - enemies();
    // The shortage is fixed before the loop, so it does not matter when a new enemy joins
    // EnemyList. placed_ carries on across calls, so a refill continues the rotation instead of
    // starting again on the first road.
    for (int i = 0; i < missing; ++i)
        place(placed_++);
    // If the list holds more enemies than wanted, none is removed and the result is 0.
    return std::max(missing, 0);
}

bool LevelCrowd::needsRefill() {
    std::erase_if(shots_, [](const engine::Handle<Projectile>& p) { return !p.exists(); });
    // The comparison is strict: with 500 enemies wanted, 10 missing are tolerated and the 11th
    // calls for a refill. A wanted size of 0 never does.
    return double(size_.enemies - int(gm_->EnemyList.size())) > kRefillShare * size_.enemies ||
           double(size_.shots - shots()) > kRefillShare * size_.shots;
}

/// The spawner's set-up of one enemy, at a point along its road walking to the next
/// waypoint, so the crowd covers the whole road rather than piling up at the spawn.
void LevelCrowd::place(int n) {
    // The number n is split like a mixed-radix counter: road changes fastest, then enemy kind,
    // then target waypoint. With 2 roads, n = 37 gives road 1, kind 18 % 8 = 2 and target 37 / 16
    // = 2, if the road has more than two waypoints.
    const int roadCount = int(roads_.size());
    const RoadPath& r = roads_[std::size_t(n % roadCount)];
    const int id = (n / roadCount) % kOrdinaryEnemies;
    const int target = (n / (roadCount * kOrdinaryEnemies)) % int(r.wayPoints.size());
    // 37 shares no factor with 100, so 100 consecutive numbers reach every hundredth of a segment
    // once; n = 37 gives 1369 % 100, that is 0.69 of the way.
    const float along = float((n * 37) % 100) / 100.0f;
    // Target 0 is approached from the spawn point, any other from the waypoint before it.
    engine::GameObject* from = target == 0 ? r.respawn : r.wayPoints[std::size_t(target - 1)];
    engine::GameObject* to = r.wayPoints[std::size_t(target)];
    const engine::Vec3 a = from->transform.position();
    const engine::Vec3 b = to->transform.position();
    const engine::Vec3 at{a.x + (b.x - a.x) * along, a.y + (b.y - a.y) * along, a.z};

    engine::GameObject* copy = engine_.scene().instantiate(gm_->enemies[std::size_t(id)], at);
    auto* enemy = copy->get<EnemyDefense>();
    if (!enemy)
        throw std::runtime_error("level crowd: " + gm_->enemies[std::size_t(id)].path() +
                                 " has no EnemyDefense; the crowd needs an enemy template");
    Level& level = gm_->LevelNow();
    enemy->Id = gm_->seqIdGenerator++;
    enemy->currentRoad = r.index;
    // The id is both the index into the enemy templates and the key of the level's tables. An id
    // absent from them pays 0 gold and starts with 1 health.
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
void LevelCrowd::buildTowers() {
    TowerManager* tm = TowerManager::Instance();
    if (!tm)
        throw std::runtime_error("level crowd: the scene has no TowerManager; play the main scene");
    const std::vector<engine::GameObject*> sites =
        gm_->FindObjectsInChilds(TowerManager::kFreeSiteTag, gm_->LevelSelected.get());
    // With no number given, each free build site gets one tower.
    const int wanted = size_.towers.value_or(int(sites.size()));
    if (wanted <= 0)
        return;
    const auto kinds = templatesWith<Tower>(engine_, kTowerTemplates);
    auto build = [&](engine::Vec3 at, engine::GameObject* site) {
        // towers_ grows with every build, so its size steps through the kinds in turn, and the
        // roadside towers carry on where the sites stopped.
        const engine::TemplateRef& kind = kinds[towers_.size() % kinds.size()];
        // The changed tag keeps the site from being found again in a search for free sites.
        if (site)
            site->tag = TowerManager::kFullSiteTag;
        Tower* t = tm->createTower(kind, at, site);
        if (!t)
            throw std::runtime_error("level crowd: " + kind.path() + " made no tower");
        if (auto* sprite = t->get<engine::SpriteRenderer>()) {
            const BuildTile* bt = site ? site->get<BuildTile>() : nullptr;
            // A tower without a BuildTile is ordered by height: y = 1.5 gives -150 and y = -2
            // gives 200.
            sprite->order = bt ? static_cast<int>(bt->BuildTilePosition)
                               : int(-100.0f * at.y); // lower towers in front
        }
        tm->RegisterTower(&t->gameObject());
        towers_.push_back(&t->gameObject());
    };
    for (engine::GameObject* site : sites) {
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
    // Zero or less when the sites were enough, and then the loop is skipped.
    const int extra = wanted - int(towers_.size());
    for (int i = 0; i < extra; ++i) {
        const auto& [a, b] = segments[std::size_t(i) % segments.size()];
        // The divisor is the number of towers per segment, rounded up, and the 0.5 centres each
        // tower in its share. With 10 extra towers on 4 segments it is 3, so the rounds stand at
        // 0.17, 0.5 and 0.83 of the segment.
        const float along = (float(i / int(segments.size())) + 0.5f) /
                            float((extra + int(segments.size()) - 1) / int(segments.size()));
        const float dx = b.x - a.x, dy = b.y - a.y;
        // The lower bound avoids a division by zero when two points of a road coincide.
        const float len = std::max(std::sqrt(dx * dx + dy * dy), 1e-3f);
        const float side = (i % 2 == 0 ? 1.0f : -1.0f) * kTowerRoadOffset;
        // (-dy, dx) / len is the unit vector at right angles to the segment. On a segment running
        // right, even towers stand 0.75 above the line and odd ones 0.75 below.
        build(engine::Vec3{a.x + dx * along - dy / len * side, a.y + dy * along + dx / len * side,
                           0.0f},
              nullptr);
    }
    tm->_TowerSelected = {};
    // Must be loaded before refillShots, which takes an index modulo the number of shot kinds.
    shotKinds_ = templatesWith<Projectile>(engine_, kShotTemplates);
    refillShots();
}

void LevelCrowd::refillShots() {
    // A sold tower fires no more; with none left there is nothing to fire from.
    std::erase_if(towers_, [](const engine::Handle<engine::GameObject>& t) { return !t.exists(); });
    if (size_.shots <= 0 || towers_.empty())
        return;
    std::erase_if(shots_, [](const engine::Handle<Projectile>& p) { return !p.exists(); });
    std::vector<engine::GameObject*> targets;
    // A dead enemy can still exist for a while, so existence alone does not make it a target.
    for (const auto& e : gm_->EnemyList)
        if (e.exists() && !e->IsDead())
            targets.push_back(&e->gameObject());
    if (targets.empty())
        return;
    while (shots() < size_.shots) {
        const std::size_t n = std::size_t(fired_++);
        engine::GameObject* tower = towers_[n % towers_.size()].get();
        // 7919 is prime, so successive shots scatter over the list and reach every target before
        // repeating, unless the list's size is a multiple of it. With 100 targets the first shots
        // go to 0, 19 and 38.
        engine::GameObject* enemy = targets[(n * 7919) % targets.size()];
        engine::GameObject* o =
            gm_->InstantiateObject(shotKinds_[n % shotKinds_.size()], tower->transform.position());
        auto* p = o ? o->get<Projectile>() : nullptr;
        if (!p)
            throw std::runtime_error("level crowd: a template of content/" +
                                     std::string(kShotTemplates) + " made no Projectile");
        p->idEnemy = enemy->get<Enemy>()->Id;
        p->idTower = tower->get<Tower>()->Id;
        p->idProjectile = gm_->seqIdProjectile;
        gm_->seqIdProjectile += 1;
        // The flight runs as a routine of the GameManager and advances one step per frame.
        gm_->startRoutine(
            flyAt(engine::Handle<Projectile>(p), engine::Handle<engine::GameObject>(enemy)));
        shots_.emplace_back(p);
    }
}
