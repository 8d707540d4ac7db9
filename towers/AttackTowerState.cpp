/*
 * Runs a tower's attack: it tracks the enemies in range, holds one as target, turns the tower's
 * picture towards it and fires. Trigger events add to the list and remove from it; Execute counts
 * the wait down, replaces a lost target and calls AttackEnemy, from which fireWhenDue, Attack,
 * CreateProjectile and MoveProjectile follow in turn. The list is three parallel vectors in order
 * of entry plus a count per id in listedIds_, and these must change together. Enter comes first,
 * since it sets the tower and the first target.
 */
#include "towers/AttackTowerState.h"

#include "actors/Enemy.h"
#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "game/GameManager.h"
#include "services/SoundManager.h"
#include "towers/Projectile.h"
#include "towers/Tower.h"
#include "towers/TowerUpgrades.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {
constexpr const char* kEnemyTag = "Enemy";
constexpr const char* kBulletSpawn = "bulletSpawn";
/// The id of an entry let go from the list of enemies in range (instance ids are positive,
/// none is -1).
constexpr int kGap = std::numeric_limits<int>::min();
/// The four facing booleans a shooting tower switches between.
constexpr const char* kFacings[] = {"BACK_LEFT", "BACK_RIGHT", "FRONT_RIGHT", "FRONT_LEFT"};

// towerPosition is a copy taken at launch, so the flight does not need the tower to survive. The
// shot's angle follows the line from the tower to the target, not from the shot itself.
engine::Routine directFlight(engine::Handle<Projectile> projectile, engine::Vec3 towerPosition,
                             engine::Handle<engine::GameObject> target) {
    while (projectile.exists() && target.exists()) {
        engine::Transform& shot = projectile->transform();
        const engine::Vec2 to = target->transform.position().xy();
        const engine::Vec2 d = to - towerPosition.xy();
        shot.setRotation(std::atan2(d.y, d.x) * AttackTowerState::kRadToDeg);
        const engine::Vec2 next = engine::Vec2::moveTowards(shot.position().xy(), to,
                                                            AttackTowerState::kProjectileSpeed *
                                                                engine::Time::deltaTime());
        shot.setPosition(engine::Vec3{next, 0.0f});
        co_await engine::NextFrame{};
    }
    if (Projectile* p = projectile.get()) {
        p->isValid = false;
        if (p->gameObject().activeInHierarchy())
            if (GameManager* gm = GameManager::Instance())
                gm->DestroyObject(&p->gameObject());
    }
}
} // namespace

Enemy* AttackTowerState::enemyOf(const engine::Handle<engine::GameObject>& o) {
    return o.exists() ? o->get<::Enemy>() : nullptr;
}

bool AttackTowerState::isTarget(const engine::GameObject& o) const {
    const ::Enemy* t = enemyOf(enemy);
    const ::Enemy* e = o.get<::Enemy>();
    return t && e && t->Id == e->Id;
}

// Gaps hold empty handles, so they are closed before a caller sees the list. A later exit can
// empty entries again, so don't hold on to the reference.
const std::vector<engine::Handle<engine::GameObject>>& AttackTowerState::Enemys() const {
    closeGaps();
    return enemys_;
}

void AttackTowerState::list(engine::GameObject* o) {
    const int id = o ? o->instanceId() : -1;
    // Places only grow and are not reused, which keeps enemyPlaces_ sorted for the binary search
    // in unlistId.
    const std::uint64_t place = nextPlace_++;
    enemys_.emplace_back(o);
    enemyIds_.push_back(id);
    enemyPlaces_.push_back(place);
    // try_emplace leaves an existing entry alone, so firstPlace stays that of the earliest listing
    // while count grows: an id listed at places 3 and 9 has count 2 and firstPlace 3.
    ++listedIds_.try_emplace(id, Listing{0, place}).first->second.count;
}

// Moves the kept entries down in order, in all three vectors alike, so one index still means one
// enemy. kept never passes i, so keep(i) reads an entry not yet overwritten. Ids 4, gap, 6 at
// places 0, 1, 2 become 4, 6 at places 0, 2, still sorted.
template <class Keep> void AttackTowerState::squeeze(Keep keep) const {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < enemys_.size(); ++i) {
        if (enemyIds_[i] == kGap || !keep(i))
            continue;
        if (kept != i) {
            enemys_[kept] = std::move(enemys_[i]);
            enemyIds_[kept] = enemyIds_[i];
            enemyPlaces_[kept] = enemyPlaces_[i];
        }
        ++kept;
    }
    enemys_.resize(kept);
    enemyIds_.resize(kept);
    enemyPlaces_.resize(kept);
    gaps_ = 0;
}

template <class Pred> void AttackTowerState::unlistIf(Pred drop) {
    squeeze([&](std::size_t i) {
        if (!drop(enemys_[i], enemyIds_[i]))
            return true;
        // An id listed twice stays in listedIds_ until its last entry goes, because OnTriggerEnter
        // asks there whether an object is listed.
        if (auto it = listedIds_.find(enemyIds_[i]);
            it != listedIds_.end() && --it->second.count <= 0)
            listedIds_.erase(it);
        return false;
    });
}

void AttackTowerState::closeGaps() const {
    if (gaps_ > 0)
        squeeze([](std::size_t) { return true; });
}

// Turns the id's entries into gaps instead of shifting the vectors. The search starts at the place
// where the id was first listed and stops once all its entries are found; gaps keep their places,
// so enemyPlaces_ stays sorted.
void AttackTowerState::unlistId(int id) {
    const auto it = listedIds_.find(id);
    if (it == listedIds_.end())
        return;
    int left = it->second.count;
    const std::uint64_t firstPlace = it->second.firstPlace;
    listedIds_.erase(it);
    const auto from = std::lower_bound(enemyPlaces_.begin(), enemyPlaces_.end(), firstPlace);
    for (auto i = std::size_t(from - enemyPlaces_.begin()); left > 0 && i < enemys_.size(); ++i)
        if (enemyIds_[i] == id) {
            enemyIds_[i] = kGap;
            enemys_[i].reset();
            ++gaps_;
            --left;
        }
    // Waits until gaps make up more than half the list, which spreads the cost of shifting over
    // many exits: 3 gaps in 5 entries are closed (6 > 5), 2 are not.
    if (gaps_ * 2 > enemys_.size())
        closeGaps();
}

void AttackTowerState::Enter(::Enemy& owner) {
    tower = dynamic_cast<::Tower*>(&owner);
    enemy = owner.Target;
    // Lists the target even when it is null, under id -1; Execute then finds no target and clears
    // the empty entry out.
    list(enemy.get());
}

void AttackTowerState::OnTriggerEnter(engine::Collider2D& other) {
    engine::GameObject& o = other.gameObject();
    if (o.tag != kEnemyTag)
        return;
    // Listed already: the very same object is in the list (enemy Ids are unique per enemy,
    // so no other object can carry its Id). A dead one may be listed again.
    if (listedIds_.contains(o.instanceId()))
        if (const ::Enemy* entering = o.get<::Enemy>(); entering && !entering->IsDead())
            return;
    list(&o);
}

void AttackTowerState::OnTriggerExit(engine::Collider2D& other) {
    engine::GameObject& o = other.gameObject();
    if (o.tag != kEnemyTag)
        return;
    unlistId(o.instanceId());
    if (enemy.exists() && isTarget(o))
        enemy.reset();
}

void AttackTowerState::Execute() {
    attackCounter -= engine::Time::deltaTime();
    const ::Enemy* target = enemyOf(enemy);
    if (!target || target->IsDead()) {
        // The lost target leaves the list, and so do destroyed enemies' handles, so the list
        // only holds objects.
        const engine::GameObject* gone = enemy.get();
        unlistIf(
            [gone](const auto& h, int) { return !h.exists() || (gone && h.address() == gone); });
        // Leaving here keeps the counter running down instead of restarting it, so if it has run
        // out, the next enemy is shot at as soon as Execute targets it.
        if (enemys_.empty())
            return;
        // The earliest listed living enemy wins, not the nearest. If none is alive, enemy keeps
        // its old value and Attack holds fire.
        for (const auto& listed : enemys_) {
            const ::Enemy* e = enemyOf(listed);
            if (e && !e->IsDead()) {
                enemy = listed;
                break;
            }
        }
    }
    AttackEnemy();
}

// Bearings of exactly 90, 180 or 270 match no quarter and give nullptr, on which AttackEnemy
// leaves the facing as it was.
const char* AttackTowerState::facingForBearing(float a) {
    if (a >= 0.0f && a < 90.0f)
        return "BACK_RIGHT";
    if (a > 90.0f && a < 180.0f)
        return "FRONT_RIGHT";
    if (a > 180.0f && a < 270.0f)
        return "FRONT_LEFT";
    if (a > 270.0f && a <= 360.0f)
        return "BACK_LEFT";
    return nullptr;
}

void AttackTowerState::AttackEnemy() {
    if (tower && tower->animator.exists() && enemy.exists()) {
        const engine::Vec2 local =
            tower->transform().inverseTransformPoint(enemy->transform.position().xy());
        // With x before y, atan2 gives a bearing clockwise from straight up: (1, 1) is 45,
        // BACK_RIGHT; (-1, -1) is -135, which becomes 225, FRONT_LEFT.
        float a = std::atan2(local.x, local.y) * 180.0f / std::numbers::pi_v<float>;
        if (a < 0.0f)
            a += 360.0f;
        if (const char* facing = facingForBearing(a))
            for (const char* name : kFacings)
                tower->setAnimatorBool(name, std::string_view(name) == facing);
    }
    fireWhenDue();
}

void AttackTowerState::fireWhenDue() {
    if (attackCounter > 0.0f)
        return;
    Attack();
    // The wait starts anew even when Attack found no living target and fired nothing. The test is
    // needed because nextAttackInterval reads the tower unchecked.
    if (tower)
        attackCounter = nextAttackInterval();
}

float AttackTowerState::nextAttackInterval() const {
    float interval = tower->shootInterval;
    for (int level : towerUpgradeLevels(tower->internalId))
        if (level >= 2)
            interval = interval + (interval / -100.0f) * TowerUpgradeRules::kFasterIntervalPercent;
    return interval;
}

bool AttackTowerState::hasLivingTarget() const {
    const ::Enemy* target = enemyOf(enemy);
    return target && !target->IsDead();
}

void AttackTowerState::Attack() {
    if (!hasLivingTarget())
        return;
    if (Projectile* p = CreateProjectile(kBulletSpawn))
        launch(MoveProjectile(p));
}

Projectile* AttackTowerState::spawnProjectile(const std::string& bulletSpawn) const {
    GameManager* gm = GameManager::Instance();
    if (!tower || !gm || tower->projectile.empty())
        return nullptr;
    engine::GameObject* o = gm->InstantiateObject(tower->projectile, engine::Vec3{});
    Projectile* p = o ? o->get<Projectile>() : nullptr;
    if (!p)
        return nullptr;
    p->idTower = tower->Id;
    if (const ::Enemy* target = enemyOf(enemy))
        p->idEnemy = target->Id;
    p->idProjectile = gm->seqIdProjectile;
    gm->seqIdProjectile += 1;
    if (engine::GameObject* spawn = tower->gameObject().find(bulletSpawn))
        o->transform.setPosition(spawn->transform.position());
    else
        o->transform.setPosition(tower->transform().position());
    return p;
}

Projectile* AttackTowerState::CreateProjectile(const std::string& bulletSpawn) {
    Projectile* p = spawnProjectile(bulletSpawn);
    if (!p)
        return nullptr;
    if (SoundManager* sound = SoundManager::Instance()) {
        if (p->projectileType == proType::cannon)
            sound->PlaySfx(sound->Cannon());
        else if (p->projectileType == proType::arrow)
            sound->PlaySfx(sound->Arrow());
    }
    // The tower is not null here, since spawnProjectile returns nothing without one. Each level
    // from 1 up adds its percentage to the strength already raised.
    for (int level : towerUpgradeLevels(tower->internalId))
        if (level >= 1)
            p->attackStrength = p->attackStrength + (p->attackStrength / 100.0f) *
                                                        TowerUpgradeRules::kStrongerShotPercent;
    return p;
}

engine::Routine AttackTowerState::MoveProjectile(Projectile* projectile) {
    return directFlight(engine::Handle<Projectile>(projectile),
                        tower ? tower->transform().localPosition : engine::Vec3{}, enemy);
}

// The game manager hosts the flight if there is one, else the tower; with neither, the routine is
// destroyed on return.
void AttackTowerState::launch(engine::Routine routine) {
    if (GameManager* gm = GameManager::Instance())
        gm->startRoutine(std::move(routine));
    else if (tower)
        tower->startRoutine(std::move(routine));
}
