#pragma once
// One row of the local leaderboard screen: a played level and the player's best score in it.

struct LeaderboardRow {
    int level = 0;  ///< level index, 0-based (shown as level + 1)
    long score = 0; ///< the level's score (points)
};
