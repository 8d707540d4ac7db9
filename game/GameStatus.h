#pragma once
// State of the level flow, kept by GameManager. The values are stored in no file but are
// part of the game's vocabulary (logs, tests), so they are explicit.

enum class GameStatus {
    next = 0,     ///< a wave other than the last is over; the next one is counted down or played
    play = 1,     ///< the first wave of a level is being played
    gameover = 2, ///< the tenth escape lost the level
    win = 3,      ///< the fifth wave is over
    locked = 4,   ///< no level is being played (menus, level list)
};
