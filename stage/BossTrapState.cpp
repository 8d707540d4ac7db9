/*
 * Closes the boss's cycle of states: it walks, asks for one trap, and at the right marker returns
 * to a new BossRunState. The useTRap flag belongs to the state object, so each new trap walk makes
 * its own request.
 */
#include "stage/BossTrapState.h"

#include "actors/Enemy.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "stage/Boss1Enemy.h"
#include "stage/BossRunState.h"

#include <memory>
#include <spdlog/spdlog.h>

namespace {
constexpr const char* kRightTag = "rightColider";
}

void BossTrapState::Enter(Enemy& owner) {
    enemy = &owner;
}

void BossTrapState::Exit() {}

void BossTrapState::Execute() {
    if (!stopMove)
        enemy->Move();
    if (useTRap) {
        // Cleared before the cast, so the error too is logged once per state and not every frame.
        useTRap = false;
        if (auto* boss = dynamic_cast<Boss1Enemy*>(enemy))
            boss->createTrap();
        else
            spdlog::error("{}: the boss's trap state runs on an enemy that is no Boss1Enemy, "
                          "so no trap is made; give the object a Boss1Enemy",
                          enemy->describe());
    }
}

void BossTrapState::OnTriggerEnter(engine::Collider2D& other) {
    if (other.gameObject().tag != kRightTag)
        return;
    // BossRunState does not turn the boss on entry, so the turn has to be made here.
    enemy->ChangeDirection();
    stopMove = true;
    enemy->ChangeState(std::make_unique<BossRunState>());
}

void BossTrapState::OnTriggerExit(engine::Collider2D& /*other*/) {}
