/*
 * Scales the radius by the larger absolute axis scale: radius 0.5 at scale (-3, 2) gives 1.5.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

ColliderShape CircleCollider2D::scaledShape(Vec2 scale) const {
    ColliderShape s;
    s.circle = true;
    s.center = {offset.x * scale.x, offset.y * scale.y};
    s.radius = std::abs(radius) * std::max(std::abs(scale.x), std::abs(scale.y));
    return s;
}

} // namespace engine
