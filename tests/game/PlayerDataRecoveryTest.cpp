// Stored records damaged or tampered with: the player's progress comes from the backup copy
// when the settings file's record cannot be used, the damaged file is set aside and never
// written over, and a record with a few values out of range keeps everything else.

#include "game/PlayerDataStore.h"

#include "tests/game/TestFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace {

const std::filesystem::path kContent = GATEHOLD_CONTENT_DIR;

std::vector<EnemyTemplateInfo> shippedEnemies() {
    return EnemyCatalogue::load(engine::Resources(kContent));
}

/// A generated record with some progress on it.
PlayerData recordWithProgress() {
    TestFolder f;
    engine::Settings s(f.path());
    engine::Resources r(kContent);
    PlayerDataStore store(s, r, shippedEnemies());
    EXPECT_TRUE(store.CreateJsonPlayerData());
    PlayerData p = store.playerData();
    p.TotalMoney = 4321;
    p.IdLevelOpened = 2;
    p.ListUpgradePlayerData.push_back({3, 1});
    auto& levels = p.GameWorlds.ListWorlds[0].ListLevels;
    levels[0].maxStars = 3;
    levels[1].maxStars = 2;
    levels[1].Locked = false;
    levels[2].Locked = false;
    levels[0].TotalScoreLevel = 950;
    return p;
}

/// `text` with the first `from` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

class PlayerDataRecoveryTest : public ::testing::Test {
protected:
    TestFolder folder;
    std::filesystem::path settingsFolder = folder / "settings";
    std::filesystem::path file = settingsFolder / "settings.json";
    std::filesystem::path backup = settingsFolder / "settings.json.bak";
    engine::Resources resources{kContent};
    std::unique_ptr<engine::Settings> settings;
    std::unique_ptr<PlayerDataStore> store;

    /// Stores `text` under "playerData" as a previous run's save would have.
    void save(const std::string& text) {
        engine::Settings s(settingsFolder);
        s.setString(PlayerDataStore::kPlayerDataKey, text);
        s.setInt(PlayerDataStore::kSkipTutorialKey, 1);
        ASSERT_TRUE(s.flush());
    }

    PlayerDataStore& start() {
        store.reset();
        settings = std::make_unique<engine::Settings>(settingsFolder);
        store = std::make_unique<PlayerDataStore>(*settings, resources, shippedEnemies());
        store->LoadPLayerData();
        return *store;
    }

    static std::string recordIn(const std::filesystem::path& settingsFile) {
        engine::Settings::Values values;
        const auto text = readFile(settingsFile);
        const auto j = nlohmann::json::parse(text);
        return j.at("values").at(PlayerDataStore::kPlayerDataKey).at("text").get<std::string>();
    }
};

/// Damaged forms of a good record's text.
struct Damage {
    const char* name;
    std::string (*make)(const std::string& good);
};

const Damage kDamages[] = {
    {"misspelt key",
     [](const std::string& g) { return replaced(g, "\"TotalMoney\"", "\"TotalMony\""); }},
    {"misspelt nested key",
     [](const std::string& g) { return replaced(g, "\"maxStars\"", "\"maxStar\""); }},
    {"missing key", [](const std::string& g) { return replaced(g, "\"TotalScore\":0,", ""); }},
    {"one damaged character", [](const std::string& g) { return replaced(g, "true", "trie"); }},
    {"cut short", [](const std::string& g) { return g.substr(0, g.size() / 2); }},
    {"deep nesting",
     [](const std::string& g) {
         return replaced(g, "\"ListTowers\":[]",
                         "\"ListTowers\":" + std::string(50000, '[') + std::string(50000, ']'));
     }},
    {"number beyond a double",
     [](const std::string& g) {
         return replaced(g, "\"TotalMoney\":4321", "\"TotalMoney\":1e400");
     }},
    {"gold beyond an int",
     [](const std::string& g) {
         return replaced(g, "\"TotalMoney\":4321", "\"TotalMoney\":3000000000");
     }},
    {"stars out of range",
     [](const std::string& g) { return replaced(g, "\"maxStars\":3", "\"maxStars\":7"); }},
    {"negative gold",
     [](const std::string& g) { return replaced(g, "\"TotalMoney\":4321", "\"TotalMoney\":-5"); }},
    {"spawn index -1",
     [](const std::string& g) { return replaced(g, "\"IdEnemy\":0", "\"IdEnemy\":-1"); }},
    {"spawn index INT_MIN",
     [](const std::string& g) { return replaced(g, "\"IdEnemy\":0", "\"IdEnemy\":-2147483648"); }},
    {"level index INT_MIN",
     [](const std::string& g) {
         return replaced(g, "\"IdLevelOpened\":2", "\"IdLevelOpened\":-2147483648");
     }},
};

} // namespace

TEST_F(PlayerDataRecoveryTest, ADamagedRecordWithAGoodBackupContinuesFromTheBackup) {
    const PlayerData good = recordWithProgress();
    const std::string goodText = good.toJsonText();
    for (const Damage& d : kDamages) {
        std::filesystem::remove_all(settingsFolder);
        const std::string damaged = d.make(goodText);
        save(goodText);
        save(damaged); // the good save becomes the backup copy
        const std::string backupBytes = readFile(backup);

        PlayerDataStore& s = start();
        EXPECT_EQ(s.playerData(), good) << d.name;
        EXPECT_EQ(settings->getInt(PlayerDataStore::kSkipTutorialKey), 1) << d.name;
        // The damaged file is kept whole; the good backup is untouched by the save.
        ASSERT_TRUE(std::filesystem::exists(settingsFolder / "settings.json.corrupt-1")) << d.name;
        EXPECT_EQ(recordIn(settingsFolder / "settings.json.corrupt-1"), damaged) << d.name;
        EXPECT_EQ(readFile(backup), backupBytes) << d.name;
        EXPECT_EQ(recordIn(file), goodText) << d.name;
        // A second save (the next won level) still keeps a sound backup.
        ASSERT_TRUE(s.SavePlayerData());
        EXPECT_EQ(recordIn(backup), goodText) << d.name;
    }
}

TEST_F(PlayerDataRecoveryTest, ARecordWithValuesOutOfRangeAndNoBackupKeepsWhatIsSound) {
    const PlayerData good = recordWithProgress();
    std::string text = good.toJsonText();
    text = replaced(text, "\"TotalMoney\":4321", "\"TotalMoney\":-2147483648");
    text = replaced(text, "\"IdLevelOpened\":2", "\"IdLevelOpened\":99");
    text = replaced(text, "\"maxStars\":2", "\"maxStars\":-1");
    text = replaced(text, "\"IdEnemy\":0", "\"IdEnemy\":-1");
    text = replaced(text, "\"TotalCurrentGold\":100", "\"TotalCurrentGold\":2147483647");
    save(text);

    PlayerDataStore& s = start();
    PlayerData expected = good;
    expected.TotalMoney = 0;                                      // reset
    expected.IdLevelOpened = 0;                                   // reset
    expected.GameWorlds.ListWorlds[0].ListLevels[1].maxStars = 0; // reset
    // The wave with the bad spawn and the level's start gold come back from the tables;
    // levels, locks, stars, scores and upgrades are kept.
    EXPECT_EQ(s.playerData(), expected);
    EXPECT_EQ(recordIn(settingsFolder / "settings.json.corrupt-1"), text);
    EXPECT_EQ(recordIn(file), expected.toJsonText());
}

TEST_F(PlayerDataRecoveryTest, WhenNeitherRecordCanBeReadANewPlayerStartsAndBothAreKept) {
    const std::string first = R"({"TotalMoney": 9000, "GameWorlds": {"ListWorlds": [tru)";
    const std::string second = R"({"TotalMony": 9000})";
    save(first);
    save(second);
    PlayerDataStore& s = start();
    EXPECT_EQ(s.playerData(), PlayerData::fromJsonText(readFile(kContent / "quorInit.json")));
    EXPECT_EQ(recordIn(settingsFolder / "settings.json.corrupt-1"), second);
    EXPECT_EQ(recordIn(settingsFolder / "settings.json.bak.corrupt-1"), first);
    // The other settings of the newest file stay, and its record is kept for recovery.
    EXPECT_EQ(settings->getInt(PlayerDataStore::kSkipTutorialKey), 1);
    EXPECT_EQ(settings->getString(PlayerDataStore::kUnreadableKey), second);
    EXPECT_FALSE(std::filesystem::exists(backup));
}
