#pragma once
// The facings of a tower's picture. Each value's name is a boolean parameter of the tower's
// animation controller; "BACK" faces up the screen (away from the viewer), "FRONT" down.

enum class TowerAnimationPosition {
    BACK_LEFT = 0,
    BACK_RIGHT = 1,
    FRONT_RIGHT = 2,
    FRONT_LEFT = 3,
    IDLE = 4,
};

/// "BACK_LEFT", ... — the name of the facing's animation boolean.
constexpr const char* towerAnimationPositionName(TowerAnimationPosition p) {
    switch (p) {
    case TowerAnimationPosition::BACK_LEFT:
        return "BACK_LEFT";
    case TowerAnimationPosition::BACK_RIGHT:
        return "BACK_RIGHT";
    case TowerAnimationPosition::FRONT_RIGHT:
        return "FRONT_RIGHT";
    case TowerAnimationPosition::FRONT_LEFT:
        return "FRONT_LEFT";
    case TowerAnimationPosition::IDLE:
        return "IDLE";
    }
    return "IDLE";
}
