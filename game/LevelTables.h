#pragma once
// The content of the fifteen levels, fixed in the program: which enemies walk each road in
// each wave, how long each road waits before its wave begins, the gold and health of each
// enemy kind per level, and the tower kinds allowed per level. Only the save-record
// generator and the migration read these tables; play reads the save record.
//
// Keys:
//  - spawn table: world, level (two digits), road, wave, e.g. "00000" or "01414";
//  - wave start times: level and road, two digits each, e.g. "0000" or "1401".
//
// Each call builds new objects and keeps nothing.

#include "game/SerializeDictionary.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

/// Spawn-table key -> enemy ids of that wave on that road, in spawn order.
using SpawnTable = std::map<std::string, std::vector<int>>;
/// Wave-start-time key -> TimeStart of waves 0 to 4 of that road, in seconds.
using WaveTimeTable = std::map<std::string, std::vector<float>>;
/// Level index -> internal ids of the tower kinds that may be built there.
using TowerTable = std::map<int, std::vector<int>>;

class LevelTables {
public:
    /// The spawn table. Appends to the two lists the reward maps and the health maps of
    /// levels 0 to 14, in level order (so with empty lists entry l belongs to level l).
    static SpawnTable mountLevels(std::vector<SerializeDictionary>& LevelListEnemyRewardAmt,
                                  std::vector<SerializeDictionary>& LevelListEnemyHealth);
    /// The wave start times (32 keys; levels 0 to 2 carry an unused key for road 1).
    static WaveTimeTable mountLevelsWaveTimeSpawn();
    /// The tower kinds allowed in each level 0 to 14.
    static TowerTable getIdTowerEnabledLevels();

    /// Wave-start-time key: level and road, each with a "0" in front when 9 or less.
    static std::string getStringArrayLevelRoad(int level, int road);
    /// Level part of a spawn-table key: "0" + level below 10, else the level.
    static std::string getStringArrayLevel(int level);
    /// Spawn-table key of (world, level, road, wave).
    static std::string spawnKey(int world, int level, int road, int wave);

    /// Reads one cell of the spawn table: ids separated by spaces, where "n" is one spawn
    /// of id n and "nxk" stands for k spawns of id n in a row ("0x5 1 0" = 0 0 0 0 0 1 0).
    /// Throws std::invalid_argument naming the cell and the bad item.
    static std::vector<int> parseSpawnCell(std::string_view cell);
};
