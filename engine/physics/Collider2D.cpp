/*
 * Ties a collider to the physics world and answers overlap questions about its shape. Enabling
 * joins the world; disabling or destruction leaves it if world_ is set. The point and circle tests
 * don't consult world_: each rebuilds the shape from the current transform through the subclass's
 * scaledShape.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
long long nextSequence = 1;

/// A world point in the shape's own axes, relative to its centre.
Vec2 toShapeSpace(const ColliderShape& s, Vec2 p) {
    const Vec2 d = p - s.center;
    // Turning by the negative angle undoes the shape's rotation: at 90 degrees, a difference of
    // (0, 2) becomes (2, 0).
    const float c = std::cos(-s.angle), sn = std::sin(-s.angle);
    return {d.x * c - d.y * sn, d.x * sn + d.y * c};
}
} // namespace

Collider2D::Collider2D() : sequence_(nextSequence++) {}

Collider2D::~Collider2D() {
    if (world_)
        world_->leave(*this, true);
}

void Collider2D::OnEnable() {
    if (!world_ && Engine::exists())
        Engine::current().physics().join(*this);
}

void Collider2D::OnDisable() {
    if (world_)
        world_->leave(*this, false);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // Starts at the collider's own object, so the nearest body wins; one that is not live or not
    // in the world is passed over and the search goes on upward.
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        for (const auto& comp : o->components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()))
                if (rb->isLive() && rb->inWorld())
                    return rb;
    return nullptr;
}

ColliderShape Collider2D::worldShape() const {
    const Transform& t = transform();
    const Vec3 scale = t.lossyScale();
    ColliderShape s = scaledShape({scale.x, scale.y});
    // Replaces the centre from scaledShape, which lacks the object's rotation and position.
    s.center = t.transformPoint(offset);
    s.angle = t.rotation() * kDegToRad;
    return s;
}

bool Collider2D::overlapPoint(Vec2 p) const {
    const ColliderShape s = worldShape();
    if (s.circle)
        return (p - s.center).lengthSquared() <= s.radius * s.radius;
    const Vec2 q = toShapeSpace(s, p);
    return std::abs(q.x) <= s.halfSize.x && std::abs(q.y) <= s.halfSize.y;
}

bool Collider2D::overlapCircle(Vec2 center, float radius) const {
    const ColliderShape s = worldShape();
    if (s.circle) {
        const float r = s.radius + radius;
        return (center - s.center).lengthSquared() <= r * r;
    }
    // The nearest point of the box to the circle's centre, in the box's axes.
    const Vec2 q = toShapeSpace(s, center);
    // A centre inside the box clamps to itself, giving distance 0 and so an overlap.
    const Vec2 nearest{std::clamp(q.x, -s.halfSize.x, s.halfSize.x),
                       std::clamp(q.y, -s.halfSize.y, s.halfSize.y)};
    return (q - nearest).lengthSquared() <= radius * radius;
}

bool Collider2D::isTouching(const Collider2D& other) const {
    return world_ && world_->entered(*this, other);
}

} // namespace engine
