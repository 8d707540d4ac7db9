#pragma once
// One level of a world: its roads and waves (the level's content) together with the
// player's progress on it (lock, best stars, score) and the counters of the attempt in play.

#include "game/Road.h"
#include "game/SerializeDictionary.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

class Level {
public:
    int Id = 0;                    ///< index of the level in its world (0 to 14)
    std::string Name;              ///< "Level " + index
    int IdWorld = 0;               ///< index of its world
    std::vector<Road> ListRoads;   ///< roads in index order (one to three)
    int MaxEnemyPass = 0;          ///< escapes at which the level is lost (10); base of the stars
    bool Locked = false;           ///< a locked level cannot be chosen on the level map
    int TotalEscaped = 0;          ///< escapes of the current attempt
    int TotalMoneyWin = 0;         ///< gold base of the reward: each new star pays this / 3
    int TotalCurrentGold = 0;      ///< level gold at the start of an attempt
    int TotalKilled = 0;           ///< kills of the current wave
    int maxStars = 0;              ///< best star rating so far, 0 to 3
    int TotalScoreLevel = 0;       ///< score of the level over all attempts
    std::vector<int> ListIdTowers; ///< internal ids of the tower kinds buildable here
    SerializeDictionary ListEnemyRewardAmtNew; ///< enemy id -> gold paid for a kill
    SerializeDictionary ListEnemyHealthNew;    ///< enemy id -> health of a new enemy
    std::vector<int> ListEnemyRewardAmt;       ///< never filled
    std::vector<int> ListEnemyHealth;          ///< never filled
    /// Towers of the level by template path; created empty and never filled.
    std::vector<std::string> ListTowers;

    /// Stars a level can earn; the reward base is shared out among them.
    static constexpr int kStars = 3;
    /// Player gold that one newly earned star pays on a level whose reward base is
    /// `totalMoneyWin` (the whole base for all three stars, rounded down per star).
    static constexpr int goldPerNewStar(int totalMoneyWin) { return totalMoneyWin / kStars; }

    bool operator==(const Level&) const = default;
};

void to_json(nlohmann::ordered_json& j, const Level& l);
void from_json(const nlohmann::ordered_json& j, Level& l);
