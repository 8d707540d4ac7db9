/*
 * Puts the body into the physics world on enable and takes it out on disable or destruction.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody2D::~Rigidbody2D() {
    // Still joined if no disable came first; quiet, so no exit handler runs mid-destruction.
    if (world_)
        world_->leave(*this, true);
}

void Rigidbody2D::OnEnable() {
    if (!world_ && Engine::exists())
        Engine::current().physics().join(*this);
}

void Rigidbody2D::OnDisable() {
    if (world_)
        world_->leave(*this, false);
}

} // namespace engine
