/*
 * Runs one enemy's close fight from Execute(): a target within melee range leads to Attack(),
 * otherwise the object's tag picks the next state. Enter() has to come first, because Execute()
 * and its helpers use the stored enemy pointer unchecked.
 */
#include "stage/MeleeState.h"

#include "actors/Enemy.h"
#include "actors/WalkWaypointState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "stage/EnemyAnimation.h"
#include "stage/RunState.h"

#include <memory>

namespace {
constexpr const char* kWalkerTag = "inimigo";       ///< walks on after a fight
constexpr const char* kFlyerTag = "inimigo_voador"; ///< chases again after a fight
constexpr const char* kWalkTrigger = "walk";
constexpr const char* kAttackTrigger = "attack";
} // namespace

void MeleeState::Enter(Enemy& owner) {
    enemy = &owner;
}

void MeleeState::Exit() {}

void MeleeState::OnTriggerEnter(engine::Collider2D& /*other*/) {}

void MeleeState::OnTriggerExit(engine::Collider2D& /*other*/) {}

void MeleeState::setBoxCollider(bool on) {
    if (engine::BoxCollider2D* box = enemy->boxCollider.get())
        box->setEnabled(on);
}

void MeleeState::Execute() {
    if (enemy->Target.exists() && enemy->InMeleeRange()) {
        Attack();
        return;
    }
    const std::string& tag = enemy->gameObject().tag;
    // An attack in the previous frame may have left the box collider off, so it is turned on
    // before the change of state.
    if (tag == kWalkerTag) {
        setBoxCollider(true);
        enemy->ChangeState(std::make_unique<WalkWaypointState>());
    } else if (tag == kFlyerTag) {
        setBoxCollider(true);
        enemy->ChangeState(std::make_unique<RunState>());
    }
}

void MeleeState::Attack() {
    attackTimer += engine::Time::deltaTime();
    // canAttack starts true, so the first call attacks without resetting the timer: with frames of
    // 0.02 s it holds 0.02 then, and the second attack comes when it reaches 3.0.
    if (attackTimer >= attackCooldown) {
        canAttack = true;
        attackTimer = 0.0f;
    } else if (!canAttack) {
        // Undoes the switch-off made by the frame that attacked.
        setBoxCollider(true);
        return;
    }
    canAttack = false;
    enemy->LookAtTarget();
    EnemyAnimation::resetTriggerIfAny(*enemy, kWalkTrigger);
    enemy->setAnimatorTrigger(kAttackTrigger);
    setBoxCollider(false);
}
