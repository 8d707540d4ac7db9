#include "engine/physics/PhysicsWorld.h"

namespace engine {

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::step(float) {}
std::vector<Collider2D*> PhysicsWorld::collidersAt(Vec2) const {
    return {};
}

} // namespace engine
