#pragma once
// The stage's boss. It fights in an arena marked by four triggers, told apart by their tags:
// "leftColider" (left end), "rightColider" (right end), "centerColider" (middle, at walking
// height) and "centerTopColider" (middle, above its head). Three states repeat, changing only
// at these markers:
//   BossRunState   — walks to the left end, turns, walks back to the middle;
//   BossShootState — rises to the upper marker, fires a fan of seven shots, hangs a second,
//                    sinks back to the middle;
//   BossTrapState  — drops a trap above the hero (createTrap), walks to the right end, turns
//                    and starts again with the run state.
// It starts facing the left end. Its sight (EnemySight) sets its Target; without one it
// stands in the run state and makes no trap.
//
// Animator contract: triggers "attack", "damage", "death" (and "walk" when the controller
// has one under that name), booleans "walk" and "jump". The death animation calls Death()
// when it ends, which marks the stage as finished and loads the closing scene.

#include "actors/Enemy.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"

class Boss1Enemy : public Enemy {
public:
    static constexpr float kTrapHeight = 1.0f;      ///< a trap hangs this far above the hero
    static constexpr float kTrapRotation = 270.0f;  ///< degrees; a trap points down
    static constexpr float kTrapLifeSeconds = 3.0f; ///< scaled seconds a trap lasts
    static constexpr const char* kEndScene = "end"; ///< the scene the boss's death loads
    /// Stored setting written once the boss is beaten (int 1); the main menu's signpost
    /// wears its medal from then on.
    static constexpr const char* kFinishedKey = "stageFinished";

    engine::TemplateRef trap;                    ///< the trap's template (with a BossTrap)
    engine::Handle<engine::GameObject> instance; ///< the trap made last

    /// Once before the first frame: Enemy's start-up, the trigger "walk" (when the
    /// controller has one), then a new BossRunState.
    void Start() override;
    using Enemy::TakeDamage;
    /// Started by each touch of a damage source: as RunEnemy's, "death" again on every hit
    /// while dead.
    engine::Routine TakeDamage() override;
    /// Called by the death animation when it ends: stores "stageFinished" = 1 (flushed),
    /// loads the scene "end" and destroys the boss.
    void Death() override;
    /// From BossTrapState's first frame: with a target, one trap at the target raised by
    /// kTrapHeight, turned kTrapRotation degrees, gone kTrapLifeSeconds later. Without a
    /// target nothing.
    void createTrap();

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        Enemy::reflect(t);
        t.field("trap", &Boss1Enemy::trap);
        t.method("Death", &Boss1Enemy::Death);
        t.method("createTrap", &Boss1Enemy::createTrap);
    }
};
