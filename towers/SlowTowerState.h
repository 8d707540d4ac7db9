#pragma once
// The slow tower's aura: every road enemy inside the range walks at 80 %, 70 % or 60 % of
// its unslowed speed (upgrade level 0, 1 or 2; any other level, or no record, slows
// nothing), written anew every frame from `initialMovementSpeed` so slowing never
// compounds; an enemy leaving gets its full speed back. Every enemy it slows shows frost
// marks (StatusMarks) while it is slowed. The picture shows "BACK_RIGHT" while anything is
// in range, "IDLE" otherwise.

#include "actors/EnemyDefense.h"
#include "actors/IEnemyState.h"
#include "engine/core/Handle.h"
#include "towers/AuraRange.h"

#include <map>
#include <vector>

class Tower;

class SlowTowerState : public IEnemyState {
public:
    /// Objects inside the range by instance id; the value is empty for one without
    /// EnemyDefense (it goes at the next RemoveNullElements).
    AuraEnemies ListEnemiesInRange;
    ::Tower* tower = nullptr;

    ::Tower* Tower() const { return tower; }
    void setTower(::Tower* t) { tower = t; }

    /// initialMovementSpeed lowered by `percentReduction` percent; 0 without an enemy.
    static float GetMovementSpeed(const EnemyDefense* enemy, int percentReduction);
    /// The reduction of an upgrade level in percent, or -1 for a level that slows nothing.
    static int reductionForLevel(int level);
    /// Drops every entry whose enemy no longer exists (or never did); returns their keys.
    std::vector<int> RemoveNullElements();

    void Execute() override;
    void Enter(Enemy& owner) override;
    void Exit() override {}
    void OnTriggerEnter(engine::Collider2D& other) override;
    void OnTriggerExit(engine::Collider2D& other) override;
};
