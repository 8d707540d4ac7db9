/*
 * Converts between an object's local space and the world by walking up the parent chain on each
 * call; nothing is cached, so a changed parent shows at once. Points are scaled, rotated, then
 * moved, and the inverse undoes these steps in reverse order.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform : nullptr;
}

// With scale 2, rotation 90 and position (10, 0), the point (1, 0) becomes (2, 0), then (0, 2),
// then (10, 2).
Vec2 Transform::transformPoint(Vec2 p) const {
    const float r = localRotation * kDegToRad;
    const float c = std::cos(r), s = std::sin(r);
    const Vec2 scaled{p.x * localScale.x, p.y * localScale.y};
    const Vec2 q{scaled.x * c - scaled.y * s + localPosition.x,
                 scaled.x * s + scaled.y * c + localPosition.y};
    const Transform* up = parent();
    return up ? up->transformPoint(q) : q;
}

Vec2 Transform::inverseTransformPoint(Vec2 world) const {
    const Transform* up = parent();
    const Vec2 q = (up ? up->inverseTransformPoint(world) : world) - localPosition.xy();
    const float r = -localRotation * kDegToRad;
    const float c = std::cos(r), s = std::sin(r);
    const Vec2 unrotated{q.x * c - q.y * s, q.x * s + q.y * c};
    // An axis scaled to zero has no inverse, so it gives 0 instead of dividing by zero.
    return {localScale.x != 0 ? unrotated.x / localScale.x : 0.0f,
            localScale.y != 0 ? unrotated.y / localScale.y : 0.0f};
}

Vec3 Transform::position() const {
    const Transform* up = parent();
    if (!up)
        return localPosition;
    // Depth is only summed up the chain: parents' scale and rotation do not touch z.
    return {up->transformPoint(localPosition.xy()), up->position().z + localPosition.z};
}

void Transform::setPosition(Vec3 world) {
    const Transform* up = parent();
    if (!up) {
        localPosition = world;
        return;
    }
    localPosition = {up->inverseTransformPoint(world.xy()), world.z - up->position().z};
}

float Transform::rotation() const {
    const Transform* up = parent();
    // A plain sum, not wrapped: 350 under a parent at 20 gives 370.
    return localRotation + (up ? up->rotation() : 0.0f);
}

void Transform::setRotation(float worldDegrees) {
    const Transform* up = parent();
    localRotation = worldDegrees - (up ? up->rotation() : 0.0f);
}

Vec3 Transform::lossyScale() const {
    const Transform* up = parent();
    if (!up)
        return localScale;
    const Vec3 s = up->lossyScale();
    return {s.x * localScale.x, s.y * localScale.y, s.z * localScale.z};
}

} // namespace engine
