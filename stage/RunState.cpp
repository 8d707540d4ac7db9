/*
 * Chases the target each frame and turns a trigger contact into a melee fight, even when there is
 * no target to chase.
 */
#include "stage/RunState.h"

#include "actors/Enemy.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "stage/MeleeState.h"

#include <memory>

namespace {
constexpr const char* kEdgeTag = "Edge";
}

void RunState::Enter(Enemy& owner) {
    enemy = &owner;
}

void RunState::Exit() {}

void RunState::Execute() {
    if (!enemy->Target.exists())
        return;
    enemy->LookAtTarget();
    enemy->MoveTarget();
}

void RunState::OnTriggerEnter(engine::Collider2D& other) {
    // The turn comes before ChangeState(), so the fight begins with the enemy already turned.
    if (other.gameObject().tag == kEdgeTag)
        enemy->ChangeDirection();
    enemy->ChangeState(std::make_unique<MeleeState>());
}

void RunState::OnTriggerExit(engine::Collider2D& /*other*/) {}
