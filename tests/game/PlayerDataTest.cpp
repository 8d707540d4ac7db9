/*
 * Checks the JSON form of the save record in both directions. One filled record is written out to
 * fix key names, key order and number format, and is then read back to show that nothing is lost.
 * Hand-written JSON covers the reading rules: absent fields are accepted and keep their defaults,
 * while fields of the wrong type are rejected with their path. Order can be checked because
 * ordered_json keeps keys as they appear in the text, where nlohmann's plain json would sort them.
 */
#include "game/PlayerData.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// Lists keys in the order of the text. `j` has to be an object: key() throws for the elements of
// an array.
std::vector<std::string> keysOf(const Json& j) {
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

/// A record with one of everything and no field at its default.
PlayerData sampleRecord() {
    // The structs here are filled by position, in the order Id, Name, TimeSpawn, IdEnemy, Enemy. A
    // field inserted in the middle of a struct shifts the values after it, so these lists must
    // change with the declarations.
    SpawnEnemy s{3, "", 1.5f, 8, "templates/enemies/enemy_8"};
    Wave wave{4, "Wave 4", 1, {s}, 7.0f, 1, 1};
    Road road{1, "Road 1", 3, {wave}, 4, 2};
    // Bare numbers are easy to misread here: after the roads, 10 is MaxEnemyPass, false is Locked,
    // 2 is TotalEscaped, 30 is TotalMoneyWin and 700 is TotalCurrentGold.
    Level level{3,
                "Level 3",
                0,
                {road},
                10,
                false,
                2,
                30,
                700,
                5,
                2,
                123,
                {0, 1},
                {{0, 4}, {9, 20}},
                {{0, 2}, {9, 280}},
                {1},
                {2},
                {}};
    World world{0, "World 0", {level}, true};
    PlayerData p;
    p.GameWorlds.ListWorlds = {world};
    p.TotalMoney = 1234;
    p.TotalScore = 55;
    p.IdWorldOpened = 0;
    p.IdLevelOpened = 3;
    p.GameVersion = 1.94;
    // Each pair is Id and then NumUpgrade.
    p.ListUpgradePlayerData = {{0, 2}, {3, 1}};
    return p;
}

} // namespace

TEST(PlayerData, JsonTextIsOneLineWithFieldsInDeclarationOrder) {
    const std::string text = sampleRecord().toJsonText();
    EXPECT_EQ(text.find('\n'), std::string::npos);
    const Json j = Json::parse(text);
    // Comparing the full list catches a renamed, added, dropped or moved key. Such a change
    // affects the format of records players already have on disk.
    EXPECT_EQ(keysOf(j),
              (std::vector<std::string>{"GameWorlds", "TotalMoney", "TotalScore", "IdWorldOpened",
                                        "IdLevelOpened", "GameVersion", "ListUpgradePlayerData"}));
    const Json& world = j["GameWorlds"]["ListWorlds"][0];
    EXPECT_EQ(keysOf(world),
              (std::vector<std::string>{"IdWorld", "NameWorld", "ListLevels", "Locked"}));
    const Json& level = world["ListLevels"][0];
    EXPECT_EQ(keysOf(level),
              (std::vector<std::string>{
                  "Id", "Name", "IdWorld", "ListRoads", "MaxEnemyPass", "Locked", "TotalEscaped",
                  "TotalMoneyWin", "TotalCurrentGold", "TotalKilled", "maxStars", "TotalScoreLevel",
                  "ListIdTowers", "ListEnemyRewardAmtNew", "ListEnemyHealthNew",
                  "ListEnemyRewardAmt", "ListEnemyHealth", "ListTowers"}));
    // A dictionary is written as two parallel lists matched by index: the pairs {0, 4} and {9, 20}
    // become keys 0, 9 and values 4, 20.
    EXPECT_EQ(level["ListEnemyRewardAmtNew"].dump(), R"({"_keys":[0,9],"_values":[4,20]})");
    const Json& road = level["ListRoads"][0];
    EXPECT_EQ(keysOf(road), (std::vector<std::string>{"Id", "Name", "IdLevel", "ListWaves",
                                                      "TotalWaves", "currentWave"}));
    const Json& wave = road["ListWaves"][0];
    EXPECT_EQ(keysOf(wave),
              (std::vector<std::string>{"Id", "Name", "IdRoad", "ListSpawnEnemy", "TimeStart",
                                        "TotalEnemies", "currentSpawnEnemy"}));
    EXPECT_EQ(
        wave["ListSpawnEnemy"][0].dump(),
        R"({"Id":3,"Name":"","TimeSpawn":1.5,"IdEnemy":8,"Enemy":"templates/enemies/enemy_8"})");
    EXPECT_EQ(j["ListUpgradePlayerData"].dump(),
              R"([{"Id":0,"NumUpgrade":2},{"Id":3,"NumUpgrade":1}])");
    // The version is written as the shortest text that reads back to the same double, so later
    // comparisons with 1.94 stay exact.
    EXPECT_EQ(j["GameVersion"].dump(), "1.94");
}

TEST(PlayerData, ReadingWhatWasWrittenGivesBackEveryField) {
    const PlayerData p = sampleRecord();
    EXPECT_EQ(PlayerData::fromJsonText(p.toJsonText()), p);
}

TEST(PlayerData, MissingFieldsKeepTheirDefaults) {
    const PlayerData p = PlayerData::fromJsonText(
        R"({"TotalMoney":5,"GameWorlds":{"ListWorlds":[{"ListLevels":[{"Id":2}]}]}})");
    EXPECT_EQ(p.TotalMoney, 5);
    // A record without a version is accepted and reads as 0.0, so code that compares versions has
    // to cope with that value.
    EXPECT_EQ(p.GameVersion, 0.0);
    ASSERT_EQ(p.GameWorlds.ListWorlds.size(), 1u);
    ASSERT_EQ(p.GameWorlds.ListWorlds[0].ListLevels.size(), 1u);
    EXPECT_EQ(p.GameWorlds.ListWorlds[0].ListLevels[0].Id, 2);
    // An absent list reads as an empty one and not as an error, so callers cannot assume that a
    // level has roads.
    EXPECT_TRUE(p.GameWorlds.ListWorlds[0].ListLevels[0].ListRoads.empty());
}

TEST(PlayerData, UnreadableTextFailsNamingWhereAndWhy) {
    struct Case {
        const char* text;
        const char* mention;
    };
    // Paths are joined with slashes and include list indexes. In the nested case the first level
    // is empty, which is allowed, and the second has a number for Locked, so the path holds index
    // 1. A fraction is refused, not truncated, and null is not treated as a missing field.
    const Case cases[] = {
        {"{not json", "not valid JSON"},
        {"", "not valid JSON"},
        {"[1,2]", "the save record"},
        {R"({"TotalMoney":"lots"})", "TotalMoney"},
        {R"({"TotalMoney":1.5})", "TotalMoney"},
        {R"({"GameWorlds":{"ListWorlds":[{"ListLevels":[{},{"Locked":1}]}]}})",
         "GameWorlds/ListWorlds/0/ListLevels/1/Locked"},
        {R"({"GameWorlds":{"ListWorlds":{}}})", "GameWorlds/ListWorlds"},
        {R"({"ListUpgradePlayerData":[{"Id":null}]})", "ListUpgradePlayerData/0/Id"},
    };
    for (const Case& c : cases) {
        try {
            PlayerData::fromJsonText(c.text);
            // Reached when the text was accepted. An exception of another type, such as the
            // parser's own, is not caught below and fails the test, so readers can rely on
            // std::invalid_argument.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.mention), std::string::npos)
                << c.text << " -> " << e.what();
        }
    }
}
