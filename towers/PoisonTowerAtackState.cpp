/*
 * Deals repeated damage to the enemies in a range. Trigger events keep the list of those inside
 * and open a countdown for each; Execute lowers the running countdowns, then marks every living
 * enemy on the list and hurts those whose countdown has run out. The countdown values live in
 * ListEnemiesshootInterval and running_ only points at them, so code that sets one above zero must
 * go through startCountdown or call findRunning afterwards.
 */
#include "towers/PoisonTowerAtackState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "towers/AuraRange.h"
#include "towers/StatusMarks.h"
#include "towers/Tower.h"
#include "towers/TowerUpgrades.h"

namespace {
constexpr const char* kEnemyTag = "Enemy";
} // namespace

std::vector<int> PoisonTowerAtackState::RemoveNullElements() {
    return removeGoneEnemies(ListEnemiesInRange);
}

void PoisonTowerAtackState::Enter(Enemy& owner) {
    tower = dynamic_cast<::Tower*>(&owner);
    // Raised from damage and not from damageAux itself, so entering again does not add the bonus
    // twice: at 10 percent, a damage of 1 gives 1.1 every time.
    damageAux = damage;
    if (tower)
        for (int level : towerUpgradeLevels(tower->internalId))
            if (level >= 2)
                damageAux =
                    damage + (damage / 100.0f) * TowerUpgradeRules::kPoisonStrongerTickPercent;
}

PoisonTowerAtackState::PoisonTowerAtackState(const PoisonTowerAtackState& other)
    : IEnemyState(other), ListEnemiesInRange(other.ListEnemiesInRange),
      ListEnemiesshootInterval(other.ListEnemiesshootInterval), tower(other.tower),
      damage(other.damage), damageAux(other.damageAux) {
    // The other object's pointers lead into its own map, so running_ is rebuilt from the copied
    // one instead of being copied.
    findRunning();
}

PoisonTowerAtackState& PoisonTowerAtackState::operator=(const PoisonTowerAtackState& other) {
    if (this != &other) {
        IEnemyState::operator=(other);
        // Replacing the map can free the nodes that running_ points at; those pointers must not be
        // used until findRunning has rebuilt them.
        ListEnemiesInRange = other.ListEnemiesInRange;
        ListEnemiesshootInterval = other.ListEnemiesshootInterval;
        tower = other.tower;
        damage = other.damage;
        damageAux = other.damageAux;
        findRunning();
    }
    return *this;
}

void PoisonTowerAtackState::findRunning() {
    running_.clear();
    for (auto& [id, countdown] : ListEnemiesshootInterval)
        if (countdown > 0.0f)
            running_.push_back(&countdown);
}

void PoisonTowerAtackState::startCountdown(float& countdown, float seconds) {
    countdown = seconds;
    // The countdown must not be in running_ already, or it would lose time twice a frame. Both
    // callers keep to this: one passes a new entry, the other one that has run out.
    if (countdown > 0.0f)
        running_.push_back(&countdown);
}

void PoisonTowerAtackState::Execute() {
    const float dt = engine::Time::deltaTime();
    // A countdown that has run out is only ever asked whether it has, until a tick restarts
    // it; it needs no more counting down.
    for (std::size_t i = 0; i < running_.size();) {
        float& countdown = *running_[i];
        countdown -= dt;
        if (countdown > 0.0f) {
            ++i;
            continue;
        }
        // The last pointer fills the gap and i stays where it is, so the moved countdown still
        // gets its turn in this pass. The order of running_ carries no meaning.
        running_[i] = running_.back();
        running_.pop_back();
    }
    // The loop walks a copy of the handles, so a change to the range list while damage is dealt
    // cannot upset it.
    const std::vector<engine::Handle<EnemyDefense>> snapshot = snapshotOf(ListEnemiesInRange);
    RemoveNullElements();
    for (const auto& enemy : snapshot)
        if (EnemyDefense* e = enemy.get())
            if (!e->IsDead()) {
                StatusMarks::of(e->gameObject()).markPoisoned();
                VerifyAttackEnemy(*e);
            }
}

void PoisonTowerAtackState::VerifyAttackEnemy(EnemyDefense& enemyDefense) {
    const int id = enemyDefense.gameObject().instanceId();
    // An id without an entry gets one at 0 here and so ticks at once.
    float& countdown = ListEnemiesshootInterval[id];
    if (countdown > 0.0f)
        return;
    float interval = tower ? tower->shootInterval : 1.0f;
    // Dividing by -100 makes the added part negative: an interval of 2 at 20 percent becomes 2 -
    // 0.02 * 20 = 1.6.
    if (tower)
        for (int level : towerUpgradeLevels(tower->internalId))
            if (level >= 2)
                interval =
                    interval + (interval / -100.0f) * TowerUpgradeRules::kPoisonFasterTickPercent;
    startCountdown(countdown, interval);
    enemyDefense.TakeDamage(damageAux);
}

void PoisonTowerAtackState::OnTriggerEnter(engine::Collider2D& other) {
    engine::GameObject& o = other.gameObject();
    if (o.tag != kEnemyTag || !o.isLive())
        return;
    const int id = o.instanceId();
    if (ListEnemiesInRange.contains(id))
        return;
    EnemyDefense* e = o.get<EnemyDefense>();
    ListEnemiesInRange.emplace(id, engine::Handle<EnemyDefense>(e));
    // An enemy that comes back finds its old countdown: leaving with 0.5 seconds left and
    // returning 0.3 seconds later, it has 0.2 to go, not a fresh wait.
    if (auto [at, added] = ListEnemiesshootInterval.try_emplace(id, 0.0f); added)
        startCountdown(at->second, e ? e->shootInterval : 0.0f);
}

void PoisonTowerAtackState::OnTriggerExit(engine::Collider2D& other) {
    engine::GameObject& o = other.gameObject();
    if (o.tag != kEnemyTag)
        return;
    auto it = ListEnemiesInRange.find(o.instanceId());
    // An object that is no longer live keeps its entry here and is left to RemoveNullElements.
    if (it != ListEnemiesInRange.end() && o.isLive())
        ListEnemiesInRange.erase(it);
}
