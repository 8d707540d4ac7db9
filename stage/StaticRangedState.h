#pragma once
// A stage enemy that stands and throws: while it has a target it starts a throw every
// `throwCoolDown` seconds, the first one `throwCoolDown` seconds after the target is first
// seen; without a target the count stands still. It never turns and never moves, and it
// never leaves this state. The throw itself is the "attack" animation, which creates the
// thrown object through Character::attack(int).

#include "actors/IEnemyState.h"

class StaticRangedState : public IEnemyState {
public:
    static constexpr float kThrowCoolDown = 1.0f; ///< seconds between two throws

    float throwTimer = 0.0f;              ///< seconds since the last throw started
    float throwCoolDown = kThrowCoolDown; ///< seconds between two throws
    bool canThrow = false;                ///< a throw may start now

    /// Every frame while the enemy lives: ThrowKnife() while it has a target.
    void Execute() override;
    /// When the state becomes current: keeps the enemy.
    void Enter(Enemy& enemy) override;
    /// Nothing.
    void Exit() override;
    /// Nothing.
    void OnTriggerEnter(engine::Collider2D& other) override;
    /// Nothing.
    void OnTriggerExit(engine::Collider2D& other) override;

    /// From Execute(): counts the cooldown and starts a throw when one is due (the
    /// "attack" animation and the enemy's attack sound).
    void ThrowKnife();

private:
    Enemy* enemy = nullptr;
};
