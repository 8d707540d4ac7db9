#pragma once
// Checks of a stored save record before the game trusts it.
//
// keyProblems() compares the record's JSON with the shape the game writes (every key of
// every nested record, found by writing a sample record): a missing or unknown key (a
// misspelt one is both) or a nested record of the wrong kind makes the text unusable, since
// reading it would silently put a new player's defaults in place of the player's progress.
//
// repair() then looks at the values of a record that was read: values outside their ranges
// (negative or absurd gold, indexes outside their tables, star counts outside 0..3, enemy
// ids without a template) are reset to what a new record holds there, every other field is
// kept, and one line per reset says what was changed.

#include "game/PlayerData.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

/// The ranges a stored record is held to. Counts are sizes, not last indexes.
struct RecordLimits {
    int worlds = 1;          ///< worlds of the level tables
    int levelsPerWorld = 15; ///< levels of a world in the tables
    int wavesPerRoad = 5;    ///< waves of a road in the tables
    /// Enemy templates known (ids 0 .. this - 1); 0 leaves enemy ids unchecked.
    int enemyTemplates = 0;
    int towerKinds = 9;      ///< tower kinds (ids 0 .. 8, see towers/TowerType.h)
    int maxUpgradeLevel = 2; ///< highest upgrade level a shop line sells
    int maxStars = 3;        ///< best rating a level can earn
    /// Most gold (player gold, a level's start gold or reward base) a record may hold; far
    /// beyond anything play can reach, so only a damaged or tampered record exceeds it.
    int maxGold = 1'000'000'000;
    int defaultMaxEnemyPass = 10;      ///< escapes that lose a level, in every new record
    int maxEnemyPassLimit = 1000;      ///< highest escape limit accepted as stored
    int maxRewardOrHealth = 1'000'000; ///< highest kill reward or enemy health accepted
};

class RecordCheck {
public:
    using Json = nlohmann::ordered_json;

    /// Most problems listed in one message; the rest are counted.
    static constexpr std::size_t kMaxListed = 8;

    /// Missing, unknown and mistyped keys of `record` ("GameWorlds/ListWorlds/0/ListLevels/2/
    /// maxStar: unknown key"), as paths from the record's root; empty when the shape is sound.
    static std::vector<std::string> keyProblems(const Json& record);

    /// Resets every value of `record` outside its range and returns one line per reset.
    /// `fresh` is a record built from the level tables (what a new player gets): its values
    /// are the ones put back; nullptr resets to the record types' own defaults.
    static std::vector<std::string> repair(PlayerData& record, const PlayerData* fresh,
                                           const RecordLimits& limits);

    /// The first kMaxListed lines joined with "; ", and how many more there are.
    static std::string summary(const std::vector<std::string>& lines);
};
