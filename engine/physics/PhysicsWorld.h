#pragma once
// 2D physics on Box2D. Owned by the Engine; colliders and bodies register with it.
// (Being filled in: colliders, bodies, contacts, layers, point queries.)

#include "engine/core/Math.h"

#include <vector>

namespace engine {

class Engine;
class Collider2D;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();

    /// One fixed step of `dt` scaled seconds: bodies follow their transforms (or move their
    /// transforms when simulated), the world steps, and contacts are delivered.
    void step(float dt);

    /// Every enabled collider containing the world point, nearest first (smaller z first).
    std::vector<Collider2D*> collidersAt(Vec2 worldPoint) const;

private:
    Engine& engine_;
};

} // namespace engine
