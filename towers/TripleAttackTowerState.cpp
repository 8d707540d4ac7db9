/*
 * Fires one volley from three named spawn points per attack.
 */
#include "towers/TripleAttackTowerState.h"

#include "towers/DoubleAttackTowerState.h"

void TripleAttackTowerState::Attack() {
    fireVolley(*this, {"bulletSpawn", "bulletSpawn2", "bulletSpawn3"});
}
