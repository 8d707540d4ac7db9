#pragma once
// The waiting state of every tower that is not a slow or poison tower: when the first enemy
// enters the range it becomes the tower's target and the tower changes to the attack state
// of its type (Tower::attackStateFor), which it keeps for its life. A slow tower keeps this
// state and only remembers the enemy.

#include "actors/IEnemyState.h"
#include "engine/core/Handle.h"

class Enemy;
class Tower;

class PatrolTowerState : public IEnemyState {
public:
    Tower* tower = nullptr;      ///< the owner
    engine::Handle<Enemy> enemy; ///< the enemy whose arrival is being handled, or none

    /// Nothing to do while waiting.
    void Execute() override {}
    /// Keeps the owner (none when it is not a Tower).
    void Enter(Enemy& owner) override;
    void Exit() override {}
    /// A collider tagged "Enemy" while no living enemy is held: it becomes the target and
    /// the tower changes to its attack state.
    void OnTriggerEnter(engine::Collider2D& other) override;
    /// The held enemy leaving the range is forgotten.
    void OnTriggerExit(engine::Collider2D& other) override;
};
