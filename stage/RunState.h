#pragma once
// A stage enemy that chases its target: it stands until it has one, then keeps facing it and
// moves straight at it (height included, so a flying enemy dives) until any trigger contact
// starts a fight (MeleeState). An "Edge" contact turns it around first.

#include "actors/IEnemyState.h"

class RunState : public IEnemyState {
public:
    /// Every frame while the enemy lives: with a target, LookAtTarget() then MoveTarget().
    void Execute() override;
    /// When the state becomes current: keeps the enemy.
    void Enter(Enemy& enemy) override;
    /// Nothing.
    void Exit() override;
    /// Every contact: turns at "Edge", then changes to a new MeleeState.
    void OnTriggerEnter(engine::Collider2D& other) override;
    /// Nothing.
    void OnTriggerExit(engine::Collider2D& other) override;

private:
    Enemy* enemy = nullptr;
};
