/*
 * Starts the enemy in its chasing state and handles hits in a static coroutine that takes any
 * Enemy, so other enemy types can share it.
 */
#include "stage/RunEnemy.h"

#include "actors/PlayAudioPlayer.h"
#include "stage/RunState.h"

#include <memory>

namespace {
constexpr float kHitPoints = 1.0f; ///< what one touch of a damage source takes
constexpr const char* kIdleTrigger = "idle";
constexpr const char* kDeathTrigger = "death";
constexpr const char* kDamageTrigger = "damage";
} // namespace

void RunEnemy::Start() {
    Enemy::Start();
    setAnimatorTrigger(kIdleTrigger);
    ChangeState(std::make_unique<RunState>());
}

engine::Routine RunEnemy::TakeDamage() {
    return hitWithoutDeathGuard(*this);
}

engine::Routine RunEnemy::hitWithoutDeathGuard(Enemy& actor) {
    actor.health -= kHitPoints;
    // Health has already dropped here, so the killing hit itself takes the death branch. Nothing
    // uses actor after the wait.
    if (actor.IsDead()) {
        actor.setAnimatorTrigger(kDeathTrigger);
        co_await engine::NextFrame{};
        co_return;
    }
    if (PlayAudioPlayer* sound = actor.MySound.get())
        PlayAudioPlayer::play(sound->damage);
    actor.setAnimatorTrigger(kDamageTrigger);
    actor.flashDamage();
}
