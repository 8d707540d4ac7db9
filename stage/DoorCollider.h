#pragma once
// A trigger that switches another object on (a door opening, an arena's wall closing)
// when any collider enters it. Nothing switches it off again.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

class DoorCollider : public engine::Component {
public:
    engine::Handle<engine::GameObject> colliderIntro; ///< the object to switch on

    /// After a physics step: a collider entered the trigger.
    void OnTriggerEnter(engine::Collider2D& other) override;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("colliderIntro", &DoorCollider::colliderIntro);
    }
};
