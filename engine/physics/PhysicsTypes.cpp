/*
 * Enters the physics components in the shared type registry, each under a string name, then notes
 * the contact hooks of the same classes.
 */
#include "engine/core/EngineTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

void registerPhysicsTypes() {
    auto& r = TypeRegistry::instance();
    // The name is a plain string, so renaming the C++ class leaves it unchanged.
    r.add<BoxCollider2D>("BoxCollider2D");
    r.add<CircleCollider2D>("CircleCollider2D");
    r.add<Rigidbody2D>("Rigidbody2D");
    // Contacts reach only components whose class handles them.
    Component::noteContactHooks<BoxCollider2D>();
    Component::noteContactHooks<CircleCollider2D>();
    Component::noteContactHooks<Rigidbody2D>();
}

} // namespace engine
