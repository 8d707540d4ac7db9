#include "actors/PhysicsBridge.h"

#include "engine/core/GameObject.h"

#if __has_include("engine/physics/Collider2D.h")
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"

engine::GameObject& contactObject(engine::Collider2D& other) {
    return other.gameObject();
}

engine::Component* findBoxCollider(engine::GameObject& object) {
    return object.get<engine::BoxCollider2D>();
}

#else
// This tree does not have the colliders yet: no Collider2D can exist, so no contact can
// arrive and no object carries a box collider. (Collider2D derives from Component alone,
// so the cast below names the same object once it exists.)

engine::GameObject& contactObject(engine::Collider2D& other) {
    return reinterpret_cast<engine::Component&>(other).gameObject();
}

engine::Component* findBoxCollider(engine::GameObject& /*object*/) {
    return nullptr;
}

#endif
