#pragma once
// How close the hero may come before a melee enemy fights: a child trigger of the enemy (on
// layer "StageEnemy", a little wider than its body) whose touch by the hero (tag "Player")
// counts as a contact of the enemy itself, so a patrol or a runner that meets the hero
// starts its fight (MeleeState) before its solid body shoves the hero along. Other
// colliders (edges, ladders, the hammer) are ignored here: they reach the enemy's own body.

#include "actors/Enemy.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

class MeleeReach : public engine::Component {
public:
    engine::Handle<Enemy> enemy; ///< the enemy that fights (set in the template)

    /// After a physics step: the hero came within reach; the living enemy takes it as a
    /// contact of its own (Enemy's contact rules, then its state's).
    void OnTriggerEnter(engine::Collider2D& other) override;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("enemy", &MeleeReach::enemy);
    }
};
