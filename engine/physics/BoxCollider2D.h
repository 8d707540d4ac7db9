#pragma once
// A box in its object's space (it turns with the object). JSON: "size" [w, h] in world
// units before scale, plus the Collider2D fields.

#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1.0f, 1.0f}; ///< width and height, world units before scale

    template <class T> static void reflect(TypeBuilder<T>& t) {
        Collider2D::reflect(t);
        t.field("size", &BoxCollider2D::size);
    }

protected:
    ColliderShape scaledShape(Vec2 scale) const override;
};

} // namespace engine
