/*
 * Starts the enemy on patrol, with the duration set before ChangeState() takes ownership.
 */
#include "stage/PatrolEnemy.h"

#include "actors/PatrolState.h"

#include <memory>

void PatrolEnemy::Start() {
    Enemy::Start();
    auto patrol = std::make_unique<PatrolState>();
    patrol->patrolDuration = kPatrolDuration;
    ChangeState(std::move(patrol));
}
