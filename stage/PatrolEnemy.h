#pragma once
// A stage enemy that walks back and forth (PatrolState: turning every patrolDuration
// seconds and at "Edge" markers) and fights in melee when any other trigger touches it
// (MeleeState, installed as the patrol's fight state by registerStageTypes()).
//
// Its frames, contacts and damage are Enemy's; the "death" animation is expected to call
// Death() (Enemy's: the object goes) when it ends.

#include "actors/Enemy.h"

class PatrolEnemy : public Enemy {
public:
    static constexpr float kPatrolDuration = 2.0f; ///< seconds walked before turning around

    /// Once before the first frame: Enemy's start-up, then a new PatrolState.
    void Start() override;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) { Enemy::reflect(t); }
};
