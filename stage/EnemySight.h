#pragma once
// The eyes of a stage enemy or the boss: a trigger object (usually a child of the enemy, on
// layer "StageEnemy") whose contacts with the hero (tag "Player") set and clear the enemy's
// Target. Other colliders are ignored, and the sight's contacts never reach the enemy's
// states (contacts go to the object of the collider that was touched).

#include "actors/Enemy.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

class EnemySight : public engine::Component {
public:
    engine::Handle<Enemy> enemy; ///< the enemy whose Target is set (set in the template)

    /// After a physics step: the hero entered the sight; it becomes the enemy's Target.
    void OnTriggerEnter(engine::Collider2D& other) override;
    /// After a physics step: the hero left the sight; the enemy has no Target.
    void OnTriggerExit(engine::Collider2D& other) override;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("enemy", &EnemySight::enemy);
    }
};
