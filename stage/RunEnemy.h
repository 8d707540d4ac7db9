#pragma once
// A stage enemy that stands until it sees the hero, then runs at it (RunState) and fights in
// melee at the first trigger contact (MeleeState).
//
// Its damage differs from Enemy's in one thing: every hit on the dead enemy sets the
// "death" trigger again (no once-only guard). The "death" animation is expected to call
// Death() when it ends.

#include "actors/Enemy.h"

class RunEnemy : public Enemy {
public:
    /// Once before the first frame: Enemy's start-up, the trigger "idle", then a new
    /// RunState.
    void Start() override;
    using Enemy::TakeDamage;
    /// Started by each touch of a damage source: 1 point off; a dead enemy sets "death"
    /// (on every hit) and waits a frame; a living one plays its damage sound and "damage".
    engine::Routine TakeDamage() override;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) { Enemy::reflect(t); }

    /// The damage routine shared with the boss: `actor` loses one point, then "death" on
    /// every hit while dead (and a frame's wait), else the damage sound, "damage" and the
    /// red flash.
    static engine::Routine hitWithoutDeathGuard(Enemy& actor);
};
