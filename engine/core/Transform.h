#pragma once
// Position, scale and rotation of an object relative to its parent (or the world for a
// root). Rotation is about the screen axis in degrees, counter-clockwise. World values are
// computed from the parent chain when asked; the chain is short in practice.

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    Vec3 localPosition{};       ///< world units (z orders picking: smaller is nearer)
    Vec3 localScale{1, 1, 1};   ///< negative x or y mirrors the sprite
    float localRotation = 0.0f; ///< degrees, counter-clockwise

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;

    Vec3 position() const;
    void setPosition(Vec3 world);
    void setPosition(Vec2 world) { setPosition(Vec3{world, position().z}); }
    float rotation() const;
    void setRotation(float worldDegrees);
    /// Product of the scales up the chain (rotation ignored).
    Vec3 lossyScale() const;

    /// Local point of this transform's space to world space.
    Vec2 transformPoint(Vec2 local) const;
    /// World point to this transform's local space.
    Vec2 inverseTransformPoint(Vec2 world) const;
    void translate(Vec2 delta) { localPosition = localPosition + Vec3{delta, 0}; }

private:
    GameObject* owner_;
};

} // namespace engine
