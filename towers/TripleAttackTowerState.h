#pragma once
// The attack of CANNON_TOWER_3 and ARROW_TOWER_3: every shot is a volley of three
// projectiles, from "bulletSpawn", "bulletSpawn2" and "bulletSpawn3", each 50 % stronger,
// at a target that has an Enemy whether it is alive or not.

#include "towers/AttackTowerState.h"

class TripleAttackTowerState : public AttackTowerState {
public:
    void Attack() override;
};
