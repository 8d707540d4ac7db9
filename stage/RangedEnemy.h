#pragma once
// A stage enemy that stands still and throws at its target once a second
// (StaticRangedState). Its "attack" animation is expected to call attack(int), which
// creates the thrown object at knifePos; its "death" animation to call Death().

#include "actors/Enemy.h"

class RangedEnemy : public Enemy {
public:
    /// Once before the first frame: Enemy's start-up, the trigger "idle", then a new
    /// StaticRangedState.
    void Start() override;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) { Enemy::reflect(t); }
};
