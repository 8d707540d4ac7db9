#pragma once
// The save record: all progress of the player and the content of every level, stored as
// one JSON text on one line (fields by name, in declaration order) under the stored
// setting "playerData".

#include "game/GameWorlds.h"
#include "game/UpgradePlayerData.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

class PlayerData {
public:
    ::GameWorlds GameWorlds; ///< the worlds and their levels
    int TotalMoney = 0;      ///< persistent player gold (no lower bound enforced)
    int TotalScore = 0;      ///< total score of the player
    int IdWorldOpened = 0;   ///< world of the chosen level (always 0)
    int IdLevelOpened = 0;   ///< level being played or last chosen
    double GameVersion = 0;  ///< data version of the record (current: 1.94)
    std::vector<UpgradePlayerData> ListUpgradePlayerData; ///< bought tower kinds

    bool operator==(const PlayerData&) const = default;

    /// The record as its one-line JSON text.
    std::string toJsonText() const;
    /// Parses a record written by toJsonText. Throws std::invalid_argument naming the
    /// position (bad JSON) or the field path (wrong kind of value) and the reason.
    static PlayerData fromJsonText(std::string_view text);
};

void to_json(nlohmann::ordered_json& j, const PlayerData& p);
void from_json(const nlohmann::ordered_json& j, PlayerData& p);
