#include "engine/ui/RadialFill.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;

/// Where the ray from the centre at `angle` (radians from the top, clockwise on the screen)
/// leaves a rectangle with half extents `half`.
Vec2 edgePoint(Vec2 center, Vec2 half, float angle) {
    const Vec2 d{std::sin(angle), -std::cos(angle)};
    float t = 1e30f;
    if (std::fabs(d.x) > 1e-6f)
        t = std::fmin(t, half.x / std::fabs(d.x));
    if (std::fabs(d.y) > 1e-6f)
        t = std::fmin(t, half.y / std::fabs(d.y));
    return center + d * t;
}
} // namespace

RadialFan radialFill(const ScreenRect& rect, float amount, bool clockwise) {
    RadialFan fan;
    amount = clamp01(amount);
    const Vec2 half = rect.size() * 0.5f;
    if (amount <= 0.0f || half.x <= 0.0f || half.y <= 0.0f)
        return fan;
    const Vec2 c = rect.center();
    const float end = amount * 2.0f * kPi;
    // Corners in clockwise order from the top centre: top-right, bottom-right, bottom-left,
    // top-left, at these angles from the top.
    const float toCorner = std::atan2(half.x, half.y);
    const float cornerAngle[4] = {toCorner, kPi - toCorner, kPi + toCorner, 2.0f * kPi - toCorner};
    const Vec2 corner[4] = {{rect.max.x, rect.min.y}, rect.max, {rect.min.x, rect.max.y}, rect.min};

    fan.points[fan.count++] = c;
    fan.points[fan.count++] = {c.x, rect.min.y};
    for (int i = 0; i < 4 && cornerAngle[i] < end; ++i)
        fan.points[fan.count++] = corner[i];
    fan.points[fan.count++] = amount >= 1.0f ? Vec2{c.x, rect.min.y} : edgePoint(c, half, end);
    if (!clockwise)
        for (int i = 1; i < fan.count; ++i)
            fan.points[i].x = 2.0f * c.x - fan.points[i].x;
    return fan;
}

} // namespace engine
