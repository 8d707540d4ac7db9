#pragma once
// Base of the 2D colliders (BoxCollider2D, CircleCollider2D). A collider takes part in the
// physics world while it is enabled and its object active in the hierarchy.
//
// Where its shape lives: on the body of the nearest Rigidbody2D on its object or up its
// parent chain when that body is dynamic; otherwise it follows its object's world transform
// (position, rotation and scale through the parent chain) at every physics step.
//
// JSON fields (every collider): "offset" [x, y] — centre of the shape in the object's
// space, before the object's scale; "isTrigger" — a trigger only reports overlaps
// (OnTriggerEnter/Exit) and never pushes; "layer" — the collision layer's name from
// content/physics/layers.json (see CollisionLayers.h); "friction" — how much the shape
// grips what it slides along (0..1, mixed with the other shape's as √(a·b); read when the
// collider joins the world): 0 on the stage hero, so it slides down a wall it jumps into
// instead of sticking to it; "enabled" as for every component.
//
// Sizes follow the object's lossy scale (absolute values, so a mirrored sprite keeps its
// collider; the offset is mirrored with it). Field changes take effect at the next physics
// step: size, radius, offset and scale change the shape in place (what already touches
// stays touching, with no new enter); a new layer re-filters its contacts; a change of
// isTrigger ends its contacts (exits) and starts them again.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <string>
#include <vector>

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

/// The shape of a collider placed in the world (or in its body's frame).
struct ColliderShape {
    bool circle = false;
    Vec2 center{};       ///< world units
    float angle = 0.0f;  ///< radians, counter-clockwise
    Vec2 halfSize{};     ///< box: half width and half height, world units
    float radius = 0.0f; ///< circle: world units
};

class Collider2D : public Component {
public:
    Vec2 offset{};                 ///< world units in the object's space, before scale
    bool isTrigger = false;        ///< overlaps are reported, nothing is pushed
    std::string layer = "Default"; ///< collision layer name
    float friction = 0.4f;         ///< grip against what it slides along, 0..1

    Collider2D();
    ~Collider2D() override;

    /// True while the collider is in the physics world (enabled and its object active).
    bool inWorld() const { return world_ != nullptr; }
    /// The Rigidbody2D that governs this collider (on its object or up the parent chain,
    /// enabled), or nullptr.
    Rigidbody2D* attachedRigidbody() const;
    /// The shape where the object's transform puts it now.
    ColliderShape worldShape() const;
    Vec2 worldCenter() const { return worldShape().center; }
    /// Whether a world point lies inside the shape, as the transform places it now.
    bool overlapPoint(Vec2 worldPoint) const;
    /// Whether the shape, as the transform places it now, overlaps a circle.
    bool overlapCircle(Vec2 center, float radius) const;
    /// Whether an enter with `other` was delivered and its exit not yet.
    bool isTouching(const Collider2D& other) const;
    /// Creation order over the whole run: later colliders have larger numbers.
    long long sequence() const { return sequence_; }

    /// Joins the world (runs when the component is enabled and its object active).
    void OnEnable() override;
    /// Leaves the world at once, ending its contacts with exits to both sides (a side whose
    /// object is no longer active receives none).
    void OnDisable() override;

    template <class T> static void reflect(TypeBuilder<T>& t) {
        t.field("offset", &Collider2D::offset)
            .field("isTrigger", &Collider2D::isTrigger)
            .field("layer", &Collider2D::layer)
            .field("friction", &Collider2D::friction);
    }

protected:
    /// The shape in the object's space after its scale (centre relative to the object's
    /// position, not rotated yet).
    virtual ColliderShape scaledShape(Vec2 scale) const = 0;

private:
    friend class PhysicsWorld;

    PhysicsWorld* world_ = nullptr; ///< set between OnEnable and OnDisable
    std::size_t slot_ = 0;          ///< index in the world's collider list
    b2Body* ownBody_ = nullptr;     ///< a solid collider's own body, when not on a dynamic body
    b2Fixture* fixture_ = nullptr;  ///< its Box2D shape; none for a trigger without a dynamic body
    int contact_ = -1;              ///< its entry in the world's TriggerContacts; -1 until built
    Rigidbody2D* body_ = nullptr;   ///< the Rigidbody2D the fixture was built for
    bool rebuild_ = true;           ///< which body carries it may have changed
    ColliderShape built_;           ///< the shape as the fixture holds it (body frame)
    bool builtTrigger_ = false;
    std::string builtLayer_;
    /// The world's records of its contacts, in the order they began. An ended contact
    /// leaves a gap (PhysicsWorld::kNoContact), closed up when gaps are many, so that ending
    /// one keeps the order of the rest without moving them.
    std::vector<std::uint32_t> touching_;
    std::size_t endedTouches_ = 0; ///< gaps in touching_
    long long sequence_;
};

} // namespace engine
