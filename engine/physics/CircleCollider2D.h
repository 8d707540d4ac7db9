#pragma once
// A circle around the collider's offset. JSON: "radius" in world units before scale, plus
// the Collider2D fields. The radius follows the larger of the object's x and y scales.

#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f; ///< world units before scale

    /// The radius in world units after the object's scale.
    float worldRadius() const { return worldShape().radius; }

    template <class T> static void reflect(TypeBuilder<T>& t) {
        Collider2D::reflect(t);
        t.field("radius", &CircleCollider2D::radius);
    }

protected:
    ColliderShape scaledShape(Vec2 scale) const override;
};

} // namespace engine
