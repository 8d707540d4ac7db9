#pragma once
// The four walking directions of a road enemy, and NONE. Each value's name is also the name
// of a boolean parameter of the enemy's walking animation ("FRONT_LEFT" ... "NONE"), so the
// enemy turns by switching the old direction's boolean off and the new one's on.
//
// In JSON (templates, scenes) a direction is written as its name ("BLACK_RIGHT") or as its
// number (2).

#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

#include <optional>
#include <string>
#include <string_view>

enum class AnimationWalkPosition {
    FRONT_LEFT = 0,  ///< facing the viewer, walking down and to the left
    BLACK_LEFT = 1,  ///< back to the viewer, walking up and to the left
    BLACK_RIGHT = 2, ///< back to the viewer, walking up and to the right
    FRONT_RIGHT = 3, ///< facing the viewer, walking down and to the right
    NONE = 4,        ///< standing, no walking direction
};

/// "FRONT_LEFT", ... — the name of the direction's animation boolean.
const char* animationWalkPositionName(AnimationWalkPosition p);
/// The direction named `name` or numbered `value`; nothing when there is none.
std::optional<AnimationWalkPosition> animationWalkPositionFromName(std::string_view name);
std::optional<AnimationWalkPosition> animationWalkPositionFromNumber(long long value);

/// The walking direction of a road segment from `from` to `to` (world points): down or
/// level to the left FRONT_LEFT, up to the left BLACK_LEFT, up to the right (or straight
/// up) BLACK_RIGHT, down or level to the right (or straight down) FRONT_RIGHT; NONE when
/// the points coincide. Level content sets each WayPoint to the direction of the segment
/// that starts there.
AnimationWalkPosition walkPositionForHeading(engine::Vec2 from, engine::Vec2 to);

/// Reads a direction field from a template or scene: its name or its number.
template <> struct engine::FieldTraits<AnimationWalkPosition> {
    static void read(AnimationWalkPosition& dst, const nlohmann::json& j, LoadContext& ctx) {
        std::optional<AnimationWalkPosition> p;
        if (j.is_string())
            p = animationWalkPositionFromName(j.get<std::string>());
        else if (j.is_number_integer())
            p = animationWalkPositionFromNumber(j.get<long long>());
        if (!p)
            ctx.fail("a walking direction must be one of \"FRONT_LEFT\", \"BLACK_LEFT\", "
                     "\"BLACK_RIGHT\", \"FRONT_RIGHT\", \"NONE\" (or 0 to 4), not " +
                     j.dump());
        dst = *p;
    }
    static void copy(const AnimationWalkPosition& src, AnimationWalkPosition& dst,
                     const CloneMap&) {
        dst = src;
    }
};
