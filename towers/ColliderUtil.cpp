/*
 * Asks the physics world for the colliders at the pointer in a frame in which it went down, and
 * returns the first one carrying the wanted tag; each such call repeats the lookup.
 */
#include "towers/ColliderUtil.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

engine::Collider2D* ColliderUtil::HaveAllLayersColliderWithTag(const std::string& tag) {
    engine::Engine& e = engine::Engine::current();
    if (!e.input().pointerDown())
        return nullptr;
    const engine::ScreenPoint p = e.input().pointerPosition();
    for (engine::Collider2D* c : e.physics().collidersAtScreen(engine::Vec2{p.x, p.y}))
        if (c->gameObject().tag == tag)
            return c;
    return nullptr;
}
