#pragma once
// The shape of a radially filled image: a sweep around the rectangle's centre that starts
// at the top centre and turns clockwise on the screen (or counter-clockwise) over `amount`
// of a full turn, cut by the rectangle's edges. Drawn as a triangle fan.

#include "engine/ui/UiRect.h"

#include <array>

namespace engine {

struct RadialFan {
    /// points[0] is the rectangle's centre, then the outline in sweep order.
    std::array<Vec2, 7> points{};
    int count = 0; ///< points in use; 0 when nothing is filled
    /// Triangles of the fan: (points[0], points[i], points[i + 1]) for i in 1..triangles().
    int triangles() const { return count >= 3 ? count - 2 : 0; }
};

/// The fan for `amount` 0..1 (clamped) of a full turn.
RadialFan radialFill(const ScreenRect& rect, float amount, bool clockwise = true);

} // namespace engine
