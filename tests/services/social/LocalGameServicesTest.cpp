/*
 * Plays the local achievements, leaderboard and player profile on the game's content, and checks
 * both the objects on screen and the files on disk. Each SocialRun is one start of the game on the
 * fixture's data folder, so two runs in turn make a restart. Screens are opened by a tap or a
 * direct call, found with overlay() and then read by object path. The profile and the settings are
 * separate files, and damage to the first must not reach the second.
 */
#include "services/AchievementIds.h"
#include "services/social/AchievementsScreen.h"
#include "services/social/LeaderboardScreen.h"
#include "tests/engine/support/LogCapture.h"
#include "tests/services/social/SocialScene.h"

#include "engine/settings/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <fstream>

using namespace socialtest;

namespace {

// Binary mode keeps the bytes as written, which matters for the before-and-after comparisons. A
// file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A missing object or component gives a marker holding the path, so a renamed object shows up as a
// readable mismatch instead of a null access. spriteAt does the same for pictures.
std::string textAt(engine::GameObject& root, const std::string& path) {
    engine::GameObject* o = root.find(path);
    auto* t = o ? o->get<engine::Text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
}

std::string spriteAt(engine::GameObject& root, const std::string& path) {
    engine::GameObject* o = root.find(path);
    auto* image = o ? o->get<engine::Image>() : nullptr;
    return image ? image->sprite : "<no image at " + path + ">";
}

} // namespace

TEST_F(SocialTest, AnUnlockKeepsItsTimeAcrossARestartAndTheScreenShowsItsDate) {
    {
        // The inner block ends the first run before the second starts on the same folder, so the
        // unlock can reach it through the disk alone.
        SocialRun run(content, data.path());
        run.social().SignInSync({});
        run.social().UnlockAchievement(AchievementIds::achievement_you_won_the_first_stage());
    }
    SocialRun run(content, data.path());
    EXPECT_FALSE(run.social().IsAuthenticated()) << "a new run starts signed out";
    run.harness().tapScreen(kAchievementsButton);
    run.harness().step();
    AchievementsScreen* screen = run.overlay<AchievementsScreen>();
    ASSERT_NE(screen, nullptr);
    engine::GameObject& rows = *screen->gameObject().find("Panel/Rows");
    ASSERT_EQ(rows.childCount(), 3u);
    const std::string first = AchievementIds::achievement_you_won_the_first_stage();
    // The profile keeps the full time, while the row below shows just its date:
    // 2026-12-25T10:30:00 becomes 2026-12-25.
    EXPECT_EQ(run.local().profile().achievements.at(first).unlockedAt, "2026-12-25T10:30:00");

    struct RowCase {
        const char* name;
        const char* title;
        const char* status;
        const char* icon;
    };
    // The order matters, since each entry is compared with the child at the same index. The count
    // of 3 asserted above keeps that index in range. A locked row is told apart by its status and
    // by a picture of its own.
    const RowCase rowsShown[] = {
        {"achievement_you_won_the_first_stage", "First victory", "Unlocked\n2026-12-25",
         "art/services/social/achievement_first_stage.svg"},
        {"achievement_first_season_won", "Season champion", "Locked",
         "art/services/social/achievement_first_season_locked.svg"},
        {"achievement_first_three_stars_won", "Flawless defence", "Locked",
         "art/services/social/achievement_three_stars_locked.svg"},
    };
    for (std::size_t i = 0; i < std::size(rowsShown); ++i) {
        SCOPED_TRACE(rowsShown[i].name);
        engine::GameObject& row = *rows.child(i);
        EXPECT_EQ(row.name, rowsShown[i].name);
        EXPECT_EQ(textAt(row, "Title"), rowsShown[i].title);
        EXPECT_EQ(textAt(row, "Status"), rowsShown[i].status);
        EXPECT_EQ(spriteAt(row, "Icon"), rowsShown[i].icon);
    }
}

TEST_F(SocialTest, TheCloseButtonClosesTheAchievementsScreen) {
    SocialRun run(content, data.path());
    run.harness().tapScreen(kAchievementsButton);
    run.harness().step();
    ASSERT_NE(run.overlay<AchievementsScreen>(), nullptr);
    run.harness().tapScreen(kAchievementsButton); // under the shade: nothing happens
    run.harness().step();
    // Counting the screens, not merely finding one, shows that the second tap did not open another
    // on top.
    EXPECT_EQ(run.scene().findObjectsOfType<AchievementsScreen>().size(), 1u);
    run.harness().tapScreen(kOverlayClose);
    run.harness().step();
    EXPECT_EQ(run.overlay<AchievementsScreen>(), nullptr);
}

TEST_F(SocialTest, ABadProfileIsSetAsideWithALogLineAndTheSaveRecordIsUntouched) {
    const fs::path profile = LocalProfile::pathIn(data.path());
    // Three kinds of damage: text that is no JSON, a known version with a list of numbers as
    // achievements, and a version that is not accepted.
    const std::string cases[] = {"{ not json", R"({"version": 1, "achievements": [1, 2]})",
                                 R"({"version": 7})"};
    for (const std::string& bad : cases) {
        SCOPED_TRACE(bad);
        // Emptying the folder makes every round a first failure, so the file set aside is again
        // numbered 1.
        fs::remove_all(data.path());
        fs::create_directories(data.path());
        {
            // The block closes these settings before the run opens the same file.
            engine::Settings settings(data.path());
            settings.setString("playerData", R"({"TotalMoney": 120})");
            ASSERT_TRUE(settings.flush());
        }
        const std::string settingsBefore = readFile(data.path() / "settings.json");
        enginetest::writeFile(profile, bad);
        enginetest::LogCapture log;
        SocialRun run(content, data.path());
        bool signedIn = false;
        // The flag is read on the next line, so the callback must have been called by the time
        // SignInSync returns.
        run.social().SignInSync([&](bool ok) { signedIn = ok; });
        EXPECT_TRUE(signedIn) << "a new profile starts";
        EXPECT_TRUE(log.contains(profile.string())) << log.text();
        EXPECT_TRUE(log.contains("profile.json.corrupt-1")) << log.text();
        EXPECT_EQ(readFile(profile.string() + ".corrupt-1"), bad) << "kept, never deleted";
        EXPECT_NE(readFile(profile).find("\"version\": 1"), std::string::npos)
            << "the fresh profile is written";
        // A frame passes before the comparison, so that a change to the settings made while the
        // game runs would be noticed too.
        run.harness().step();
        EXPECT_EQ(readFile(data.path() / "settings.json"), settingsBefore);
    }
}

TEST_F(SocialTest, AFirstSignInWritesANewPlayersProfile) {
    SocialRun run(content, data.path());
    run.social().SignInSync({});
    const std::string text = readFile(LocalProfile::pathIn(data.path()));
    EXPECT_NE(text.find("\"name\": \"Player\""), std::string::npos) << text;
    // No temporary file may be left beside the finished profile.
    EXPECT_FALSE(fs::exists(LocalProfile::pathIn(data.path()).string() + ".tmp"));
}

TEST_F(SocialTest, TheLeaderboardListsThePlayedLevelsAndTheirTotal) {
    // Levels are numbered from 0 here and from 1 on the screen, so {3, 50} reads "Level 4". Level
    // index 2 is left out, which makes that entry the third row, child 2. The total is 1200 + 800
    // + 50 = 2050.
    LocalGameServices::SetLeaderboardSource([] {
        return std::vector<LeaderboardRow>{{0, 1200}, {1, 800}, {3, 50}};
    });
    SocialRun run(content, data.path());
    run.harness().tapScreen(kLeaderboardButton);
    run.harness().step();
    LeaderboardScreen* screen = run.overlay<LeaderboardScreen>();
    ASSERT_NE(screen, nullptr) << "shown at once, without waiting for the sign-in";
    EXPECT_TRUE(run.social().IsAuthenticated()) << "the button signs in on the side";
    engine::GameObject& root = screen->gameObject();
    engine::GameObject& rows = *root.find("Panel/Rows");
    ASSERT_EQ(rows.childCount(), 3u);
    EXPECT_EQ(textAt(*rows.child(2), "Level"), "Level 4");
    EXPECT_EQ(textAt(*rows.child(2), "Score"), "50");
    EXPECT_EQ(textAt(root, "Panel/Total/Score"), "2050");
    EXPECT_FALSE(root.find("Panel/Empty")->activeSelf());
}

TEST_F(SocialTest, ALeaderboardWithoutPlayedLevelsSaysSo) {
    SocialRun run(content, data.path());
    // Signing in is made to fail before the screen is asked for, to show that the leaderboard does
    // not depend on it.
    run.social().signInOutcome = SignInOutcome::Fails;
    run.social().ShowLeaderboardsUI();
    LeaderboardScreen* screen = run.overlay<LeaderboardScreen>();
    ASSERT_NE(screen, nullptr) << "shown whatever the sign-in gives";
    engine::GameObject& root = screen->gameObject();
    // The notice is part of the screen in both cases and is switched on or off, so find() has to
    // return it even while it is inactive.
    EXPECT_TRUE(root.find("Panel/Empty")->activeSelf());
    EXPECT_EQ(textAt(root, "Panel/Total/Score"), "0");
}
