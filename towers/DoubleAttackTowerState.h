#pragma once
// The attack of ARROW_TOWER_2: every shot is a volley of two projectiles, from
// "bulletSpawn" and "bulletSpawn2", each 50 % stronger. The volley goes at a target that
// has an Enemy whether it is alive or not (its shots vanish once it is gone).

#include "towers/AttackTowerState.h"

#include <initializer_list>

class DoubleAttackTowerState : public AttackTowerState {
public:
    void Attack() override;
};

/// A volley at the state's target (when it has an Enemy, dead or alive) from each launch
/// point of `points`, each shot 50 % stronger than its tower's single shot.
void fireVolley(AttackTowerState& state, std::initializer_list<const char*> points);
