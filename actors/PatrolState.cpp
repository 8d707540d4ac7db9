/*
 * Walks an enemy to and fro: Execute advances the turn timer before moving, so a turn that falls
 * due applies to the same frame's step, while trigger contacts turn the enemy or hand it to the
 * installed fight state.
 */
#include "actors/PatrolState.h"

#include "actors/Enemy.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"

namespace {
constexpr const char* kEdgeTag = "Edge";
}

void PatrolState::Execute() {
    Patrol();
    enemy->Move();
}

void PatrolState::Enter(Enemy& owner) {
    enemy = &owner;
}

void PatrolState::Exit() {}

void PatrolState::OnTriggerEnter(engine::Collider2D& other) {
    if (other.gameObject().tag == kEdgeTag) {
        enemy->ChangeDirection();
        return;
    }
    // ChangeState drops this state, so no member may be used after it.
    if (const FightStateMaker& make = fightState())
        enemy->ChangeState(make());
}

void PatrolState::OnTriggerExit(engine::Collider2D& /*other*/) {}

void PatrolState::Patrol() {
    patrolTimer += engine::Time::deltaTime();
    if (patrolTimer >= patrolDuration) {
        enemy->ChangeDirection();
        patrolTimer = 0.0f;
    }
}

void PatrolState::setFightState(FightStateMaker maker) {
    fightState() = std::move(maker);
}

PatrolState::FightStateMaker& PatrolState::fightState() {
    static FightStateMaker maker;
    return maker;
}
