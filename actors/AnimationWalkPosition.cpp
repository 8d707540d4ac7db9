/*
 * Converts walking directions between enum value, name and number, and works one out from a road
 * segment. The conversions share one name table indexed by the enum's value, so table and enum
 * must keep the same order.
 */
#include "actors/AnimationWalkPosition.h"

#include <array>

namespace {
/// Segments shorter than this (world units) have no direction.
constexpr float kLeastHeading = 1e-4f;
constexpr std::array<const char*, 5> kNames = {"FRONT_LEFT", "BLACK_LEFT", "BLACK_RIGHT",
                                               "FRONT_RIGHT", "NONE"};
} // namespace

const char* animationWalkPositionName(AnimationWalkPosition p) {
    const auto i = static_cast<std::size_t>(p);
    return i < kNames.size() ? kNames[i] : "NONE";
}

std::optional<AnimationWalkPosition> animationWalkPositionFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i])
            return static_cast<AnimationWalkPosition>(i);
    return std::nullopt;
}

std::optional<AnimationWalkPosition> animationWalkPositionFromNumber(long long value) {
    if (value < 0 || value >= static_cast<long long>(kNames.size()))
        return std::nullopt;
    return static_cast<AnimationWalkPosition>(value);
}

AnimationWalkPosition walkPositionForHeading(engine::Vec2 from, engine::Vec2 to) {
    const engine::Vec2 d = to - from;
    // From (0, 0) to (-2, 1) d is (-2, 1), left and up, so BLACK_LEFT. A d.x of exactly 0 fails
    // the left test below, so vertical segments get a right-hand value.
    if (d.length() < kLeastHeading)
        return AnimationWalkPosition::NONE;
    const bool up = d.y > 0.0f;
    if (d.x < 0.0f)
        return up ? AnimationWalkPosition::BLACK_LEFT : AnimationWalkPosition::FRONT_LEFT;
    return up ? AnimationWalkPosition::BLACK_RIGHT : AnimationWalkPosition::FRONT_RIGHT;
}
