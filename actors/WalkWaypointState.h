#pragma once
// The only state of a road enemy: walks the road every frame and applies the road's
// contact rules, tried in this order, the first that applies ending the handling:
//   1. a "WayPoint" named like the waypoint walked to: take its walking direction and go on
//      to the next waypoint (or the exit after the last);
//   2. a "Finish" named like the road's exit: the enemy escapes;
//   3. the rule installed for the contact's tag: the towers install theirs for "Projectile"
//      (a shot aimed at this enemy hurts it) and "ProjectileExplode" (a fireball bursts or
//      takes the enemy into its blast), so that the actors need nothing of the towers.
// A "WayPoint" with another name falls through to 3 and does nothing. The rules act on an
// EnemyDefense owner; any other owner (a stage enemy falling back to walking) only walks,
// in its facing direction, and its contacts do nothing here.

#include "actors/IEnemyState.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}
class EnemyDefense;

class WalkWaypointState : public IEnemyState {
public:
    /// A contact rule for one tag: `other` is the object of the collider that touched (or
    /// left) one of the enemy's triggers.
    using ContactRule = std::function<void(EnemyDefense& enemy, engine::GameObject& other)>;

    /// The owner's Move(): the walking step of a road enemy.
    void Execute() override;
    /// Keeps the owner.
    void Enter(Enemy& owner) override;
    /// Nothing.
    void Exit() override;
    /// The contact rules above, for the collider's object.
    void OnTriggerEnter(engine::Collider2D& other) override;
    /// The leaving rule installed for the collider's tag, if any; nothing else.
    void OnTriggerExit(engine::Collider2D& other) override;

    /// The contact rules for `other`, the object that touched one of the owner's triggers.
    void contactEntered(engine::GameObject& other);
    /// The leaving rule for `other`.
    void contactLeft(engine::GameObject& other);

    /// Installs the rules for contacts tagged `tag` (rule 3 above): `onEnter` when such a
    /// collider touches a road enemy, `onExit` when it leaves. An empty rule removes it.
    static void setContactRule(std::string tag, ContactRule onEnter, ContactRule onExit = {});

private:
    EnemyDefense* roadEnemy() const;

    Enemy* enemy = nullptr;
};
