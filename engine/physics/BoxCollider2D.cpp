/*
 * Scales offset and size per axis: size 3 at scale -2 gives half size 3, while offset 1 becomes
 * -2.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

namespace engine {

ColliderShape BoxCollider2D::scaledShape(Vec2 scale) const {
    ColliderShape s;
    s.center = {offset.x * scale.x, offset.y * scale.y};
    s.halfSize = {std::abs(size.x * scale.x) * 0.5f, std::abs(size.y * scale.y) * 0.5f};
    return s;
}

} // namespace engine
