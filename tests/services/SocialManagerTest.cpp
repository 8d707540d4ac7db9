#include "services/SocialManager.h"

#include "services/AchievementIds.h"
#include "tests/engine/support/LogCapture.h"
#include "tests/services/ServicesScene.h"

#include <gtest/gtest.h>

using namespace servicestest;

namespace {

class SocialManagerTest : public ::testing::Test {
protected:
    void TearDown() override { SocialManager::ResetInstance(); }
    SocialManager& social() {
        EXPECT_NE(SocialManager::Instance(), nullptr);
        return *SocialManager::Instance();
    }
    std::vector<nlohmann::json> records() const {
        return EventLog::ReadAll(data.path() / SocialManager::kGameServicesFile);
    }

    ServicesContent content;
    enginetest::TempFolder data;
};

} // namespace

TEST_F(SocialManagerTest, ASignedInPlayerIsNotAskedAgain) {
    ServicesRun run(content, data.path());
    std::vector<bool> results;
    social().SignInSync([&](bool ok) { results.push_back(ok); });
    social().SignInSync([&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
    EXPECT_TRUE(social().IsAuthenticated());
    ASSERT_EQ(records().size(), 1u) << "one sign-in";
    EXPECT_EQ(records()[0]["name"], "SignIn");
}

TEST_F(SocialManagerTest, AFailedSignInStillCompletesAndIsTriedAgainNextTime) {
    ServicesRun run(content, data.path());
    social().signInSucceeds = false;
    std::vector<bool> results;
    social().SignInSync([&](bool ok) { results.push_back(ok); });
    social().signInSucceeds = true;
    social().SignInSync([&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    EXPECT_EQ(records().size(), 2u);
}

TEST_F(SocialManagerTest, WinningAchievementsAreReportedWithTheConfiguredIdsEachTime) {
    content.write("services/accounts.json",
                  R"({"achievements": {"achievement_first_season_won": "CgkI-season",
                                       "achievement_you_won_the_first_stage": "CgkI-first",
                                       "achievement_first_three_stars_won": "CgkI-three"}})");
    ServicesRun run(content, data.path());
    social().UnlockAchievement(AchievementIds::achievement_first_season_won());
    social().UnlockAchievement(AchievementIds::achievement_first_season_won());
    social().UnlockAchievement(AchievementIds::achievement_first_three_stars_won());
    EXPECT_EQ(social().ReportedAchievements(),
              (std::vector<std::string>{"CgkI-season", "CgkI-season", "CgkI-three"}));
    EXPECT_EQ(social().AchievementProgress().at("CgkI-season"), 100.0);
    const auto lines = records();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["name"], "UnlockAchievement");
    EXPECT_EQ(lines[0]["parameters"], (nlohmann::json{{"id", "CgkI-season"}, {"progress", 100.0}}));
    EXPECT_EQ(AchievementIds::achievement_you_won_the_first_stage(), "CgkI-first");
}

TEST_F(SocialManagerTest, TheShippedAccountsNameAnIdForEveryAchievement) {
    ServicesRun run(content, data.path(), "");
    enginetest::LogCapture log;
    for (const std::string& id : {AchievementIds::achievement_you_won_the_first_stage(),
                                  AchievementIds::achievement_first_season_won(),
                                  AchievementIds::achievement_first_three_stars_won()})
        EXPECT_EQ(id.rfind("achievement_", 0), std::string::npos) << id;
    EXPECT_FALSE(log.contains("[error]")) << log.text();
}

TEST_F(SocialManagerTest, ABrokenAccountsFileIsReportedWithItsPathAndTheNamesStandIn) {
    content.write("services/accounts.json", R"({"achievements": ["not", "an", "object"]})");
    enginetest::LogCapture log;
    ServicesRun run(content, data.path(), "");
    EXPECT_EQ(AchievementIds::achievement_first_season_won(), "achievement_first_season_won");
    EXPECT_TRUE(log.contains("services/accounts.json")) << log.text();
    EXPECT_TRUE(log.contains("\"achievements\" must be an object")) << log.text();
}

TEST_F(SocialManagerTest, IncrementsAndScoresAreReportedToo) {
    ServicesRun run(content, data.path());
    social().IncrementAchievement("steps", 2);
    social().IncrementAchievement("steps", 3);
    social().AddScoreToLeaderboard("board", 1234);
    EXPECT_EQ(social().AchievementProgress().at("steps"), 5.0);
    const auto lines = records();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2]["parameters"],
              (nlohmann::json{{"leaderboardId", "board"}, {"score", 1234}}));
}
