// Pictures of the game-services screens for a look by eye: written only when the environment
// names a folder (GATEHOLD_SOCIAL_SHOTS=/some/folder), otherwise skipped.

#include "services/AchievementIds.h"
#include "tests/services/social/SocialScene.h"

#include <cstdlib>

using namespace socialtest;

TEST_F(SocialTest, ScreenshotsOfTheScreens) {
    const char* folder = std::getenv("GATEHOLD_SOCIAL_SHOTS");
    if (!folder)
        GTEST_SKIP() << "set GATEHOLD_SOCIAL_SHOTS to a folder to write the pictures";
    // Missing parent folders are made too and an existing folder is accepted; a failure throws and
    // ends the test before any picture is tried.
    const fs::path out = folder;
    fs::create_directories(out);
    LocalGameServices::SetLeaderboardSource([] {
        std::vector<LeaderboardRow> rows;
        // The values fall from 1850 at level 0 to 1850 - 97 * 10 = 880 at level 10, so no two of
        // the eleven rows look alike.
        for (int level = 0; level < 11; ++level)
            rows.push_back({level, 1850 - 97 * level});
        return rows;
    });
    SocialRun run(content, data.path());
    engine::Harness& h = run.harness();
    h.step(2);
    // EXPECT rather than ASSERT, so one picture that cannot be written does not stop the later
    // ones.
    EXPECT_TRUE(h.screenshot(out / "menu_buttons.png"));

    run.social().SignInAsync(); // signed in without the loading panel
    run.social().UnlockAchievement(AchievementIds::achievement_you_won_the_first_stage());
    h.tapScreen(kAchievementsButton);
    h.step(2);
    EXPECT_TRUE(h.screenshot(out / "achievements.png"));
    // Each overlay is closed before the next button is tapped, so the tap reaches the menu and the
    // next picture shows one overlay.
    h.tapScreen(kOverlayClose);
    h.step(2);

    h.tapScreen(kLeaderboardButton);
    h.step(2);
    EXPECT_TRUE(h.screenshot(out / "leaderboard.png"));
    h.tapScreen(kOverlayClose);
    h.step(2);

    h.tapScreen(kShareButton);
    h.step(2);
    EXPECT_TRUE(h.screenshot(out / "share.png"));
    h.tapScreen(kOverlayClose);
    h.step(2);

    h.tapScreen(kRateButton);
    h.run(0.5f);
    EXPECT_TRUE(h.screenshot(out / "rate_toast.png"));
}
