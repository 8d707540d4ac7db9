/*
 * Slows the enemies in a range for as long as they stay there. Trigger events keep the list, and
 * Execute writes the lowered speed into each listed enemy every frame, renews its mark and
 * switches the tower's picture. The enemy's initialMovementSpeed is read and never written here,
 * which is what lets leaving restore the full speed.
 */
#include "towers/SlowTowerState.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "towers/AuraRange.h"
#include "towers/StatusMarks.h"
#include "towers/Tower.h"
#include "towers/TowerAnimationPosition.h"
#include "towers/TowerUpgrades.h"

#include <spdlog/spdlog.h>

namespace {
constexpr const char* kEnemyTag = "Enemy";
}

float SlowTowerState::GetMovementSpeed(const EnemyDefense* enemy, int percentReduction) {
    if (!enemy)
        return 0.0f;
    const float initial = enemy->initialMovementSpeed;
    // The divisor -100 turns the percentage into a deduction: a speed of 2 at 30 percent gives 2 -
    // 0.02 * 30 = 1.4.
    return initial + (initial / -100.0f) * static_cast<float>(percentReduction);
}

int SlowTowerState::reductionForLevel(int level) {
    switch (level) {
    case 0:
        return 20;
    case 1:
        return 30;
    case 2:
        return 40;
    // A negative value, which Execute tests for before it touches any speed or mark.
    default:
        return -1;
    }
}

std::vector<int> SlowTowerState::RemoveNullElements() {
    return removeGoneEnemies(ListEnemiesInRange);
}

void SlowTowerState::Enter(Enemy& owner) {
    tower = dynamic_cast<::Tower*>(&owner);
}

void SlowTowerState::Execute() {
    const std::vector<engine::Handle<EnemyDefense>> snapshot = snapshotOf(ListEnemiesInRange);
    RemoveNullElements();
    if (!tower)
        return;
    const char* active = towerAnimationPositionName(TowerAnimationPosition::BACK_RIGHT);
    const char* idle = towerAnimationPositionName(TowerAnimationPosition::IDLE);
    // A tower without an upgrade record gives no level to loop over, so neither its picture nor
    // any speed changes.
    for (int level : towerUpgradeLevels(tower->internalId)) {
        if (!snapshot.empty()) {
            if (tower->animator.exists()) {
                tower->setAnimatorBool(active, true);
                tower->setAnimatorBool(idle, false);
            }
            const int p = reductionForLevel(level);
            if (p < 0)
                continue; // this level slows nothing
            for (const auto& enemy : snapshot)
                if (EnemyDefense* e = enemy.get()) {
                    // Where two slow towers reach the same enemy, their reductions do not add up:
                    // the one that runs later in the frame sets the speed.
                    e->movementSpeed = GetMovementSpeed(e, p);
                    StatusMarks::of(e->gameObject()).markSlowed();
                }
        } else if (tower->animator.exists()) {
            tower->setAnimatorBool(active, false);
            tower->setAnimatorBool(idle, true);
        }
    }
}

void SlowTowerState::OnTriggerEnter(engine::Collider2D& other) {
    engine::GameObject& o = other.gameObject();
    // The tag is not asked for here: any live object gets an entry, and the tag only decides
    // whether a lacking EnemyDefense is reported.
    if (!o.isLive())
        return;
    const int id = o.instanceId();
    if (ListEnemiesInRange.contains(id))
        return;
    EnemyDefense* e = o.get<EnemyDefense>();
    if (!e && o.tag == kEnemyTag)
        spdlog::error("SlowTowerState: '{}' is tagged \"{}\" but has no EnemyDefense, so the slow "
                      "tower cannot slow it: give its template an EnemyDefense (road enemies) "
                      "or another tag",
                      o.path(), kEnemyTag);
    ListEnemiesInRange.emplace(id, engine::Handle<EnemyDefense>(e));
}

void SlowTowerState::OnTriggerExit(engine::Collider2D& other) {
    engine::GameObject& o = other.gameObject();
    if (o.tag != kEnemyTag)
        return;
    // No entry is no fault: an enemy whose arrival the range ignored (it was going already)
    // or that was pruned as gone, and an object without EnemyDefense, reported on entering.
    auto it = ListEnemiesInRange.find(o.instanceId());
    if (it == ListEnemiesInRange.end())
        return;
    // Full speed returns at once; another slow tower that still holds the enemy lowers it again at
    // its next Execute.
    if (EnemyDefense* e = it->second.get())
        e->movementSpeed = e->initialMovementSpeed;
    ListEnemiesInRange.erase(it);
}
