/*
 * Triggers the idle animation, then gives ChangeState() a ranged state whose throw cooldown is
 * already set.
 */
#include "stage/RangedEnemy.h"

#include "stage/StaticRangedState.h"

#include <memory>

namespace {
constexpr const char* kIdleTrigger = "idle";
}

void RangedEnemy::Start() {
    Enemy::Start();
    setAnimatorTrigger(kIdleTrigger);
    auto ranged = std::make_unique<StaticRangedState>();
    ranged->throwCoolDown = StaticRangedState::kThrowCoolDown;
    ChangeState(std::move(ranged));
}
