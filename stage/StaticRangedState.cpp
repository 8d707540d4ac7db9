/*
 * Enter() keeps the enemy that Execute() reads on every later frame, so it must run first; while a
 * target exists, Execute() advances a cooldown that ends in an animation trigger and a sound.
 */
#include "stage/StaticRangedState.h"

#include "actors/Enemy.h"
#include "actors/PlayAudioPlayer.h"
#include "engine/core/Time.h"

namespace {
constexpr const char* kAttackTrigger = "attack";
}

void StaticRangedState::Enter(Enemy& owner) {
    enemy = &owner;
}

void StaticRangedState::Exit() {}

void StaticRangedState::OnTriggerEnter(engine::Collider2D& /*other*/) {}

void StaticRangedState::OnTriggerExit(engine::Collider2D& /*other*/) {}

void StaticRangedState::Execute() {
    if (enemy->Target.exists())
        ThrowKnife();
}

void StaticRangedState::ThrowKnife() {
    throwTimer += engine::Time::deltaTime();
    if (throwTimer >= throwCoolDown) {
        canThrow = true;
        // Restarts from zero and drops any overshoot: with 0.3 s frames, a 1 s cooldown fires
        // every 1.2 s.
        throwTimer = 0.0f;
    } else if (!canThrow) {
        return;
    }
    canThrow = false;
    enemy->setAnimatorTrigger(kAttackTrigger);
    if (PlayAudioPlayer* sound = enemy->MySound.get())
        PlayAudioPlayer::play(sound->attack);
}
