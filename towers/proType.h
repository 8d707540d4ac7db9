#pragma once
// The kinds of tower shots; the kind chooses the firing sound.

#include "towers/EnumField.h"

enum class proType {
    cannon = 0,
    arrow = 1,
    fireball = 2,
};

template <> struct GameEnumNames<proType> {
    static constexpr std::array<std::pair<proType, const char*>, 3> values{{
        {proType::cannon, "cannon"},
        {proType::arrow, "arrow"},
        {proType::fireball, "fireball"},
    }};
};
GATEHOLD_GAME_ENUM_FIELD(proType);
