#pragma once
// What a tower does. The values are the ones the tower templates hold.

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
