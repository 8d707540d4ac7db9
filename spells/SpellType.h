#pragma once
// The spells of the spell menu.

#include "towers/EnumField.h"

enum class SpellType {
    BOMB = 0,
};

template <> struct GameEnumNames<SpellType> {
    static constexpr std::array<std::pair<SpellType, const char*>, 1> values{{
        {SpellType::BOMB, "BOMB"},
    }};
};
GATEHOLD_GAME_ENUM_FIELD(SpellType);
