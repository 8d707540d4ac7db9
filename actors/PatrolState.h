#pragma once
// The neutral first state of every Enemy: walking in the facing direction and turning
// around every `patrolDuration` seconds and at triggers tagged "Edge". Road enemies and
// towers replace it at the end of their own start-up, before it ever runs; the stage's
// patrolling enemies keep it.
//
// Any other contact starts a fight: the enemy changes to the state made by the fight-state
// maker, which the side-scrolling stage installs (its melee state); without one installed
// the contact changes nothing.

#include "actors/IEnemyState.h"

#include <functional>
#include <memory>

class PatrolState : public IEnemyState {
public:
    /// Makes the state that a patrolling enemy changes to when something touches it.
    using FightStateMaker = std::function<std::unique_ptr<IEnemyState>()>;

    float patrolTimer = 0.0f;    ///< seconds walked in the current direction
    float patrolDuration = 2.0f; ///< seconds after which the enemy turns around

    /// Patrol(), then the enemy's Move().
    void Execute() override;
    /// Keeps the enemy; nothing else.
    void Enter(Enemy& enemy) override;
    /// Nothing.
    void Exit() override;
    /// "Edge" turns the enemy around; any other contact starts a fight (see above).
    void OnTriggerEnter(engine::Collider2D& other) override;
    /// Nothing.
    void OnTriggerExit(engine::Collider2D& other) override;

    /// Counts the frame's time; at `patrolDuration` turns the enemy and starts again.
    void Patrol();

    /// Installs (or, with an empty maker, removes) the fight state of every PatrolState.
    static void setFightState(FightStateMaker maker);

protected:
    Enemy* enemy = nullptr;

private:
    static FightStateMaker& fightState();
};
