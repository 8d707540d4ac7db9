// A start of the game over a data folder whose save record was damaged after the last save:
// the player goes on with the progress of the backup copy, as a player would see it on the
// main menu and the level list, and the damaged file is set aside, not overwritten.

#include "tests/game/TestFolder.h"
#include "tests/game/flow/FlowFixture.h"

#include <climits>

namespace {

const std::filesystem::path kContent = GATEHOLD_CONTENT_DIR;

std::string recordIn(const std::filesystem::path& settingsFile) {
    const auto j = nlohmann::json::parse(readFile(settingsFile));
    return j.at("values").at(PlayerDataStore::kPlayerDataKey).at("text").get<std::string>();
}

class DamagedRecordStartTest : public ::testing::Test {
protected:
    TestFolder data;

    /// Two saves of a player with 4321 gold who has won levels 0 and 1; the last one then
    /// damaged by `damage`.
    std::string prepare(std::string (*damage)(const std::string&)) {
        PlayerData p = PlayerData::fromJsonText(readFile(kContent / "quorInit.json"));
        p.TotalMoney = 4321;
        auto& levels = p.GameWorlds.ListWorlds[0].ListLevels;
        levels[0].maxStars = 3;
        levels[1].maxStars = 2;
        levels[1].Locked = false;
        levels[2].Locked = false;
        p.IdLevelOpened = 2;
        engine::Settings s(data.path());
        s.setInt(PlayerDataStore::kSkipTutorialKey, 1);
        s.setString(PlayerDataStore::kPlayerDataKey, p.toJsonText());
        EXPECT_TRUE(s.flush());
        const std::string damaged = damage(p.toJsonText());
        s.setString(PlayerDataStore::kPlayerDataKey, damaged);
        EXPECT_TRUE(s.flush());
        good_ = p;
        return damaged;
    }
    PlayerData good_;
};

} // namespace

TEST_F(DamagedRecordStartTest, TheGameGoesOnWithTheBackupsProgress) {
    struct Case {
        const char* name;
        std::string (*damage)(const std::string&);
    };
    const Case cases[] = {
        {"one damaged character",
         [](const std::string& t) { return t.substr(0, t.size() - 1) + "!"; }},
        {"misspelt key",
         [](const std::string& t) {
             std::string s = t;
             s.replace(s.find("\"TotalMoney\""), 12, "\"TotalMonye\"");
             return s;
         }},
        {"spawn index INT_MIN",
         [](const std::string& t) {
             std::string s = t;
             s.replace(s.find("\"IdEnemy\":0"), 11, "\"IdEnemy\":" + std::to_string(INT_MIN));
             return s;
         }},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(data.path());
        std::filesystem::create_directories(data.path());
        const std::string damaged = prepare(c.damage);
        const std::string backupBytes = readFile(data / "settings.json.bak");
        {
            engine::Harness h(data.path());
            startMainScene(h);
            GameManager* gm = GameManager::Instance();
            ASSERT_NE(gm, nullptr) << c.name;
            EXPECT_EQ(gm->PlayerData(), good_) << c.name;
            ASSERT_TRUE(gm->totalGoldLabel.exists()) << c.name;
            EXPECT_EQ(gm->totalGoldLabel->text, "4321") << c.name;
            // No tutorial question: the backup's other settings came back too.
            EXPECT_EQ(h.engine().settings().getInt(PlayerDataStore::kSkipTutorialKey), 1);
            h.step(30);
        }
        EXPECT_EQ(recordIn(data / "settings.json.corrupt-1"), damaged) << c.name;
        EXPECT_EQ(readFile(data / "settings.json.bak"), backupBytes) << c.name;
        EXPECT_EQ(recordIn(data / "settings.json"), good_.toJsonText()) << c.name;
    }
}
