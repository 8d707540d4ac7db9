#pragma once
// The poison tower's aura: every living enemy inside the range loses `damageAux` health
// once per tower interval, each on its own countdown (the first tick after the enemy's own
// `shootInterval`). From upgrade level 2 a tick does 10 % more and comes every 80 % of the
// interval. A countdown is kept for every enemy that ever entered, and runs on while it is
// away. Every living enemy inside shows poison bubbles (StatusMarks) while it stays.
//
// Only the countdowns still above zero are counted down each frame: one that has run out
// stays run out until the enemy's next tick restarts it, so a tower that has seen thousands
// of enemies walks only the few hundred whose next tick is still to come.

#include "actors/EnemyDefense.h"
#include "actors/IEnemyState.h"
#include "engine/core/Handle.h"
#include "towers/AuraRange.h"

#include <map>
#include <vector>

class Tower;

class PoisonTowerAtackState : public IEnemyState {
public:
    AuraEnemies ListEnemiesInRange;                ///< "Enemy" objects inside
    std::map<int, float> ListEnemiesshootInterval; ///< seconds to each enemy's next tick
    ::Tower* tower = nullptr;
    float damage = 1.0f;    ///< base damage per tick
    float damageAux = 1.0f; ///< damage per tick in force, fixed on entering

    ::Tower* Tower() const { return tower; }
    void setTower(::Tower* t) { tower = t; }

    std::vector<int> RemoveNullElements();
    /// The tick of one enemy when its countdown has run out: countdown restarted from the
    /// tower's interval, damageAux taken.
    void VerifyAttackEnemy(EnemyDefense& enemyDefense);

    void Execute() override;
    void Enter(Enemy& owner) override;
    void Exit() override {}
    void OnTriggerEnter(engine::Collider2D& other) override;
    void OnTriggerExit(engine::Collider2D& other) override;

    PoisonTowerAtackState() = default;
    /// A copy counts down its own countdowns.
    PoisonTowerAtackState(const PoisonTowerAtackState& other);
    PoisonTowerAtackState& operator=(const PoisonTowerAtackState& other);

private:
    /// The countdowns in ListEnemiesshootInterval still above zero (map nodes stay put, so
    /// their values are pointed at). An entry is here exactly while its countdown runs.
    std::vector<float*> running_;

    /// Sets a countdown and counts it down from now on if it has time left.
    void startCountdown(float& countdown, float seconds);
    void findRunning();
};
