/*
 * Expands compact, hand-written rows into the maps that a save record is built from. mountLevels
 * sends each spawn cell through parseSpawnCell and each reward or health text through
 * parseEnemyMap, while the wave times start as zeros and are then overwritten by the listed rows.
 * The key helpers at the end build the strings the maps are filed under, and PlayerDataStore looks
 * entries up through the same helpers, so a change of key format stays consistent only if it is
 * made there. The texts are parsed anew at each call, so a typing error in a row appears as
 * std::invalid_argument at run time, not when compiling.
 */
#include "game/LevelTables.h"

#include <array>
#include <charconv>
#include <stdexcept>

namespace {

// Also the size of kEnemyRows and kWaveTimeRoadsPerLevel. Raising it without adding rows still
// compiles: the new enemy rows would hold null texts, which must not reach parseEnemyMap, and the
// new road counts would be 0.
constexpr int kLevelCount = 15;
constexpr int kWaveCount = 5;

/// One road of one level: the enemies of waves 0 to 4, in the cell notation of
/// LevelTables::parseSpawnCell.
struct RoadRow {
    // Level and road go into the key, so the order of the rows does not matter; a second row for
    // the same pair would replace the first one's waves.
    int level;
    int road;
    std::array<const char*, kWaveCount> waves;
};

// clang-format off
constexpr RoadRow kSpawnRows[] = {
    {0, 0, {"0x10", "0x10", "0x5 1 0 0 1 1", "0 1 0 0 1 1 0 1 1 0 1 1 0 1 1", "1x10"}},
    {1, 0, {"0x15", "0x9 1", "2 1 0 2 0 1 0 1 0 1 0 1 0 1", "1x6 0 1 0 0 1x4 0x4", "1x3 0 1x3 2 1x4 0 1 1 2 1x3 0 8"}},
    {2, 0, {"0 0 1 0x4 1 0x3 1 0x3", "0 0 1 0 0 1 0 1 0x3 1 0 1 0", "2 1 0 2 0 3 0 1 0 1 0 3 0 1", "1x5 2 1 3 1x3 3 1 1 2 1x3", "2 1 2 1 1 3 1 2 1 3 1 1 2 1 1 2 1 2 1 3"}},
    {3, 0, {"0x15", "0x9 1", "2x3 1", "3 3", "1x10 9"}},
    {3, 1, {"0x15", "0x9 1", "1 1 0 1 0 1 0 1 0 1 0 1 0 1", "1x9", "3 1 3 1 1 3 1x4"}},
    {4, 0, {"0x15", "0x9 1", "2x3 1", "3 4", "1x3 4 1x4 4 1"}},
    {4, 1, {"0x15", "0x9 1", "1 1 0 1 0 1 0 1 0 1 0 1 0 1", "1x5 4 1x3", "3 1 3 1 1 3 4 1 1 4"}},
    {5, 0, {"0x5 1 0x4", "0x9 1", "2x3 1", "3 3 2 2", "1x3 0 1 0 1 0 1 1"}},
    {5, 1, {"0 0 1 0x7", "0 0 1 0 0 1 0x3 1", "1 1 0 1 0 3 0 1 0 1", "1x9", "0 1 2 0 1 2 1 1 0 1 10"}},
    {6, 0, {"0 1 0x7 2 3", "0x3 4 0x5 1", "3 2 2 1 0x3", "3 3 2x3", "1x3 0 1x3 2 1 1"}},
    {6, 1, {"0 1 0x4 2 0x8", "0x4 1 0 0 4 0 1", "1 1 0 1 0 1 0 1 0 3 0 1 0 1", "1x9", "3 1 3 1 1 3 1x4"}},
    {7, 0, {"1 1 0 3 1 0", "0x3 2 0x5 1", "3 2 2 1 0 0", "3 3 2x3 1x3 0 0", "4 1 1 0 1 4 11"}},
    {7, 1, {"2 1 0 2 0 0 1 0 3 0", "0x4 1 0", "1 1 0 1 0 1 0 4 0 3", "1x3 3 1 1", "3 1 3 1 1 3 1x3 4"}},
    {8, 0, {"0x6", "0 0 3 0x6 1", "0x4 1 0", "0x3 3 0 1x3 0 3", "4 1 4 1 4 3"}},
    {8, 1, {"1x6", "1x9", "3 0 3 0 3 0 3 3", "1x3 4 1 1", "1 4 1 3 1 3"}},
    {8, 2, {"1 1 0 1 0 0 1 0 3 0", "0 0 3 0 1 3 1", "1 1 3 1 0 3 0 4 0 3", "1 1 4 3 1x3", "3 1 3 1 4 3 1x3 4"}},
    {9, 0, {"1 1 0 3 1 0", "0x3 4 0x3 1", "3 2 2 1 0 0", "3x5 1 1 3 0 4", "4 1 3 0 1 4x12"}},
    {9, 1, {"3 1 0 3 1 0 3 0", "0x4 1 0", "1 1 0 1 0 1 0 4 0 3", "1 3 1 3x5", "3 1 3 1 1 3 1 3 1 4 3 3 12"}},
    {9, 2, {"3 1 0 3 1 0 3 0", "0x4 1 0", "1 1 0 1 0 4 0 3", "4 1 1 3 1 3", "3 1 3 1 1 3 1 3 3 4x8"}},
    {10, 0, {"1x5", "5x3 4 5x3 1", "3 1x3 5 5", "3x5 1 1 3 5 4", "4 1 3 5 1 4x3"}},
    {10, 1, {"5x8", "5x4 1 5", "2 1 2 1 5 1 5 4 5 2", "1 3 1 3x5", "3 1 3 1 1 3 1 3 1 4 3 3"}},
    {11, 0, {"1 1 5 3 1 5 5 3 1 5", "5x3 4 0 5 5 1x6", "5x20", "3x3 7 3 1x15", "4 1 3 0 1 7 4x10 13"}},
    {11, 1, {"3 1 5 3 1 5 3 5", "5x4 1 5 1 5 5", "5x25", "1 3 1 7 3x4 1 5 5 1x10", "3 1 3 1 1 3 1 3 1 4 7 3 1 3 1 4 7 3"}},
    {12, 0, {"1 1 5 3 1 5 5 3 1 5", "5x3 4 0 5 5 1x6", "5x11", "3x3 1x9", "4x8"}},
    {12, 1, {"5x8", "1 5 1 5 1 5 1 5 1", "5x10", "1x11", "3 1 3 1 1 3 1 3 1"}},
    {13, 0, {"5x20", "5x20", "5x20", "1x3 7 1x3 7 1x5", "1 1 3 0 1 7 1 3 3 1 14"}},
    {13, 1, {"5x13", "5x25", "5x25", "1x9 2", "3 1x4 3 1 3 1x3 3 7"}},
    {14, 0, {"5x8", "5x20", "5x20", "1x3 7 1x3 7 1x5", "1 1 3 0 1 7 1 3 3 1"}},
    {14, 1, {"5x13", "5x13 1x3", "5x25", "1x9 2", "3 1x4 3 1 3 1x3 3 7"}},
};

/// Per level: enemy id -> gold paid for a kill, and enemy id -> health, as "id: value"
/// pairs in ascending order of id.
struct LevelEnemyRow {
    int level;
    const char* reward;
    const char* health;
};

// The position of a row decides which level it serves, because mountLevels appends the maps in row
// order. Keep the rows sorted by level and without gaps.
constexpr LevelEnemyRow kEnemyRows[kLevelCount] = {
    {0, "0: 5, 1: 8", "0: 2, 1: 4"},
    {1, "0: 5, 1: 8, 2: 10, 8: 40", "0: 2, 1: 7, 2: 9, 8: 90"},
    {2, "0: 4, 1: 10, 2: 15, 3: 20", "0: 2, 1: 12, 2: 13, 3: 28"},
    {3, "0: 4, 1: 15, 2: 20, 3: 20, 9: 20", "0: 2, 1: 10, 2: 11, 3: 24, 9: 280"},
    {4, "0: 4, 1: 15, 2: 20, 3: 20, 4: 30", "0: 2, 1: 10, 2: 11, 3: 24, 4: 30"},
    {5, "0: 4, 1: 15, 2: 20, 3: 20, 10: 20", "0: 2, 1: 10, 2: 11, 3: 24, 10: 280"},
    {6, "0: 4, 1: 15, 2: 20, 3: 20, 4: 30", "0: 2, 1: 10, 2: 11, 3: 24, 4: 30"},
    {7, "0: 4, 1: 15, 2: 20, 3: 20, 4: 30, 11: 30", "0: 2, 1: 10, 2: 11, 3: 32, 4: 40, 11: 300"},
    {8, "0: 4, 1: 12, 2: 15, 3: 15, 4: 25", "0: 2, 1: 10, 2: 11, 3: 32, 4: 40"},
    {9, "0: 4, 1: 15, 2: 20, 3: 20, 4: 30, 12: 25", "0: 2, 1: 10, 2: 11, 3: 32, 4: 40, 12: 700"},
    {10, "0: 4, 1: 15, 2: 20, 3: 20, 4: 30, 5: 4", "0: 2, 1: 10, 2: 11, 3: 32, 4: 40, 5: 2"},
    {11, "0: 2, 1: 10, 2: 15, 3: 15, 4: 20, 5: 2, 6: 10, 7: 10, 13: 10", "0: 2, 1: 10, 2: 11, 3: 62, 4: 40, 5: 3, 6: 21, 7: 62, 13: 650"},
    {12, "0: 4, 1: 15, 2: 20, 3: 20, 4: 30, 5: 4, 6: 20, 7: 20", "0: 2, 1: 10, 2: 11, 3: 32, 4: 40, 5: 2, 6: 11, 7: 32"},
    {13, "0: 4, 1: 10, 2: 15, 3: 15, 4: 20, 5: 4, 6: 10, 7: 10, 14: 10", "0: 2, 1: 10, 2: 11, 3: 62, 4: 40, 5: 3, 6: 21, 7: 62, 14: 200"},
    {14, "0: 4, 1: 15, 2: 20, 3: 20, 4: 30, 5: 4, 6: 20, 7: 20", "0: 2, 1: 10, 2: 11, 3: 32, 4: 40, 5: 2, 6: 10, 7: 32"},
};

/// Wave start times in seconds (waves 0 to 4). Every key not listed holds 0 for all waves.
struct WaveTimeRow {
    // Level and road as getStringArrayLevelRoad writes them: "0802" is road 2 of level 8. A key in
    // another form would become an entry of its own and leave the intended road at 0.
    const char* key;
    std::array<float, kWaveCount> times;
};

// Times belong to waves by position: in row "0901" waves 0 to 3 get 9 seconds and wave 4 gets 14.
constexpr WaveTimeRow kWaveTimeRows[] = {
    {"0701", {3, 3, 3, 3, 3}},
    {"0801", {7, 7, 7, 7, 7}},
    {"0802", {5, 5, 5, 5, 5}},
    {"0901", {9, 9, 9, 9, 14}},
    {"0902", {5, 5, 5, 5, 6}},
    {"1100", {0, 0, 2, 7, 7}},
    {"1101", {7, 7, 0, 0, 0}},
    {"1201", {7, 7, 7, 7, 7}},
    {"1301", {7, 7, 7, 7, 7}},
    {"1401", {7, 7, 7, 7, 7}},
};
// clang-format on

/// Keys of the wave start times: road 0 of every level, road 1 of every level (levels 0
/// to 2 have no road 1; their key is kept and never read) and road 2 of levels 8 and 9.
constexpr int kWaveTimeRoadsPerLevel[kLevelCount] = {2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 2, 2, 2, 2, 2};

/// Internal ids of the tower kinds allowed in every level (2 and 5 are never allowed).
const std::vector<int> kAllowedTowers = {0, 1, 3, 4, 6, 7, 8};

// Reads a whole number of 0 or more that fills `text` completely; `context` is only quoted in the
// error. std::from_chars skips no leading blanks and accepts no plus sign, so stray characters in
// a table are refused and not ignored.
int parseNumber(std::string_view text, std::string_view context) {
    int value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(first, last, value);
    // ptr stops at the first character that is no digit, so "3a" fails on ptr != last although 3
    // was read. A number too large for int fails through ec, and "-1" through the sign check.
    if (text.empty() || ec != std::errc{} || ptr != last || value < 0)
        throw std::invalid_argument("level tables: bad number '" + std::string(text) + "' in '" +
                                    std::string(context) + "'");
    return value;
}

/// "0: 5, 1: 8" -> {0 -> 5, 1 -> 8}, in the order written.
SerializeDictionary parseEnemyMap(std::string_view text) {
    SerializeDictionary map;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find(',', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view pair = text.substr(pos, end - pos);
        // The split is at the comma alone, so each pair after the first still starts with the
        // blank that follows it.
        while (!pair.empty() && pair.front() == ' ')
            pair.remove_prefix(1);
        // Searches for colon and blank together, which is why the value starts two characters
        // further on: in "8: 40" the colon is at 1, the id is "8" and the value "40". "8:40" is
        // refused.
        const std::size_t colon = pair.find(": ");
        if (colon == std::string_view::npos)
            throw std::invalid_argument("level tables: bad entry '" + std::string(pair) + "' in '" +
                                        std::string(text) + "'");
        map.Add(parseNumber(pair.substr(0, colon), text),
                parseNumber(pair.substr(colon + 2), text));
        // Steps over the comma. After the last pair `end` is the text's size, so pos passes it and
        // the loop ends.
        pos = end + 1;
    }
    return map;
}

} // namespace

// Walks the cell item by item; parseNumber gets the whole cell as context, so its error names
// both. An empty cell gives an empty list, that is a wave without spawns.
std::vector<int> LevelTables::parseSpawnCell(std::string_view cell) {
    std::vector<int> ids;
    std::size_t pos = 0;
    while (pos < cell.size()) {
        if (cell[pos] == ' ') {
            ++pos;
            continue;
        }
        std::size_t end = cell.find(' ', pos);
        if (end == std::string_view::npos)
            end = cell.size();
        const std::string_view item = cell.substr(pos, end - pos);
        // The x separates id from count: "4x12" is twelve spawns of id 4. Mind the difference
        // between "3 3", two spawns of id 3, and "3x3", three of them.
        const std::size_t x = item.find('x');
        if (x == std::string_view::npos) {
            ids.push_back(parseNumber(item, cell));
        } else {
            const int id = parseNumber(item.substr(0, x), cell);
            const int count = parseNumber(item.substr(x + 1), cell);
            // A count of 0 is accepted and adds nothing.
            ids.insert(ids.end(), std::size_t(count), id);
        }
        // Leaves pos on the blank after the item; the check at the top of the loop skips it, so
        // several blanks in a row do no harm.
        pos = end;
    }
    return ids;
}

// Fills the spawn table first and the two lists afterwards, one entry each per level. If a text
// cannot be parsed, the exception may leave the lists partly filled, so a caller should drop them
// then.
SpawnTable LevelTables::mountLevels(std::vector<SerializeDictionary>& LevelListEnemyRewardAmt,
                                    std::vector<SerializeDictionary>& LevelListEnemyHealth) {
    SpawnTable table;
    // Every key is for world 0. Row {9, 2} with wave 3 gives "0" + "09" + "2" + "3" = "00923",
    // which holds the ids 4 1 1 3 1 3.
    for (const RoadRow& row : kSpawnRows)
        for (int wave = 0; wave < kWaveCount; ++wave)
            table[spawnKey(0, row.level, row.road, wave)] = parseSpawnCell(row.waves[wave]);
    for (const LevelEnemyRow& row : kEnemyRows) {
        LevelListEnemyRewardAmt.push_back(parseEnemyMap(row.reward));
        LevelListEnemyHealth.push_back(parseEnemyMap(row.health));
    }
    return table;
}

// The zeros have to come first: they create an entry for every road, and the second loop replaces
// those of the listed roads. In the other order the listed times would be wiped.
WaveTimeTable LevelTables::mountLevelsWaveTimeSpawn() {
    WaveTimeTable table;
    for (int level = 0; level < kLevelCount; ++level)
        for (int road = 0; road < kWaveTimeRoadsPerLevel[level]; ++road)
            table[getStringArrayLevelRoad(level, road)] = std::vector<float>(kWaveCount, 0.0f);
    for (const WaveTimeRow& row : kWaveTimeRows)
        table[row.key] = std::vector<float>(row.times.begin(), row.times.end());
    return table;
}

// Each level gets its own copy of the same list, so a caller can change one level without touching
// the others.
TowerTable LevelTables::getIdTowerEnabledLevels() {
    TowerTable table;
    for (int level = 0; level < kLevelCount; ++level)
        table[level] = kAllowedTowers;
    return table;
}

// Two digits for each part keep the key unambiguous up to 99: (11, 0) gives "1100" and (1, 10)
// gives "0110".
std::string LevelTables::getStringArrayLevelRoad(int level, int road) {
    auto twoDigits = [](int n) { return n <= 9 ? "0" + std::to_string(n) : std::to_string(n); };
    return twoDigits(level) + twoDigits(road);
}

std::string LevelTables::getStringArrayLevel(int level) {
    return level < 10 ? "0" + std::to_string(level) : std::to_string(level);
}

// Road and wave are written without padding, so keys are unique only while both stay below 10:
// road 1 with wave 11 and road 11 with wave 1 would both end in "111".
std::string LevelTables::spawnKey(int world, int level, int road, int wave) {
    return std::to_string(world) + getStringArrayLevel(level) + std::to_string(road) +
           std::to_string(wave);
}
