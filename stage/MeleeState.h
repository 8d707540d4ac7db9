#pragma once
// A stage enemy's fight at close range: while its target stays within reach it attacks at
// once and then every `attackCooldown` seconds. The attack itself is the "attack" animation,
// which brings a hurting collider of the enemy into contact with the hero; the enemy's own
// box collider is off for the one frame in which an attack starts.
//
// Without a target in reach the enemy leaves the fight by its own tag: "inimigo" walks on in
// its facing direction (WalkWaypointState, whose road rules do nothing for a stage enemy),
// "inimigo_voador" goes back to chasing (RunState); any other enemy stays and waits.
//
// The patrolling enemies reach this state through PatrolState's fight state, which
// registerStageTypes() installs.

#include "actors/IEnemyState.h"

class MeleeState : public IEnemyState {
public:
    static constexpr float kAttackCooldown = 3.0f; ///< seconds between two attacks

    float attackTimer = 0.0f;               ///< seconds since the last attack started
    float attackCooldown = kAttackCooldown; ///< seconds between two attacks
    bool canAttack = true;                  ///< an attack may start now

    /// Every frame while the enemy lives: Attack() with a target in reach, else leave the
    /// fight as described above.
    void Execute() override;
    /// When the state becomes current: keeps the enemy.
    void Enter(Enemy& enemy) override;
    /// Nothing.
    void Exit() override;
    /// Nothing: contacts do not change a fight.
    void OnTriggerEnter(engine::Collider2D& other) override;
    /// Nothing.
    void OnTriggerExit(engine::Collider2D& other) override;

    /// From Execute(): counts the cooldown and starts an attack when one is due.
    void Attack();

private:
    void setBoxCollider(bool on);

    Enemy* enemy = nullptr;
};
