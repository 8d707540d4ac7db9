#pragma once
// An actor driven by one exchangeable state (IEnemyState): the state runs every frame while
// the enemy is alive, and receives the enemy's trigger contacts. It also has a target,
// melee and throwing ranges and the movement operations its states use.
//
// States change only through ChangeState: Exit on the old state, then the new state becomes
// current, then its Enter runs (so Enter may change the state again). A replaced state is
// kept alive until the call that was running it (Enter, Execute, a contact) has returned,
// so a state may replace itself from inside any of its own operations.

#include "actors/Character.h"
#include "actors/IEnemyState.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider2D.h"

#include <memory>
#include <vector>

class Enemy : public Character {
public:
    // ---- Set in the template -----------------------------------------------------------
    float atackRange = 1.0f;    ///< melee reach, world units
    float shootRange = 5.0f;    ///< throwing reach, world units
    float shootInterval = 1.0f; ///< seconds between two attacks
    bool isBoss = false;        ///< the boss variant; a boss road enemy walks "BossRoad"

    // ---- Run time ----------------------------------------------------------------------
    /// What the enemy aims at or chases; may be empty.
    engine::Handle<engine::GameObject> Target;
    /// The death animation has been started; set once, never cleared.
    bool execDeath = false;
    /// The enemy's own box collider, taken at start-up; may be empty. Road enemies switch
    /// it off when they die.
    engine::Handle<engine::BoxCollider2D> boxCollider;

    Enemy();
    ~Enemy() override;

    /// The state that drives the enemy; one exists from start-up on.
    IEnemyState* CurrentState() const { return currentState_.get(); }
    /// Exit the current state (if any), make `newState` current, then Enter it.
    void ChangeState(std::unique_ptr<IEnemyState> newState);

    // ---- Character -----------------------------------------------------------------------
    /// Dead when `health` is 0 or below.
    bool IsDead() const override;
    /// Character's start-up, then the box collider, then a PatrolState. Subclasses replace
    /// the state at the end of their own start-up.
    void Start() override;
    using Character::TakeDamage;
    /// One hit: 1 point of health off; a killing hit starts the "death" animation once, any
    /// other hit plays the damage sound, the "damage" animation and a short red flash.
    engine::Routine TakeDamage() override;
    /// Destroys the enemy's object.
    void Death() override;
    /// Character's damage and healing rules, then the current state's contact rules.
    void OnTriggerEnter(engine::Collider2D& other) override;
    /// The current state's contact rules.
    void OnTriggerExit(engine::Collider2D& other) override;

    /// Every frame: runs the current state while alive and not taking damage.
    void Update() override;

    // ---- Targeting and movement ------------------------------------------------------------
    /// There is a target within `atackRange` (distance in x and y).
    bool InMeleeRange() const;
    /// Turns to face the target when it is on the other side (equal x changes nothing).
    void LookAtTarget();
    /// (1, 0) when facing right, else (-1, 0).
    engine::Vec2 GetDirection() const;
    /// Walks in the facing direction at `movementSpeed`, with the animation boolean "walk"
    /// on. Nothing while attacking.
    virtual void Move();
    /// Walks straight towards the target, never past it, with "walk" on. Nothing while
    /// attacking or without a target.
    void MoveTarget();
    /// Moves up or down at `movementSpeed`. Nothing while attacking.
    void MoveUp();
    void MoveDown();
    /// Clears the target and goes back to patrolling.
    void RemoveTarget();
    /// Every float, boolean and integer animation parameter back to its default; triggers
    /// are left alone.
    void ResetParameters();

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        Character::reflect(t);
        t.field("atackRange", &Enemy::atackRange)
            .field("shootRange", &Enemy::shootRange)
            .field("shootInterval", &Enemy::shootInterval)
            .field("isBoss", &Enemy::isBoss);
        t.method("Death", &Enemy::Death);
    }

private:
    /// Keeps replaced states alive while any state operation is running.
    class StateCall;

    std::unique_ptr<IEnemyState> currentState_;
    std::vector<std::unique_ptr<IEnemyState>> retired_;
    int stateCallDepth_ = 0;
};
