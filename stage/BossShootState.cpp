/*
 * Moves the boss up, lets it fire and brings it down again, steered by flags that both the
 * contacts and the frame loop write. The top contact sets stopMove and haveShooted; Execute() then
 * runs shootTimer and raises downMove when the pause is over. The centre contact passes the enemy
 * on to BossTrapState.
 */
#include "stage/BossShootState.h"

#include "actors/Enemy.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "stage/BossTrapState.h"

#include <memory>

namespace {
constexpr const char* kCenterTag = "centerColider";
constexpr const char* kCenterTopTag = "centerTopColider";
constexpr const char* kAttackTrigger = "attack";
} // namespace

void BossShootState::Enter(Enemy& owner) {
    enemy = &owner;
}

void BossShootState::Exit() {}

void BossShootState::Execute() {
    if (!stopMove)
        enemy->MoveUp();
    if (downMove)
        enemy->MoveDown();
    // This follows the downMove test, so sinking starts one frame after the pause ends: with
    // frames of 0.25 s and a pause of 1 s, the fourth frame sets the flag and the fifth calls
    // MoveDown().
    if (haveShooted) {
        shootTimer += engine::Time::deltaTime();
        if (shootTimer >= shootDuration)
            downMove = true;
    }
}

void BossShootState::OnTriggerEnter(engine::Collider2D& other) {
    const std::string& tag = other.gameObject().tag;
    if (tag == kCenterTopTag) {
        stopMove = true;
        enemy->setAnimatorTrigger(kAttackTrigger);
        for (float angle : kFanAngles)
            enemy->Shoot(angle);
        haveShooted = true;
    } else if (tag == kCenterTag) {
        downMove = false;
        enemy->setAnimatorBool("walk", true);
        enemy->setAnimatorBool("jump", false);
        enemy->ChangeState(std::make_unique<BossTrapState>());
    }
}

void BossShootState::OnTriggerExit(engine::Collider2D& /*other*/) {}
