#pragma once
// A physics body for its object and the colliders on it and below it (a child's collider
// is governed by the nearest enabled Rigidbody2D up its parent chain).
//
//   "static"    — never moves by itself; follows its transform when the game moves it. The
//                 same as colliders with no Rigidbody2D at all.
//   "kinematic" — moved by its transform, and by `velocity` when set (the transform moves
//                 by velocity × step). Not pushed by anything, no gravity.
//   "dynamic"   — simulated: velocity, forces, gravity × gravityScale, pushed by what it
//                 hits; after each step its position (and rotation unless fixedRotation)
//                 is written to the transform and its velocity into `velocity`. Moving its
//                 transform from the game puts it there at the next step.
//
// Who meets whom: a trigger meets every collider of a layer it touches, moving or not (a
// tower's range sees enemies walked by their transforms). Two solid colliders meet only
// when one of them is on a dynamic body, as in Box2D.
//
// JSON fields: "bodyType" ("static" | "kinematic" | "dynamic"), "velocity" [x, y],
// "gravityScale", "mass", "fixedRotation", "simulated". Field changes take effect at the
// next physics step.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <string>

class b2Body;

namespace engine {

class PhysicsWorld;

enum class BodyType { Static, Kinematic, Dynamic };

/// JSON form of BodyType: its name.
template <> struct FieldTraits<BodyType> {
    static void read(BodyType& dst, const nlohmann::json& j, LoadContext& ctx) {
        const std::string s = j.is_string() ? j.get<std::string>() : std::string();
        if (s == "static")
            dst = BodyType::Static;
        else if (s == "kinematic")
            dst = BodyType::Kinematic;
        else if (s == "dynamic")
            dst = BodyType::Dynamic;
        else
            ctx.fail("bodyType " + j.dump() +
                     " is not a body type; use \"static\", \"kinematic\" or \"dynamic\"");
    }
    static void copy(const BodyType& src, BodyType& dst, const CloneMap&) { dst = src; }
};

class Rigidbody2D : public Component {
public:
    BodyType bodyType = BodyType::Dynamic;
    Vec2 velocity{};            ///< world units per second; read back after each step (dynamic)
    float gravityScale = 1.0f;  ///< multiplies the world's gravity (dynamic only)
    float mass = 1.0f;          ///< whatever the collider sizes (dynamic only)
    bool fixedRotation = false; ///< a dynamic body that never turns
    bool simulated = true;      ///< false takes its colliders out of the world

    ~Rigidbody2D() override;

    /// An ordinary force (not an impulse) applied at the centre during the next physics
    /// step, then cleared. Dynamic bodies only.
    void addForce(Vec2 force) { pendingForce_ += force; }
    Vec2 pendingForce() const { return pendingForce_; }
    /// True while it is in the physics world (enabled and its object active).
    bool inWorld() const { return world_ != nullptr; }

    /// Joins the world; the colliders it governs move onto it at the next step.
    void OnEnable() override;
    /// Leaves the world; its colliders end their contacts (exits) and fall back to the next
    /// Rigidbody2D up the chain, or to bodies of their own.
    void OnDisable() override;

    template <class T> static void reflect(TypeBuilder<T>& t) {
        t.field("bodyType", &Rigidbody2D::bodyType)
            .field("velocity", &Rigidbody2D::velocity)
            .field("gravityScale", &Rigidbody2D::gravityScale)
            .field("mass", &Rigidbody2D::mass)
            .field("fixedRotation", &Rigidbody2D::fixedRotation)
            .field("simulated", &Rigidbody2D::simulated);
    }

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;          ///< set between OnEnable and OnDisable
    std::size_t slot_ = 0;                   ///< index in the world's body list
    b2Body* body_ = nullptr;                 ///< while dynamic and simulated
    Vec2 placed_{};                          ///< where the last step left the transform
    float placedAngle_ = 0.0f;               ///< degrees
    BodyType builtType_ = BodyType::Dynamic; ///< what the colliders were last built for
    bool builtSimulated_ = true;
    bool massDirty_ = true; ///< a fixture came, went or changed shape
    float builtMass_ = -1.0f;
    Vec2 pendingForce_{};
};

} // namespace engine
