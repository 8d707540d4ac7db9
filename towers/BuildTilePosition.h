#pragma once
// Where a build site lies relative to the road beside it; the value is the drawing order
// of a tower bought on the site (a site in front draws its tower over one behind).

#include "towers/EnumField.h"

enum class BuildTilePosition {
    BACK = 0,
    FRONT = 2,
};

template <> struct GameEnumNames<BuildTilePosition> {
    static constexpr std::array<std::pair<BuildTilePosition, const char*>, 2> values{{
        {BuildTilePosition::BACK, "BACK"},
        {BuildTilePosition::FRONT, "FRONT"},
    }};
};
GATEHOLD_GAME_ENUM_FIELD(BuildTilePosition);
