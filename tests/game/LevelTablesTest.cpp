/*
 * Checks the level data LevelTables provides: the enemies of each wave, their rewards and health,
 * the wave start times and the towers allowed. The tests of the waves and maps go through
 * mountLevels(), which returns the spawn table and appends one reward map and one health map per
 * level to the lists it is given, so with empty lists a level's number is its index in both. Spawn
 * keys tie these together, because characters 1 and 2 of a key are the level. Tests that need
 * tables mount their own, so no state is shared.
 */
#include "game/LevelTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

// Drops the reward and health lists: mountLevels() needs them as arguments, but the callers of
// this helper look only at the waves.
SpawnTable spawnTable() {
    std::vector<SerializeDictionary> rewards, health;
    return LevelTables::mountLevels(rewards, health);
}

std::vector<int> repeat(int id, int count) {
    // Round brackets pick the constructor that takes a count and a value; braces would mean a list
    // of two elements.
    return std::vector<int>(std::size_t(count), id);
}

} // namespace

TEST(LevelTables, KeysAreWrittenWithTwoDigitLevelsAndRoads) {
    struct Case {
        int level, road;
        const char* key;
    };
    for (const Case& c : {Case{7, 1, "0701"}, Case{10, 0, "1000"}, Case{0, 0, "0000"},
                          Case{14, 1, "1401"}, Case{9, 2, "0902"}, Case{3, 10, "0310"}})
        EXPECT_EQ(LevelTables::getStringArrayLevelRoad(c.level, c.road), c.key)
            << c.level << "," << c.road;
    for (auto [level, part] : {std::pair{9, "09"}, {14, "14"}, {0, "00"}, {10, "10"}})
        EXPECT_EQ(LevelTables::getStringArrayLevel(level), part) << level;
    // Only the level takes two digits here: (0, 14, 1, 4) gives 0, 14, 1, 4 and so "01414". The
    // keys above give the road two digits as well, so one kind of key cannot look up the other
    // table.
    EXPECT_EQ(LevelTables::spawnKey(0, 0, 0, 0), "00000");
    EXPECT_EQ(LevelTables::spawnKey(0, 14, 1, 4), "01414");
    EXPECT_EQ(LevelTables::spawnKey(0, 3, 0, 3), "00303");
}

TEST(LevelTables, SpawnCellsExpandRepeatsInOrder) {
    struct Case {
        const char* cell;
        std::vector<int> ids;
    };
    for (const Case& c : {Case{"0x5 1 0", {0, 0, 0, 0, 0, 1, 0}}, Case{"3 3", {3, 3}},
                          Case{"1x3 0 1x2", {1, 1, 1, 0, 1, 1}}, Case{"12", {12}}})
        EXPECT_EQ(LevelTables::parseSpawnCell(c.cell), c.ids) << c.cell;
    // In order: a repeat without a count, a repeat without an id, no number, a negative id and a
    // doubled x. Each must throw invalid_argument or a type derived from it; another exception
    // fails the test.
    for (const char* bad : {"0x", "x3", "a", "1 -2", "0xx3"})
        EXPECT_THROW(LevelTables::parseSpawnCell(bad), std::invalid_argument) << bad;
}

TEST(LevelTables, SpawnTableHas145KeysAnd1599SpawnsOfTwoTo25Each) {
    const SpawnTable table = spawnTable();
    // Levels 0 to 2 have one road, levels 8 and 9 have three and the other ten have two: 3 + 6 +
    // 20 = 29 roads, and 29 * 5 waves = 145 keys.
    EXPECT_EQ(table.size(), 145u);
    std::size_t spawns = 0;
    for (const auto& [key, ids] : table) {
        EXPECT_GE(ids.size(), 2u) << key;
        EXPECT_LE(ids.size(), 25u) << key;
        spawns += ids.size();
    }
    EXPECT_EQ(spawns, 1599u);
}

TEST(LevelTables, SpawnTableHoldsTheWavesAsWritten) {
    const SpawnTable table = spawnTable();
    struct Case {
        const char* key;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {"00303", {3, 3}},
        {"01112", repeat(5, 25)},
        {"00000", repeat(0, 10)},
        {"00002", {0, 0, 0, 0, 0, 1, 0, 0, 1, 1}},
        {"00104", {1, 1, 1, 0, 1, 1, 1, 2, 1, 1, 1, 1, 0, 1, 1, 2, 1, 1, 1, 0, 8}},
        {"00904", {4, 1, 3, 0, 1, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}},
        {"01004", {4, 1, 3, 5, 1, 4, 4, 4}},
        {"01411", {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 1, 1, 1}},
        {"01414", {3, 1, 1, 1, 1, 3, 1, 3, 1, 1, 1, 3, 7}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(table.count(c.key)) << c.key;
        EXPECT_EQ(table.at(c.key), c.ids) << c.key;
    }
}

TEST(LevelTables, SpawnTableHasExactlyTheRoadsOfEveryLevel) {
    // Indexed by level, and holds the highest road number rather than a count: the 2 at level 8
    // means roads 0, 1 and 2.
    const std::vector<int> lastRoad{0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 1, 1, 1, 1, 1};
    std::set<std::string> expected;
    for (int l = 0; l < 15; ++l)
        for (int r = 0; r <= lastRoad[std::size_t(l)]; ++r)
            for (int w = 0; w < 5; ++w)
                expected.insert(LevelTables::spawnKey(0, l, r, w));
    std::set<std::string> keys;
    for (const auto& [key, ids] : spawnTable())
        keys.insert(key);
    EXPECT_EQ(keys, expected);
}

TEST(LevelTables, EveryCallAppendsFifteenMapsToEachList) {
    std::vector<SerializeDictionary> rewards, health;
    LevelTables::mountLevels(rewards, health);
    EXPECT_EQ(rewards.size(), 15u);
    EXPECT_EQ(health.size(), 15u);
    LevelTables::mountLevels(rewards, health);
    EXPECT_EQ(rewards.size(), 30u);
    EXPECT_EQ(health.size(), 30u);
    // The second call added its maps behind the first fifteen, so level 3 is found again at 3 + 15
    // = 18.
    EXPECT_EQ(rewards[3], rewards[18]);
}

TEST(LevelTables, NoLevelNamesAnEnemyMissingFromItsRewardOrHealthMap) {
    std::vector<SerializeDictionary> rewards, health;
    const SpawnTable table = LevelTables::mountLevels(rewards, health);
    for (const auto& [key, ids] : table) {
        // "01414" gives "14" and so level 14. stoi reads base 10, so the leading zero of "09" does
        // no harm.
        const int level = std::stoi(key.substr(1, 2));
        for (int id : ids) {
            EXPECT_TRUE(rewards[std::size_t(level)].ContainsKey(id)) << key << " id " << id;
            EXPECT_TRUE(health[std::size_t(level)].ContainsKey(id)) << key << " id " << id;
        }
    }
    for (std::size_t l = 0; l < 15; ++l) {
        // Entries are added in ascending order of id, and both maps name the same ids.
        std::vector<int> rewardIds, healthIds;
        for (auto [id, v] : rewards[l])
            rewardIds.push_back(id);
        for (auto [id, v] : health[l])
            healthIds.push_back(id);
        EXPECT_TRUE(std::is_sorted(rewardIds.begin(), rewardIds.end())) << "level " << l;
        EXPECT_EQ(rewardIds, healthIds) << "level " << l;
    }
}

TEST(LevelTables, RewardAndHealthMapsHoldTheValuesOfEachLevel) {
    std::vector<SerializeDictionary> rewards, health;
    LevelTables::mountLevels(rewards, health);
    EXPECT_EQ(rewards[0], (SerializeDictionary{{0, 5}, {1, 8}}));
    EXPECT_EQ(health[0], (SerializeDictionary{{0, 2}, {1, 4}}));
    EXPECT_EQ(
        health[11],
        (SerializeDictionary{
            {0, 2}, {1, 10}, {2, 11}, {3, 62}, {4, 40}, {5, 3}, {6, 21}, {7, 62}, {13, 650}}));
    EXPECT_EQ(rewards[13],
              (SerializeDictionary{
                  {0, 4}, {1, 10}, {2, 15}, {3, 15}, {4, 20}, {5, 4}, {6, 10}, {7, 10}, {14, 10}}));
    EXPECT_EQ(health[14].at(6), 10);
    EXPECT_EQ(health[12].at(6), 11);
    EXPECT_EQ(health[9].at(12), 700);
}

TEST(LevelTables, EachBossOccursOnceAsTheLastSpawnOfAnOddLevelsLastWave) {
    std::map<int, std::vector<std::string>> bossKeys;
    for (const auto& [key, ids] : spawnTable())
        for (std::size_t k = 0; k < ids.size(); ++k)
            if (ids[k] >= 8) {
                bossKeys[ids[k]].push_back(key);
                EXPECT_EQ(k, ids.size() - 1) << key;
                EXPECT_EQ(key.back(), '4') << key;
                EXPECT_EQ(std::stoi(key.substr(1, 2)) % 2, 1) << key;
            }
    // Seven different ids, all within 8 to 14 and each with a single key, mean that every id of
    // that range occurs exactly once.
    ASSERT_EQ(bossKeys.size(), 7u);
    for (const auto& [id, keys] : bossKeys) {
        EXPECT_GE(id, 8);
        EXPECT_LE(id, 14);
        EXPECT_EQ(keys.size(), 1u) << "boss " << id;
    }
}

TEST(LevelTables, WaveStartTimesHave32KeysOfWhichTenAreNotZero) {
    const WaveTimeTable times = LevelTables::mountLevelsWaveTimeSpawn();
    EXPECT_EQ(times.size(), 32u);
    const std::map<std::string, std::vector<float>> nonZero{
        {"0701", {3, 3, 3, 3, 3}},  {"0801", {7, 7, 7, 7, 7}}, {"0802", {5, 5, 5, 5, 5}},
        {"0901", {9, 9, 9, 9, 14}}, {"0902", {5, 5, 5, 5, 6}}, {"1100", {0, 0, 2, 7, 7}},
        {"1101", {7, 7, 0, 0, 0}},  {"1201", {7, 7, 7, 7, 7}}, {"1301", {7, 7, 7, 7, 7}},
        {"1401", {7, 7, 7, 7, 7}}};
    for (const auto& [key, values] : times) {
        auto it = nonZero.find(key);
        // A key not listed above must hold five zeros, one per wave. The comparison includes the
        // length, so a row of four zeros fails too.
        EXPECT_EQ(values, it != nonZero.end() ? it->second : std::vector<float>(5, 0.0f)) << key;
    }
    // Levels 0 to 2 have only road 0 in the spawn table, yet the time table has a row for their
    // road 1 as well.
    for (const char* key : {"0001", "0101", "0201", "0000", "1400"})
        EXPECT_TRUE(times.count(key)) << key;
}

TEST(LevelTables, EveryLevelAllowsTheSameSevenTowerKinds) {
    const TowerTable towers = LevelTables::getIdTowerEnabledLevels();
    ASSERT_EQ(towers.size(), 15u);
    for (const auto& [level, kinds] : towers)
        EXPECT_EQ(kinds, (std::vector<int>{0, 1, 3, 4, 6, 7, 8})) << level;
}
