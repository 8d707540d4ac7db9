#pragma once
// The boss's trap walk: in its first frame it drops a trap above the hero
// (Boss1Enemy::createTrap; none without a target), and it walks on in its facing direction,
// target or not, until it meets "rightColider", where it turns and starts its run again
// (BossRunState). Other contacts change nothing.

#include "actors/IEnemyState.h"

class BossTrapState : public IEnemyState {
public:
    bool stopMove = false; ///< walking has stopped
    bool useTRap = true;   ///< the trap has still to be made

    /// Every frame while the boss lives: Move() until stopped; the trap in the first frame.
    void Execute() override;
    /// When the state becomes current: keeps the boss.
    void Enter(Enemy& enemy) override;
    /// Nothing.
    void Exit() override;
    /// "rightColider": turn around, stop, and change to a new BossRunState.
    void OnTriggerEnter(engine::Collider2D& other) override;
    /// Nothing.
    void OnTriggerExit(engine::Collider2D& other) override;

private:
    Enemy* enemy = nullptr;
};
