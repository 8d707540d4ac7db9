#pragma once
// A healing pickup (its object tagged "heart", with an AudioSource holding its sound). The
// life is added by the actor that touches it (Character's contact rule); the heart only
// sounds when a collider enters its trigger and goes in the first frame after any contact
// with it ends, whatever touched it (the hero, an enemy, a bullet).

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class Heart : public engine::Component {
public:
    bool hit = false; ///< a collider has left the heart's trigger

    /// After a physics step: a collider entered the trigger; plays the heart's sound.
    void OnTriggerEnter(engine::Collider2D& other) override;
    /// After a physics step: a collider left the trigger.
    void OnTriggerExit(engine::Collider2D& other) override;
    /// Every frame: a heart that was left goes.
    void Update() override;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("hit", &Heart::hit);
    }
};
