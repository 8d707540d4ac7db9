#pragma once
// The exchangeable behaviour of an Enemy. An enemy runs exactly one state at a time and
// changes it only through Enemy::ChangeState, which calls Exit on the old state and then
// Enter on the new one. A state belongs to the one enemy that runs it and is dropped when
// it is replaced or the enemy goes.

namespace engine {
class Collider2D;
}

class Enemy;

class IEnemyState {
public:
    virtual ~IEnemyState() = default;

    /// Once per frame, from the owner's Update, while the owner is alive and not taking
    /// damage.
    virtual void Execute() = 0;
    /// When the state becomes current (it already is while this runs); keeps `enemy`, the
    /// owner. May change the owner's state again.
    virtual void Enter(Enemy& enemy) = 0;
    /// When another state replaces this one, before the new state's Enter.
    virtual void Exit() = 0;
    /// When another collider enters one of the owner's trigger colliders (after the
    /// owner's own damage and healing rules), also while the owner is dead.
    virtual void OnTriggerEnter(engine::Collider2D& other) = 0;
    /// When another collider leaves one of the owner's trigger colliders.
    virtual void OnTriggerExit(engine::Collider2D& other) = 0;
};
