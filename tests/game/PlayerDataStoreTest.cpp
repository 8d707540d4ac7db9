/*
 * Runs the store over real settings files in a scratch folder and compares its records with the
 * shipped content, the level tables or a freshly generated record. A typical test builds a
 * PlayerData, ages or damages it, plants its JSON with storeText(), then calls open() and
 * LoadPLayerData(). Text has to be planted before open(), which creates the Settings object the
 * store works on, and mode flags are set between open() and the load. Results are checked in
 * memory through playerData() and on disk through a separate Settings object over the same folder.
 */
#include "game/PlayerDataStore.h"

#include "tests/game/TestFolder.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

// The build has to define this macro as a path to the game's content; the file does not compile
// without it. Tests that need other content make their own root in a TestFolder.
const std::filesystem::path kContent = GATEHOLD_CONTENT_DIR;

// Loads the catalogue anew on each call and returns it by value, so a change made through one
// store's list cannot reach another test.
std::vector<EnemyTemplateInfo> shippedEnemies() {
    return EnemyCatalogue::load(engine::Resources(kContent));
}

/// A settings store and a content root in a fresh folder; `open()` makes a new store over
/// them, as a new start of the game would.
class PlayerDataStoreTest : public ::testing::Test {
protected:
    // Must stay ahead of settingsFolder, which is built from it, because members are initialised
    // in declaration order. Destruction runs the other way, so the store goes before the resources
    // and settings it was given.
    TestFolder folder;
    std::filesystem::path settingsFolder = folder / "settings";
    std::unique_ptr<engine::Settings> settings;
    engine::Resources resources{kContent};
    std::unique_ptr<PlayerDataStore> store;

    // Passing null selects the shipped content. The returned reference ends with the next open(),
    // which destroys the store behind it, so a test that opens twice has to take the new
    // reference.
    PlayerDataStore& open(const engine::Resources* content = nullptr) {
        // The old store goes first because it was built over the Settings object that the next
        // line replaces.
        store.reset();
        settings = std::make_unique<engine::Settings>(settingsFolder);
        store = std::make_unique<PlayerDataStore>(*settings, content ? *content : resources,
                                                  shippedEnemies());
        return *store;
    }

    /// Stores `text` under "playerData" as a previous run would have.
    void storeText(const std::string& text) {
        engine::Settings s(settingsFolder);
        s.setString(PlayerDataStore::kPlayerDataKey, text);
        // ASSERT_TRUE leaves this helper and not the calling test, so after a failed flush the
        // test goes on with whatever was stored before.
        ASSERT_TRUE(s.flush());
    }

    std::string storedText() {
        // Uses a new Settings object so the answer comes from disk. A value the open store has set
        // but not flushed does not show up here.
        return engine::Settings(settingsFolder).getString(PlayerDataStore::kPlayerDataKey);
    }
};

/// What the generator builds, without touching any real settings.
PlayerData generatedRecord(bool testMode) {
    // Everything the store needs is local, and the record is returned by value, so the result
    // outlives the folder and settings. Tests that compare with this record check agreement with
    // the generator; the generator's own values are checked against the tables further down.
    TestFolder f;
    engine::Settings s(f.path());
    engine::Resources r(kContent);
    PlayerDataStore store(s, r, shippedEnemies());
    // Has to be set before the record is created: the flag decides start gold, unlocked levels,
    // upgrades and total money.
    store.testMode = testMode;
    // EXPECT is required here, since a fatal ASSERT returns without a value and does not compile
    // in a function that returns one.
    EXPECT_TRUE(store.CreateJsonPlayerData());
    return store.playerData();
}

// Keeps the stored order, so a comparison with this list checks the order of the upgrades as well
// as their ids.
std::vector<int> upgradeIds(const PlayerData& p) {
    std::vector<int> ids;
    for (const auto& u : p.ListUpgradePlayerData)
        ids.push_back(u.Id);
    return ids;
}

// The reference points into `p`, so the record must be a named object that outlives it; a
// temporary would leave it dangling. A record without worlds throws here.
const std::vector<Level>& levelsOf(const PlayerData& p) {
    return p.GameWorlds.ListWorlds.at(0).ListLevels;
}

/// Progress a player could have made on a record; content untouched.
void makeProgress(PlayerData& p) {
    // Needs a record with at least four levels in its first world. These values differ from what
    // the generator gives, so a load that lost them would be noticed.
    p.TotalMoney = 777;
    p.TotalScore = 12;
    p.IdLevelOpened = 3;
    p.ListUpgradePlayerData.push_back({3, 2});
    auto& levels = p.GameWorlds.ListWorlds[0].ListLevels;
    for (int l = 0; l < 3; ++l) {
        levels[std::size_t(l)].Locked = false;
        // Levels 0, 1 and 2 get 3, 2 and 1 stars with scores 100, 101 and 102. Distinct values
        // reveal a migration that mixes up levels.
        levels[std::size_t(l)].maxStars = 3 - l;
        levels[std::size_t(l)].TotalScoreLevel = 100 + l;
    }
    // Level 3 is open but has no stars: it is the next one to play after three wins, in line with
    // IdLevelOpened.
    levels[3].Locked = false;
}

} // namespace

// ---- Loading ---------------------------------------------------------------------------------

TEST_F(PlayerDataStoreTest, FirstStartReadsTheInitialRecordAndStoresItAtOnce) {
    PlayerDataStore& s = open();
    s.LoadPLayerData();
    // The expected record is read from the content file itself, so editing the shipped record does
    // not break the test.
    const PlayerData initial = PlayerData::fromJsonText(readFile(kContent / "quorInit.json"));
    EXPECT_EQ(s.playerData(), initial);
    EXPECT_EQ(storedText(), initial.toJsonText()); // flushed to disk, not only in memory
}

TEST_F(PlayerDataStoreTest, LaterStartsReadTheStoredRecord) {
    PlayerData p = generatedRecord(false);
    // Without this progress the stored record could be mistaken for a newly built one, and a load
    // that ignored the stored text might pass.
    makeProgress(p);
    storeText(p.toJsonText());
    PlayerDataStore& s = open();
    s.LoadPLayerData();
    EXPECT_EQ(s.playerData(), p);
}

TEST_F(PlayerDataStoreTest, SavingAndLoadingAgainKeepsEveryField) {
    PlayerData p = generatedRecord(true);
    makeProgress(p);
    // Road 1 exists because level 5 has two roads, and wave 2 because a generated road has five
    // waves. The counters set here belong to a level in play, so the test covers those fields too.
    auto& wave = p.GameWorlds.ListWorlds[0].ListLevels[5].ListRoads[1].ListWaves[2];
    wave.currentSpawnEnemy = 4;
    // 2.25 has an exact binary form, so the trip through JSON text cannot alter it.
    wave.TimeStart = 2.25f;
    p.GameWorlds.ListWorlds[0].ListLevels[5].TotalEscaped = 3;
    p.GameWorlds.ListWorlds[0].ListLevels[5].ListRoads[1].currentWave = 2;
    {
        // The block limits the name `s`, not the store: the fixture keeps that alive until the
        // next open() replaces it together with its settings.
        PlayerDataStore& s = open();
        s.setPlayerData(p);
        ASSERT_TRUE(s.SavePlayerData());
    }
    PlayerDataStore& s = open();
    s.LoadPLayerData();
    EXPECT_EQ(s.playerData(), p);
}

TEST_F(PlayerDataStoreTest, ARecordOfVersion194OrLaterIsUsedUnchanged) {
    // 1.94 is the boundary itself, so this pins the comparison as "1.94 or later is current". Each
    // pass overwrites the record stored by the one before.
    for (double version : {1.94, 1.95, 2.0}) {
        PlayerData p = generatedRecord(false);
        p.GameVersion = version;
        // Content that the migration would rewrite stays as stored.
        p.GameWorlds.ListWorlds[0].ListLevels[1].ListRoads[0].ListWaves[4].TimeStart = 42;
        p.GameWorlds.ListWorlds[0].ListLevels[1].ListEnemyHealthNew = {{0, 1}};
        storeText(p.toJsonText());
        PlayerDataStore& s = open();
        s.LoadPLayerData();
        EXPECT_EQ(s.playerData(), p) << version;
        // Comparing the text as well shows that loading a current record did not store a changed
        // version of it.
        EXPECT_EQ(storedText(), p.toJsonText()) << version;
    }
}

TEST_F(PlayerDataStoreTest, ARecordOfVersion19IsMigratedKeepingProgress) {
    PlayerData old = generatedRecord(false);
    makeProgress(old);
    // Versions are compared as numbers, so 1.9 lies below 1.94 and the migration runs.
    old.GameVersion = 1.9;
    // An older build's content: other health, start times and spawns.
    Level& level1 = old.GameWorlds.ListWorlds[0].ListLevels[1];
    level1.ListEnemyHealthNew = {{0, 1}};
    level1.ListEnemyRewardAmtNew = {};
    level1.ListRoads[0].ListWaves[4].TimeStart = 99;
    level1.ListRoads[0].ListWaves[4].ListSpawnEnemy.resize(2);
    // Kept in step with the shortened spawn list, so the old record agrees with itself and differs
    // from the tables only by its age.
    level1.ListRoads[0].ListWaves[4].TotalEnemies = 2;
    level1.TotalMoneyWin = 45; // not level content: stays
    storeText(old.toJsonText());

    PlayerDataStore& s = open();
    s.LoadPLayerData();
    const PlayerData& p = s.playerData();
    // Once stamped with 1.94 the record counts as current, so the next start takes it unchanged.
    EXPECT_EQ(p.GameVersion, 1.94);
    EXPECT_EQ(p.TotalMoney, 777);
    EXPECT_EQ(p.TotalScore, 12);
    EXPECT_EQ(p.IdLevelOpened, 3);
    EXPECT_EQ(p.ListUpgradePlayerData, old.ListUpgradePlayerData);
    // Two references are needed from here on: what the player earned is compared with the old
    // record, level content with a fresh one.
    const PlayerData fresh = generatedRecord(false);
    for (std::size_t l = 0; l < 15; ++l) {
        const Level& got = levelsOf(p)[l];
        const Level& before = levelsOf(old)[l];
        EXPECT_EQ(got.Locked, before.Locked) << l;
        EXPECT_EQ(got.maxStars, before.maxStars) << l;
        EXPECT_EQ(got.TotalScoreLevel, before.TotalScoreLevel) << l;
        // Level 1 shows the difference: the tables give 60, the old record held 45, and 45 has to
        // survive.
        EXPECT_EQ(got.TotalMoneyWin, before.TotalMoneyWin) << l;
        EXPECT_EQ(got.ListEnemyHealthNew, levelsOf(fresh)[l].ListEnemyHealthNew) << l;
        EXPECT_EQ(got.ListEnemyRewardAmtNew, levelsOf(fresh)[l].ListEnemyRewardAmtNew) << l;
        ASSERT_EQ(got.ListRoads.size(), levelsOf(fresh)[l].ListRoads.size()) << l;
        for (std::size_t r = 0; r < got.ListRoads.size(); ++r)
            for (std::size_t i = 0; i < 5; ++i) {
                const Wave& w = got.ListRoads[r].ListWaves[i];
                const Wave& f = levelsOf(fresh)[l].ListRoads[r].ListWaves[i];
                EXPECT_EQ(w.TimeStart, f.TimeStart);
                EXPECT_EQ(w.TotalEnemies, f.TotalEnemies);
                // A fatal check, because the loop below indexes both lists with the same k and
                // would run past the shorter one.
                ASSERT_EQ(w.ListSpawnEnemy.size(), f.ListSpawnEnemy.size());
                for (std::size_t k = 0; k < w.ListSpawnEnemy.size(); ++k) {
                    EXPECT_EQ(w.ListSpawnEnemy[k].IdEnemy, f.ListSpawnEnemy[k].IdEnemy);
                    EXPECT_EQ(w.ListSpawnEnemy[k].Id, int(k));
                    // After the migration every spawn waits 0.5 s, bosses included.
                    EXPECT_EQ(w.ListSpawnEnemy[k].TimeSpawn, 0.5f);
                }
            }
    }
    // This wave had been cut to two spawns, so finding a boss at its end proves the list was
    // refilled. It also ensures that the 0.5 s check above met at least one boss.
    EXPECT_EQ(levelsOf(p)[1].ListRoads[0].ListWaves[4].ListSpawnEnemy.back().IdEnemy, 8);
    EXPECT_EQ(storedText(), p.toJsonText()); // the migration saved
}

TEST_F(PlayerDataStoreTest, AMigratedRecordMissingLevelsRoadsAndWavesIsCompleted) {
    PlayerData old = generatedRecord(false);
    auto& levels = old.GameWorlds.ListWorlds[0].ListLevels;
    levels.resize(4);       // levels 4 to 14 missing
    levels[0].maxStars = 3; // levels 0 to 3 won, so level 4 opens
    levels[1].maxStars = 1;
    levels[2].maxStars = 2;
    levels[3].maxStars = 1;
    for (auto& l : levels)
        l.Locked = false;
    levels[3].ListRoads.resize(1);              // road 1 missing
    // Together with the cuts above, this leaves gaps at three depths, so completing only the
    // top-level list would not pass.
    levels[2].ListRoads[0].ListWaves.resize(3); // waves 3 and 4 missing
    old.GameVersion = 1.9;
    old.TotalMoney = 50;
    storeText(old.toJsonText());

    PlayerDataStore& s = open();
    s.LoadPLayerData();
    const auto& got = levelsOf(s.playerData());
    // Fatal, because the checks below index up to level 14.
    ASSERT_EQ(got.size(), 15u);
    EXPECT_EQ(got[3].ListRoads.size(), 2u);
    EXPECT_EQ(got[2].ListRoads[0].ListWaves.size(), 5u);
    EXPECT_EQ(got[2].ListRoads[0].ListWaves[4].TotalEnemies, 20);
    EXPECT_EQ(got[3].maxStars, 1);
    EXPECT_FALSE(got[4].Locked);
    // Opening goes one level past the last one won. Level 4 was added by the migration and not
    // played, so level 5 and those after it stay locked.
    for (std::size_t l = 5; l < 15; ++l)
        EXPECT_TRUE(got[l].Locked) << l;
    EXPECT_EQ(got[14].Name, "Level 14");
    // 300 is the normal start gold of level 14; a level built in test mode would have 3000.
    EXPECT_EQ(got[14].TotalCurrentGold, 300);
    EXPECT_EQ(s.playerData().TotalMoney, 50);
}

TEST_F(PlayerDataStoreTest, ACurrentRecordMissingRoadsIsCompletedAndSaved) {
    PlayerData p = generatedRecord(false);
    // Level 9 has three roads and loses the last one. The version is current, so completion cannot
    // depend on the migration.
    p.GameWorlds.ListWorlds[0].ListLevels[9].ListRoads.resize(2);
    storeText(p.toJsonText());
    PlayerDataStore& s = open();
    s.LoadPLayerData();
    // Nothing but the missing road was changed, so a correct completion gives back exactly the
    // generated record.
    EXPECT_EQ(s.playerData(), generatedRecord(false));
    EXPECT_EQ(storedText(), s.playerData().toJsonText());
}

TEST_F(PlayerDataStoreTest, AnUnreadableStoredRecordIsKeptAsideAndTheInitialRecordUsed) {
    // The text breaks off inside a literal, so it does not parse. The 9000 gold near its start is
    // readable to the eye but must not be picked out of the damaged text.
    const std::string bad = R"({"TotalMoney": 9000, "GameWorlds": {"ListWorlds": [tru)";
    storeText(bad);
    {
        PlayerDataStore& s = open();
        s.LoadPLayerData();
        EXPECT_EQ(s.playerData(), PlayerData::fromJsonText(readFile(kContent / "quorInit.json")));
    }
    engine::Settings after(settingsFolder);
    EXPECT_EQ(after.getString("playerData.unreadable"), bad);
    // The fixture's store still exists here; only the reference to it ended with the block.
    EXPECT_EQ(after.getString("playerData"), store->playerData().toJsonText());

    // A second damaged record does not replace the first one kept. (Without its backup
    // copy: a sound backup would be used instead, see PlayerDataRecoveryTest.)
    storeText(R"({"TotalMoney":"x"})");
    std::filesystem::remove(settingsFolder / "settings.json.bak");
    open().LoadPLayerData();
    engine::Settings again(settingsFolder);
    EXPECT_EQ(again.getString("playerData.unreadable"), bad);
    EXPECT_EQ(again.getString("playerData.unreadable-2"), R"({"TotalMoney":"x"})");
}

TEST_F(PlayerDataStoreTest, AMissingOrBrokenInitialRecordIsBuiltFromTheTables) {
    // Three ways to have no usable initial record: no file, text cut short, and valid JSON that is
    // not an object. The cast gives the list one element type, since a bare nullptr would not
    // match the string literals.
    for (const char* initial : {static_cast<const char*>(nullptr), "{\"GameWorlds\":", "[]"}) {
        TestFolder content;
        if (initial)
            content.write("quorInit.json", initial);
        engine::Resources contentRoot(content.path());
        // The previous round saved a record here. Left in place, it would be loaded and the
        // initial record would not be consulted.
        std::filesystem::remove_all(settingsFolder);
        {
            engine::Settings s(settingsFolder);
            // Unrelated settings have to survive a load that falls back to the tables. A direct
            // call of CreateJsonPlayerData() behaves differently and removes them.
            s.setFloat("musicVolumeBgm", 0.25f);
            s.setString("openedRewardTimeFinal", "638000000000000000");
            ASSERT_TRUE(s.flush());
        }
        PlayerDataStore& s = open(&contentRoot);
        s.LoadPLayerData();
        EXPECT_EQ(s.playerData(), generatedRecord(false)) << (initial ? initial : "(missing)");
        engine::Settings after(settingsFolder);
        EXPECT_EQ(after.getFloat("musicVolumeBgm"), 0.25f);
        EXPECT_EQ(after.getString("openedRewardTimeFinal"), "638000000000000000");
        EXPECT_EQ(after.getString("playerData"), s.playerData().toJsonText());
    }
}

TEST_F(PlayerDataStoreTest, TheGeneratorFlagReplacesTheLoadedRecord) {
    PlayerData p = generatedRecord(false);
    makeProgress(p);
    storeText(p.toJsonText());
    PlayerDataStore& s = open();
    // Both flags must be set before loading. The stored record is sound and has progress, so the
    // expected result shows that the flag wins over it and that test mode is respected.
    s.generateJsonGame = true;
    s.testMode = true;
    s.LoadPLayerData();
    EXPECT_EQ(s.playerData(), generatedRecord(true));
}

// ---- Generator ---------------------------------------------------------------------------

TEST_F(PlayerDataStoreTest, GeneratorBuildsANormalOrATestRecord) {
    struct Case {
        bool testMode;
        int unlockedLevels;
        int skipTutorial;
        int totalMoney;
        std::vector<int> upgrades;
        // Indexed by level Id, with one entry for each of the 15 levels. Test mode gives ten times
        // the normal amount: level 3 starts with 700 or with 7000.
        std::vector<int> startGold;
    };
    const Case cases[] = {
        {false,
         1,
         0,
         0,
         {0},
         {100, 200, 300, 700, 700, 700, 700, 400, 500, 500, 300, 500, 300, 300, 300}},
        {true,
         15,
         1,
         2000,
         {0, 3, 6, 7, 8, 4, 1},
         {1000, 2000, 3000, 7000, 7000, 7000, 7000, 4000, 5000, 5000, 3000, 5000, 3000, 3000,
          3000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.testMode ? "test mode" : "normal");
        std::filesystem::remove_all(settingsFolder);
        {
            engine::Settings before(settingsFolder);
            // Planted so that their removal can be checked below: creating a record directly also
            // clears settings that are not part of it.
            before.setFloat("musicVolumeSfx", 0.1f);
            before.setString("openedRewardTimeFinal", "1");
            ASSERT_TRUE(before.flush());
        }
        PlayerDataStore& s = open();
        s.testMode = c.testMode;
        ASSERT_TRUE(s.CreateJsonPlayerData());
        const PlayerData& p = s.playerData();
        EXPECT_EQ(p.GameVersion, 1.94);
        EXPECT_EQ(p.TotalMoney, c.totalMoney);
        EXPECT_EQ(p.TotalScore, 0);
        EXPECT_EQ(p.IdLevelOpened, 0);
        EXPECT_EQ(upgradeIds(p), c.upgrades);
        for (const auto& u : p.ListUpgradePlayerData)
            EXPECT_EQ(u.NumUpgrade, 0);
        ASSERT_EQ(p.GameWorlds.ListWorlds.size(), 1u);
        // The world's own flag is true in both modes, even though levels inside it are open. Code
        // that reads it as "not playable" would shut the player out.
        EXPECT_TRUE(p.GameWorlds.ListWorlds[0].Locked);
        EXPECT_EQ(p.GameWorlds.ListWorlds[0].NameWorld, "World 0");
        int unlocked = 0;
        for (const Level& l : levelsOf(p)) {
            unlocked += l.Locked ? 0 : 1;
            EXPECT_EQ(l.TotalCurrentGold, c.startGold[std::size_t(l.Id)]) << l.Id;
        }
        EXPECT_EQ(unlocked, c.unlockedLevels);
        // In normal mode the count of one does not say which level is open; this line fixes it as
        // level 0.
        EXPECT_FALSE(levelsOf(p)[0].Locked);

        engine::Settings after(settingsFolder);
        // The default of -1 keeps a missing key apart from a stored 0, which is the expected value
        // in normal mode.
        EXPECT_EQ(after.getInt("skipTutorial", -1), c.skipTutorial);
        EXPECT_FALSE(after.has("musicVolumeSfx"));
        EXPECT_FALSE(after.has("openedRewardTimeFinal"));
        EXPECT_EQ(after.getString("playerData"), p.toJsonText());
    }
}

TEST_F(PlayerDataStoreTest, GeneratorCopiesTheLevelTablesIntoTheRecord) {
    const PlayerData p = generatedRecord(false);
    const auto& levels = levelsOf(p);
    ASSERT_EQ(levels.size(), 15u);
    // Roads for each level, 29 in total, which at five waves each makes 145 waves to compare.
    const std::vector<std::size_t> roads{1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 2, 2, 2, 2, 2};
    const std::vector<int> winGold{60, 60, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30};
    std::vector<SerializeDictionary> rewards, health;
    // Fills `rewards` and `health` as well as returning the spawns, so it has to run before the
    // loop indexes those two by level.
    const SpawnTable spawns = LevelTables::mountLevels(rewards, health);
    const WaveTimeTable times = LevelTables::mountLevelsWaveTimeSpawn();
    int spawnCount = 0;
    for (std::size_t l = 0; l < 15; ++l) {
        const Level& lv = levels[l];
        EXPECT_EQ(lv.Id, int(l));
        EXPECT_EQ(lv.Name, "Level " + std::to_string(l));
        EXPECT_EQ(lv.MaxEnemyPass, 10);
        EXPECT_EQ(lv.TotalMoneyWin, winGold[l]);
        EXPECT_EQ(lv.ListIdTowers, (std::vector<int>{0, 1, 3, 4, 6, 7, 8}));
        EXPECT_EQ(lv.ListEnemyRewardAmtNew, rewards[l]);
        EXPECT_EQ(lv.ListEnemyHealthNew, health[l]);
        EXPECT_TRUE(lv.ListTowers.empty());
        ASSERT_EQ(lv.ListRoads.size(), roads[l]) << l;
        for (std::size_t r = 0; r < roads[l]; ++r) {
            const Road& road = lv.ListRoads[r];
            EXPECT_EQ(road.Name, "Road " + std::to_string(r));
            EXPECT_EQ(road.IdLevel, int(l));
            // TotalWaves is 4 although the road holds five waves; it equals the index of the last
            // wave, not the length of the list.
            EXPECT_EQ(road.TotalWaves, 4);
            ASSERT_EQ(road.ListWaves.size(), 5u);
            for (std::size_t i = 0; i < 5; ++i) {
                const Wave& w = road.ListWaves[i];
                // The key is made of world, level, road and wave. at() throws on a missing key, so
                // a gap in the table fails the test instead of passing as an empty wave.
                const auto& ids = spawns.at(LevelTables::spawnKey(0, int(l), int(r), int(i)));
                EXPECT_EQ(w.Name, "Wave " + std::to_string(i));
                EXPECT_EQ(w.IdRoad, int(r));
                EXPECT_EQ(w.TimeStart,
                          times.at(LevelTables::getStringArrayLevelRoad(int(l), int(r)))[i]);
                EXPECT_EQ(w.TotalEnemies, int(ids.size()));
                ASSERT_EQ(w.ListSpawnEnemy.size(), ids.size());
                for (std::size_t k = 0; k < ids.size(); ++k) {
                    const SpawnEnemy& e = w.ListSpawnEnemy[k];
                    EXPECT_EQ(e.Id, int(k));
                    EXPECT_EQ(e.IdEnemy, ids[k]);
                    EXPECT_EQ(e.Enemy, EnemyCatalogue::templatePath(ids[k]));
                    // A boss (templates 8 to 14) waits one second more.
                    EXPECT_EQ(e.TimeSpawn, ids[k] >= 8 ? 1.5f : 0.5f);
                    ++spawnCount;
                }
            }
        }
    }
    // The loop compares the record with the tables it was built from, so entries lost from both
    // would go unnoticed. This fixed total catches that.
    EXPECT_EQ(spawnCount, 1599);
}

TEST_F(PlayerDataStoreTest, GeneratorWritesAFileOnlyWhereItIsTold) {
    TestFolder content;
    // A private copy of the content lets the test see whether the generator writes into its
    // content root, without putting the shipped file at risk.
    content.write("quorInit.json", readFile(kContent / "quorInit.json"));
    engine::Resources contentRoot(content.path());
    PlayerDataStore& s = open(&contentRoot);
    ASSERT_TRUE(s.CreateJsonPlayerData()); // no output set: no file anywhere
    EXPECT_EQ(readFile(content / "quorInit.json"), readFile(kContent / "quorInit.json"));
    std::size_t files = 0;
    // Walks subfolders too and counts folders as entries, so anything new below the root raises
    // the count above 1.
    for (auto& e : std::filesystem::recursive_directory_iterator(content.path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1u);

    // Makes the new record differ from the normal one, so the last check shows that the content
    // file was left alone even when there was something different to write.
    s.testMode = true;
    s.generatorOutput = folder / "out.json";
    ASSERT_TRUE(s.CreateJsonPlayerData());
    EXPECT_EQ(readFile(folder / "out.json"), s.playerData().toJsonText());
    EXPECT_EQ(readFile(content / "quorInit.json"), readFile(kContent / "quorInit.json"));
}

TEST_F(PlayerDataStoreTest, WritingTheRecordFileFailsCleanlyWhenTheFolderIsMissing) {
    PlayerDataStore& s = open();
    s.LoadPLayerData();
    // A missing parent folder makes the write report failure, and the next line checks that the
    // folder is not created along the way.
    EXPECT_FALSE(s.GenerateJsonPlayerData(folder / "no-such-folder" / "x.json"));
    EXPECT_FALSE(std::filesystem::exists(folder / "no-such-folder"));
    // Replacing an existing file leaves no temporary file behind.
    folder.write("x.json", "old");
    EXPECT_TRUE(s.GenerateJsonPlayerData(folder / "x.json"));
    EXPECT_EQ(readFile(folder / "x.json"), s.playerData().toJsonText());
    std::size_t files = 0;
    // rfind with position 0 tests for a prefix. A leftover such as "x.json.tmp" would match as
    // well and raise the count to 2.
    for (auto& e : std::filesystem::directory_iterator(folder.path()))
        files += e.path().filename().string().rfind("x.json", 0) == 0 ? 1 : 0;
    EXPECT_EQ(files, 1u);
}

// ---- Gold --------------------------------------------------------------------------------

TEST_F(PlayerDataStoreTest, GoldChangesGoThroughThePropertyAndItsListener) {
    PlayerDataStore& s = open();
    s.LoadPLayerData();
    std::vector<int> shown;
    // Set after loading, so the list starts with the first change below. It must stay alive as
    // long as the listener can be called.
    s.onTotalMoneyChanged = [&](int v) { shown.push_back(v); };
    s.setTotalPlayerDataMoney(100);
    s.addPlayerMoney(60);
    s.subtractPlayerMoney(200); // no lower bound
    // 100 is set, 100 + 60 gives 160, and 160 - 200 gives -40: one call per change, each with the
    // new total.
    EXPECT_EQ(shown, (std::vector<int>{100, 160, -40}));
    EXPECT_EQ(s.playerData().TotalMoney, -40);
    EXPECT_EQ(s.goldText(), "-40");
    // One below the limit, so adding 60 would pass 2147483647, and signed overflow is undefined in
    // C++.
    s.setTotalPlayerDataMoney(std::numeric_limits<int>::max() - 1);
    s.addPlayerMoney(60); // held at the top of the range instead of wrapping
    EXPECT_EQ(s.TotalPlayerDataMoney(), std::numeric_limits<int>::max());
    // Checks that the text on disk can be read and is written back identically; it makes no claim
    // about which gold value was saved.
    EXPECT_EQ(storedText(), PlayerData::fromJsonText(storedText()).toJsonText());
}
