/*
 * Gives each tower kind a fixed number and pairs it with its spelled name, for the enum field
 * declared at the end.
 */
#pragma once
// What a tower does. The values are the ones the tower templates hold (by name or number).

#include "towers/EnumField.h"

enum class TowerType {
    CANNON_TOWER = 0,
    CANNON_TOWER_2 = 1,
    CANNON_TOWER_3 = 2,
    ARROW_TOWER = 3,
    ARROW_TOWER_2 = 4,
    ARROW_TOWER_3 = 5,
    SLOW_TOWER = 6,
    POISON_TOWER = 7,
    LAVA_TOWER = 8,
};

template <> struct GameEnumNames<TowerType> {
    // The size is fixed at 9: a tenth pair without raising it does not compile, and a missing pair
    // leaves an entry with a null name.
    static constexpr std::array<std::pair<TowerType, const char*>, 9> values{{
        {TowerType::CANNON_TOWER, "CANNON_TOWER"},
        {TowerType::CANNON_TOWER_2, "CANNON_TOWER_2"},
        {TowerType::CANNON_TOWER_3, "CANNON_TOWER_3"},
        {TowerType::ARROW_TOWER, "ARROW_TOWER"},
        {TowerType::ARROW_TOWER_2, "ARROW_TOWER_2"},
        {TowerType::ARROW_TOWER_3, "ARROW_TOWER_3"},
        {TowerType::SLOW_TOWER, "SLOW_TOWER"},
        {TowerType::POISON_TOWER, "POISON_TOWER"},
        {TowerType::LAVA_TOWER, "LAVA_TOWER"},
    }};
};
GATEHOLD_GAME_ENUM_FIELD(TowerType);
