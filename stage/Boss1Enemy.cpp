/*
 * Starts the boss in its run state, drops its traps and ends the stage when it dies. The states
 * drive the fight from there, with createTrap as the step that reaches back into this class. Death
 * records the win before it removes the boss and changes scene.
 */
#include "stage/Boss1Enemy.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/settings/Settings.h"
#include "stage/BossRunState.h"
#include "stage/EnemyAnimation.h"
#include "stage/RunEnemy.h"

#include <memory>
#include <spdlog/spdlog.h>

namespace {
constexpr const char* kWalkTrigger = "walk";
}

void Boss1Enemy::Start() {
    Enemy::Start();
    EnemyAnimation::setTriggerIfAny(*this, kWalkTrigger);
    ChangeState(std::make_unique<BossRunState>());
}

engine::Routine Boss1Enemy::TakeDamage() {
    return RunEnemy::hitWithoutDeathGuard(*this);
}

void Boss1Enemy::Death() {
    engine::Engine& game = engine::Engine::current();
    game.settings().setInt(kFinishedKey, 1);
    // A failed write is only logged; the closing scene still loads.
    if (!game.settings().flush())
        spdlog::error("{}: the stage's finished mark \"{}\" could not be written to the "
                      "stored settings; the main menu will not show it until it is",
                      describe(), kFinishedKey);
    // Destroyed first: a scene change asked for between frames happens at once and takes
    // the boss with it.
    gameObject().destroy();
    // Uses only the engine reference and a static constant, so nothing here reads the boss after
    // its destruction was asked for.
    game.loadScene(kEndScene);
}

void Boss1Enemy::createTrap() {
    const engine::GameObject* target = Target.get();
    if (!target)
        return;
    if (trap.empty()) {
        spdlog::error("{}: no trap to drop; set the field \"trap\" of the boss's template to "
                      "the trap's template path",
                      describe());
        return;
    }
    // A copy, so raising it leaves the target in place: a hero at y 2 gets a trap at y 3.
    engine::Vec3 at = target->transform.position();
    at.y += kTrapHeight;
    engine::GameObject* made = nullptr;
    try {
        made = scene().instantiate(trap, at);
    } catch (const std::exception& e) {
        // A template that fails to load costs this one trap; the exception does not reach the
        // calling state.
        spdlog::error("{}: the trap \"{}\" cannot be made: {}", describe(), trap.path(), e.what());
        return;
    }
    if (!made)
        return;
    made->transform.setRotation(kTrapRotation);
    instance = engine::Handle<engine::GameObject>(made);
    made->destroy(kTrapLifeSeconds);
}
