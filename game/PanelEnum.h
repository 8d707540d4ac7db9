#pragma once
// The screens around a level. GameManager::ChangePanel takes a plain number whose meaning
// is its own (see there); these values match it only for MAIN and LEVELS.

enum class PanelEnum {
    MAIN = 0,
    LEVELS = 1,
    UPGRADE = 2,
    LEVEL_OK = 3,
    LEVEL_LOSE = 4,
    FASE = 5,
    TUTORIAL = 6,
    SETTINGS = 7,
    TUTORIAL_POPUP = 8,
};
