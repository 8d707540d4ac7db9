/*
 * Tests two separate checks on a save record: keyProblems() looks at raw JSON for missing, unknown
 * or mistyped keys, and repair() looks at a typed PlayerData for values out of range. Both tests
 * are tables in which each case copies the same sound record, damages one thing and searches the
 * report for a given text. For repair() the record is also compared afterwards, so damage must be
 * mended without touching anything else. The small record and the small limits belong together; a
 * change to one may make the sound record count as damaged.
 */
#include "game/RecordCheck.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

/// A small record of one world, two levels, one road, one wave and one spawn.
PlayerData smallRecord() {
    PlayerData p;
    World w;
    // Two levels, so that a path in a report can show index 1 and a wrong index would be noticed.
    for (int l = 0; l < 2; ++l) {
        Level lv;
        lv.Id = l;
        lv.MaxEnemyPass = 10;
        lv.TotalMoneyWin = 60;
        lv.TotalCurrentGold = 100;
        lv.ListIdTowers = {0, 3};
        // Rewards and health cover enemies 0 and 1, the two templates that smallLimits() allows.
        lv.ListEnemyRewardAmtNew = {{0, 4}, {1, 6}};
        lv.ListEnemyHealthNew = {{0, 30}, {1, 50}};
        Road r;
        // The accepted range is 0 to 4 and the fallback is 4, so this value stays put even though
        // the road holds a single wave.
        r.TotalWaves = 4;
        Wave wv;
        SpawnEnemy s;
        s.IdEnemy = 1;
        wv.ListSpawnEnemy = {s, s};
        // Agrees with the two spawns put in the list above.
        wv.TotalEnemies = 2;
        r.ListWaves.push_back(wv);
        lv.ListRoads.push_back(r);
        w.ListLevels.push_back(lv);
    }
    p.GameWorlds.ListWorlds.push_back(w);
    // Tower 3 has an upgrade level of 2, the highest that is accepted, so the sound record also
    // tests the upper edge.
    p.ListUpgradePlayerData = {{0, 0}, {3, 2}};
    p.GameVersion = 1.94;
    p.TotalMoney = 500;
    return p;
}

RecordLimits smallLimits() {
    RecordLimits l;
    // With two levels the valid level indexes are 0 and 1, which is why the case with
    // IdLevelOpened set to 2 is out of range. Limits not set here keep their defaults.
    l.levelsPerWorld = 2;
    l.enemyTemplates = 2;
    return l;
}

} // namespace

TEST(RecordCheck, MissingUnknownAndMistypedKeysAreNamedByTheirPath) {
    const RecordCheck::Json good = smallRecord();
    // Fatal, because if the undamaged record already had problems, the cases below would prove
    // nothing.
    ASSERT_TRUE(RecordCheck::keyProblems(good).empty());
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*damage)(RecordCheck::Json&);
        const char* mention;
    };
    const Case cases[] = {
        {"misspelt top key",
         [](RecordCheck::Json& j) {
             // A misspelling leaves the right name missing and the wrong name unknown. This case
             // looks for the first message, and the misspelt level key further down looks for the
             // second.
             j["TotalMony"] = j["TotalMoney"];
             j.erase("TotalMoney");
         },
         "TotalMoney: missing"},
        {"unknown top key", [](RecordCheck::Json& j) { j["Extra"] = 1; }, "Extra: unknown key"},
        {"misspelt level key",
         [](RecordCheck::Json& j) {
             auto& lv = j["GameWorlds"]["ListWorlds"][0]["ListLevels"][1];
             lv["maxStar"] = lv["maxStars"];
             lv.erase("maxStars");
         },
         "GameWorlds/ListWorlds/0/ListLevels/1/maxStar: unknown key"},
        {"missing spawn key",
         [](RecordCheck::Json& j) {
             // Damages the second spawn, so the path must carry index 1 at the deepest level of
             // the record.
             j["GameWorlds"]["ListWorlds"][0]["ListLevels"][0]["ListRoads"][0]["ListWaves"][0]
              ["ListSpawnEnemy"][1]
                  .erase("IdEnemy");
         },
         "ListWaves/0/ListSpawnEnemy/1/IdEnemy: missing"},
        {"missing dictionary list",
         [](RecordCheck::Json& j) {
             // Removes one of the two parallel lists. The keys alone would have nothing to pair
             // with, so the dictionary cannot be read without it.
             j["GameWorlds"]["ListWorlds"][0]["ListLevels"][0]["ListEnemyHealthNew"].erase(
                 "_values");
         },
         "ListEnemyHealthNew/_values: missing"},
        {"record of the wrong kind",
         [](RecordCheck::Json& j) { j["GameWorlds"]["ListWorlds"][0] = 3; },
         "GameWorlds/ListWorlds/0: expected a JSON object"},
        {"not an object", [](RecordCheck::Json& j) { j = RecordCheck::Json::array(); },
         "the save record: expected a JSON object"},
    };
    for (const Case& c : cases) {
        RecordCheck::Json j = good;
        c.damage(j);
        // The findings are joined into one text and searched for the expected part, so a case may
        // produce further findings without failing.
        const std::string found = RecordCheck::summary(RecordCheck::keyProblems(j));
        EXPECT_NE(found.find(c.mention), std::string::npos) << c.name << ": " << found;
    }
}

TEST(RecordCheck, ValuesOutsideTheirRangesAreResetAndTheRestKept) {
    const PlayerData fresh = smallRecord();
    struct Case {
        const char* name;
        void (*damage)(PlayerData&);
        // Written as a change to the record before the damage. An empty function therefore means
        // that the old value has to come back.
        void (*expect)(PlayerData&); ///< what the repaired record holds, applied to a copy
        const char* mention;
    };
    auto level = [](PlayerData& p, int l) -> Level& {
        return p.GameWorlds.ListWorlds[0].ListLevels[std::size_t(l)];
    };
    (void)level;
    // Two kinds of repair appear here. Player totals, indexes, stars and upgrade levels fall back
    // to 0: gold of -1 becomes 0, not the 500 in the fresh record. Level content is taken from the
    // fresh record or put right there, so an escape limit of 0 returns to 10. Tower ids and
    // upgrades that match no tower are dropped.
    const Case cases[] = {
        {"negative gold", [](PlayerData& p) { p.TotalMoney = -1; },
         [](PlayerData& p) { p.TotalMoney = 0; }, "TotalMoney: -1 is outside 0..1000000000"},
        {"gold at the int limit", [](PlayerData& p) { p.TotalMoney = INT_MAX; },
         [](PlayerData& p) { p.TotalMoney = 0; }, "TotalMoney: 2147483647"},
        {"score below 0", [](PlayerData& p) { p.TotalScore = INT_MIN; },
         [](PlayerData& p) { p.TotalScore = 0; }, "TotalScore"},
        {"level index INT_MIN", [](PlayerData& p) { p.IdLevelOpened = INT_MIN; },
         [](PlayerData& p) { p.IdLevelOpened = 0; }, "IdLevelOpened"},
        {"level index past the table", [](PlayerData& p) { p.IdLevelOpened = 2; },
         [](PlayerData& p) { p.IdLevelOpened = 0; }, "IdLevelOpened: 2 is outside 0..1"},
        {"world index", [](PlayerData& p) { p.IdWorldOpened = -1; },
         [](PlayerData& p) { p.IdWorldOpened = 0; }, "IdWorldOpened"},
        {"stars above 3",
         [](PlayerData& p) { p.GameWorlds.ListWorlds[0].ListLevels[1].maxStars = 4; },
         [](PlayerData& p) { p.GameWorlds.ListWorlds[0].ListLevels[1].maxStars = 0; },
         "ListLevels/1/maxStars: 4 is outside 0..3"},
        {"stars below 0",
         [](PlayerData& p) { p.GameWorlds.ListWorlds[0].ListLevels[0].maxStars = INT_MIN; },
         [](PlayerData& p) { p.GameWorlds.ListWorlds[0].ListLevels[0].maxStars = 0; },
         "ListLevels/0/maxStars"},
        {"reward base at the limit",
         [](PlayerData& p) { p.GameWorlds.ListWorlds[0].ListLevels[0].TotalMoneyWin = INT_MAX; },
         [](PlayerData&) {}, "ListLevels/0/TotalMoneyWin"},
        {"escape limit 0",
         [](PlayerData& p) { p.GameWorlds.ListWorlds[0].ListLevels[0].MaxEnemyPass = 0; },
         [](PlayerData&) {}, "MaxEnemyPass: 0 is outside 1..1000; reset to 10"},
        {"tower id outside the kinds",
         [](PlayerData& p) { p.GameWorlds.ListWorlds[0].ListLevels[0].ListIdTowers.push_back(9); },
         [](PlayerData&) {}, "ListIdTowers: 1 id(s) outside 0..8 dropped"},
        {"spawn index -1",
         [](PlayerData& p) {
             // The second spawn of level 1 has to be enemy 1 again afterwards, as in the fresh
             // record, not merely some id within range.
             p.GameWorlds.ListWorlds[0]
                 .ListLevels[1]
                 .ListRoads[0]
                 .ListWaves[0]
                 .ListSpawnEnemy[1]
                 .IdEnemy = -1;
         },
         [](PlayerData&) {}, "ListLevels/1/ListRoads/0/ListWaves/0/ListSpawnEnemy"},
        {"spawn index INT_MIN",
         [](PlayerData& p) {
             p.GameWorlds.ListWorlds[0]
                 .ListLevels[0]
                 .ListRoads[0]
                 .ListWaves[0]
                 .ListSpawnEnemy[0]
                 .IdEnemy = INT_MIN;
         },
         [](PlayerData&) {}, "put back from the level tables"},
        {"spawn counter past its wave",
         [](PlayerData& p) {
             // The lowest int stands for a counter far outside its wave; the repaired one must
             // equal the value from before the damage.
             p.GameWorlds.ListWorlds[0].ListLevels[0].ListRoads[0].ListWaves[0].currentSpawnEnemy =
                 INT_MIN;
         },
         [](PlayerData&) {}, "currentSpawnEnemy"},
        {"wave total past the waves",
         [](PlayerData& p) {
             p.GameWorlds.ListWorlds[0].ListLevels[0].ListRoads[0].TotalWaves = INT_MAX;
         },
         [](PlayerData&) {}, "TotalWaves: 2147483647 is outside 0..4; reset to 4"},
        {"health of 0",
         [](PlayerData& p) {
             // Enemy 1 has a health of 50 in the sound record, and that value has to be back after
             // the repair.
             p.GameWorlds.ListWorlds[0].ListLevels[0].ListEnemyHealthNew.Add(1, 0);
         },
         [](PlayerData&) {}, "ListEnemyHealthNew: enemy 1 -> 0"},
        {"reward of an unknown enemy",
         [](PlayerData& p) {
             // Enemy -7 has no entry in the fresh record, so the repair has to remove the pair and
             // leave the rewards of enemies 0 and 1.
             p.GameWorlds.ListWorlds[0].ListLevels[0].ListEnemyRewardAmtNew.Add(-7, 5);
         },
         [](PlayerData&) {}, "ListEnemyRewardAmtNew: enemy -7 -> 5"},
        {"upgrade of no tower kind",
         [](PlayerData& p) {
             // The extra entry has to disappear completely, leaving the upgrades of towers 0 and 3
             // in their order.
             p.ListUpgradePlayerData.push_back({INT_MIN, 0});
         },
         [](PlayerData&) {}, "is no tower kind"},
        {"upgrade level beyond the shop",
         [](PlayerData& p) { p.ListUpgradePlayerData[1].NumUpgrade = 77; },
         [](PlayerData& p) { p.ListUpgradePlayerData[1].NumUpgrade = 0; },
         "NumUpgrade: 77 is outside 0..2"},
    };
    for (const Case& c : cases) {
        PlayerData damaged = smallRecord();
        damaged.GameWorlds.ListWorlds[0].ListLevels[1].maxStars = 2; // progress to keep
        // Copied before the damage but after the stars are set, so it holds the progress that the
        // repair must leave alone.
        PlayerData expected = damaged;
        c.damage(damaged);
        c.expect(expected);
        const auto lines = RecordCheck::repair(damaged, &fresh, smallLimits());
        // Exactly one line per damage: a fault must not cause follow-up reports about fields that
        // were sound. It is fatal because lines[0] is read next.
        ASSERT_EQ(lines.size(), 1u) << c.name << ": " << RecordCheck::summary(lines);
        EXPECT_NE(lines[0].find(c.mention), std::string::npos) << c.name << ": " << lines[0];
        EXPECT_EQ(damaged, expected) << c.name << ": " << lines[0];
    }
    PlayerData sound = smallRecord();
    // A sound record must give no report, and the next line checks that it was not changed
    // silently either.
    EXPECT_TRUE(RecordCheck::repair(sound, &fresh, smallLimits()).empty());
    EXPECT_EQ(sound, smallRecord());
}
