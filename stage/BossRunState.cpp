/*
 * Walks the boss through two marker contacts that count only in order: the left one sets hitLeft,
 * and a later centre one hands over to BossShootState. Enter() must run before the other handlers,
 * which use the pointer it keeps without a check.
 */
#include "stage/BossRunState.h"

#include "actors/Enemy.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "stage/BossShootState.h"

#include <memory>

namespace {
constexpr const char* kLeftTag = "leftColider";
constexpr const char* kCenterTag = "centerColider";
} // namespace

void BossRunState::Enter(Enemy& owner) {
    enemy = &owner;
}

void BossRunState::Exit() {}

void BossRunState::Execute() {
    if (enemy->Target.exists())
        enemy->Move();
}

void BossRunState::OnTriggerEnter(engine::Collider2D& other) {
    const std::string& tag = other.gameObject().tag;
    if (tag == kLeftTag) {
        enemy->ChangeDirection();
        hitLeft = true;
    } else if (tag == kCenterTag && hitLeft) {
        enemy->setAnimatorBool("walk", false);
        enemy->setAnimatorBool("jump", true);
        // The change comes last, so no member of this state is used once its successor has been
        // handed over.
        enemy->ChangeState(std::make_unique<BossShootState>());
    }
}

void BossRunState::OnTriggerExit(engine::Collider2D& /*other*/) {}
