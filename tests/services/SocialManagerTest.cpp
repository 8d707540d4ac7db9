/*
 * Checks how SocialManager signs a player in, shows the loading panel, reports achievements and
 * scores, and takes its ids from the accounts file. Most tests read the outcome from the local
 * client's profile and prompt count; two install a DeferredClient before the run to hold the
 * sign-in open. In the play flow the callback given to SignInSync hands its result to
 * OnSignInSyncRequestCompleted, and by then PlaySignInCompleted must have run, whether the sign-in
 * worked or not. Accounts and scene files have to be written before the run that reads them.
 */
#include "services/SocialManager.h"

#include "services/AchievementIds.h"
#include "services/social/AchievementsScreen.h"
#include "tests/engine/support/LogCapture.h"
#include "tests/services/ServicesScene.h"
#include "tests/services/social/SocialScene.h"

#include <gtest/gtest.h>

using namespace socialtest;

namespace {

/// A store client that answers a sign-in only when the test says so, as a real one answers
/// after its prompt.
class DeferredClient : public GameServicesClient {
public:
    void Initialize(const GameServicesConfiguration&) override { ++initialized; }
    void SetDebugLog(bool on) override { debugLog = on; }
    void Activate() override { ++activated; }
    bool IsAuthenticated() const override { return authenticated; }
    // Keeps the completion instead of calling it, which leaves the sign-in open until answer().
    // Only one is held: a second call before the answer would replace the first.
    void Authenticate(Completion done) override {
        ++prompts;
        pending = std::move(done);
    }
    // The report is recorded before the sign-in state is looked at, so refused reports are in the
    // list too.
    void ReportProgress(const std::string& id, double percent, Completion done) override {
        progress.emplace_back(id, percent);
        done(authenticated);
    }
    void IncrementAchievement(const std::string&, int, Completion done) override { done(false); }
    void ReportScore(const std::string&, long, Completion done) override { done(false); }
    void ShowAchievementsUI() override { ++achievementScreens; }
    void ShowLeaderboardUI() override { ++leaderboardScreens; }

    /// The player finishes the sign-in prompt.
    void answer(bool success) {
        // The state changes before the completion runs, so a callback that asks IsAuthenticated()
        // already sees the new answer. Authenticate must have been called first, as calling an
        // empty completion throws.
        authenticated = success;
        // The completion is moved out and the member cleared before the call, so a callback that
        // starts another sign-in can store a new completion without destroying the one that is
        // running.
        auto done = std::move(pending);
        pending = nullptr;
        done(success);
    }

    int initialized = 0, activated = 0, prompts = 0;
    int achievementScreens = 0, leaderboardScreens = 0;
    bool debugLog = false, authenticated = false;
    Completion pending;
    std::vector<std::pair<std::string, double>> progress;
};

} // namespace

TEST_F(SocialTest, StartUpSetsUpTheInstalledClientWithItsDebugLogOn) {
    auto owned = std::make_unique<DeferredClient>();
    // The reference is taken before ownership passes to install(). Moving the unique_ptr does not
    // move the object, so the counters can still be read through it.
    DeferredClient& client = *owned;
    // Installed before the run, because start-up is when the client is initialized and activated.
    GameServicesClient::install(std::move(owned));
    SocialRun run(content, data.path());
    EXPECT_EQ(client.initialized, 1);
    EXPECT_EQ(client.activated, 1);
    EXPECT_TRUE(client.debugLog);
}

TEST_F(SocialTest, TheLoadingPanelShowsWhileTheSignInRunsAndThePlayFlowFollowsItsEnd) {
    for (const bool success : {true, false}) {
        SCOPED_TRACE(success ? "sign-in succeeds" : "sign-in fails");
        auto owned = std::make_unique<DeferredClient>();
        DeferredClient& client = *owned;
        GameServicesClient::install(std::move(owned));
        SocialRun run(content, data.path());
        int opened = 0;
        run.social().PlaySignInCompleted = [&] { ++opened; };
        run.social().SignInSync(
            [](bool ok) { SocialManager::Instance()->OnSignInSyncRequestCompleted(ok); });
        // Several frames pass without an answer, so the panel has to stay up by itself and not
        // just for the frame of the request.
        run.harness().step(3);
        EXPECT_TRUE(run.active("Canvas/LoadPanel")) << "the prompt is still open";
        EXPECT_EQ(opened, 0);
        // The answer runs the stored completion within this call, which is why the checks below
        // need no further frame.
        client.answer(success);
        EXPECT_EQ(opened, 1) << "the level list opens whatever the sign-in gave";
        EXPECT_FALSE(run.active("Canvas/LoadPanel"));
    }
}

TEST_F(SocialTest, PlayWhileSignedInOpensTheLevelListWithoutAPrompt) {
    SocialRun run(content, data.path());
    SocialManager& social = run.social();
    social.PlaySignInCompleted = [&] { run.scene().find("Canvas/LevelListPage")->setActive(true); };
    auto play = [] {
        SocialManager::Instance()->SignInSync(
            [](bool ok) { SocialManager::Instance()->OnSignInSyncRequestCompleted(ok); });
    };
    // No frame is stepped here: the local client answers within the call, so the player is signed
    // in when play() returns.
    play();
    ASSERT_TRUE(social.IsAuthenticated());
    EXPECT_EQ(run.local().signInPrompts(), 1);
    run.scene().find("Canvas/LevelListPage")->setActive(false); // back to the menu
    play();
    EXPECT_EQ(run.local().signInPrompts(), 1) << "a signed-in player is not asked again";
    EXPECT_TRUE(run.active("Canvas/LevelListPage"));
    EXPECT_FALSE(run.active("Canvas/LoadPanel"));
}

struct FailedSignInCase {
    const char* name;
    SignInOutcome outcome;
};

// Adds the outcome as a parameter to the scene and folders of SocialTest, so each TEST_P below
// runs once per kind of failure.
class FailedSignInTest : public SocialTest,
                         public ::testing::WithParamInterface<FailedSignInCase> {};

TEST_P(FailedSignInTest, PlayOpensTheLevelListAndIsAskedAgainNextTime) {
    SocialRun run(content, data.path());
    SocialManager& social = run.social();
    social.signInOutcome = GetParam().outcome;
    // Collects what each callback was told, so the final comparison covers both the number of
    // answers and their order.
    std::vector<bool> results;
    social.PlaySignInCompleted = [&] { run.scene().find("Canvas/LevelListPage")->setActive(true); };
    social.SignInSync([&](bool ok) {
        results.push_back(ok);
        social.OnSignInSyncRequestCompleted(ok);
    });
    EXPECT_TRUE(run.active("Canvas/LevelListPage"));
    EXPECT_FALSE(run.active("Canvas/LoadPanel"));
    EXPECT_FALSE(social.IsAuthenticated());
    social.signInOutcome = SignInOutcome::Succeeds;
    // The failed attempt must not be remembered: this call prompts again, which makes two prompts
    // and the results {false, true}.
    social.SignInSync([&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    EXPECT_EQ(run.local().signInPrompts(), 2);
}

TEST_P(FailedSignInTest, TheAchievementsButtonShowsNoScreenAndHidesTheLoadingPanel) {
    SocialRun run(content, data.path());
    run.social().signInOutcome = GetParam().outcome;
    // Goes through the button on the screen and not through SignInSync, so the button's own
    // handling of a failure is covered.
    run.harness().tapScreen(kAchievementsButton);
    run.harness().step(2);
    EXPECT_EQ(run.overlay<AchievementsScreen>(), nullptr);
    EXPECT_FALSE(run.active("Canvas/LoadPanel"));
    // One prompt proves that the tap did reach the sign-in; without it, a tap that missed the
    // button would pass the checks above.
    EXPECT_EQ(run.local().signInPrompts(), 1);
}

// The last argument makes the case name part of the test name. GoogleTest accepts only letters,
// digits and underscores there, so a new case needs a name without spaces.
INSTANTIATE_TEST_SUITE_P(Outcomes, FailedSignInTest,
                         ::testing::Values(FailedSignInCase{"fails", SignInOutcome::Fails},
                                           FailedSignInCase{"cancelled", SignInOutcome::Cancelled}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SocialTest, TheSignInOutcomeIsAContentSetting) {
    std::string scene = kSocialScene;
    // This text must stand in the scene exactly as written here, because the new setting is
    // spliced in right behind it, inside the same component.
    const std::string field = R"("LoadPanel": "Canvas/LoadPanel")";
    scene.insert(scene.find(field) + field.size(), R"(, "signInOutcome": "cancelled")");
    content.write("scenes/social.json", scene);
    SocialRun run(content, data.path());
    // Starts as true, so a callback that is never called fails the test as well.
    bool result = true;
    run.social().SignInSync([&](bool ok) { result = ok; });
    EXPECT_FALSE(result);
}

TEST_F(SocialTest, WinningTheSeasonLevelReportsItsAchievementEachTimeAndKeepsTheFirstUnlock) {
    // Each win of level 4 unlocks the season achievement (the level flow calls this per win).
    SocialRun run(content, data.path());
    SocialManager& social = run.social();
    // An empty callback is enough here. The sign-in itself is needed, since the reports of a
    // signed-out player do not reach the profile.
    social.SignInSync({});
    const std::string season = AchievementIds::achievement_first_season_won();
    social.UnlockAchievement(season);
    // One day in seconds. If the second unlock overwrote the first, the stored time would be
    // 2026-12-26T10:30:00.
    engine::LocalClock::advance(86400.0);
    social.UnlockAchievement(season);
    EXPECT_EQ(std::count(social.ReportedAchievements().begin(), social.ReportedAchievements().end(),
                         season),
              2);
    EXPECT_EQ(run.local().profile().achievements.at(season).unlockedAt, "2026-12-25T10:30:00");
}

// Without a sign-in, the manager still lists the report, while the profile stays empty and its
// file is not even created.
TEST_F(SocialTest, ReportsOfASignedOutPlayerAreRefusedButStillCounted) {
    SocialRun run(content, data.path());
    SocialManager& social = run.social();
    social.UnlockAchievement(AchievementIds::achievement_first_three_stars_won());
    social.AddScoreToLeaderboard("board", 10);
    EXPECT_EQ(social.ReportedAchievements().size(), 1u);
    EXPECT_TRUE(run.local().profile().achievements.empty());
    EXPECT_FALSE(fs::exists(LocalProfile::pathIn(data.path())));
}

// Steps add up (2 + 3 = 5), while a score only replaces a lower one: 1000 after 1234 changes
// nothing.
TEST_F(SocialTest, IncrementsAndTheBestScoreOfALeaderboardAreKept) {
    SocialRun run(content, data.path());
    SocialManager& social = run.social();
    social.SignInSync({});
    social.IncrementAchievement("steps", 2);
    social.IncrementAchievement("steps", 3);
    social.AddScoreToLeaderboard("board", 1234);
    social.AddScoreToLeaderboard("board", 1000);
    EXPECT_EQ(run.local().profile().achievements.at("steps").steps, 5);
    EXPECT_EQ(run.local().profile().bestScores.at("board"), 1234);
}

// ---- The accounts file (achievement ids and the store application id) ---------------------

namespace {

class AccountsTest : public ::testing::Test {
protected:
    servicestest::ServicesContent content;
    enginetest::TempFolder data;
};

} // namespace

TEST_F(AccountsTest, WinningAchievementsAreReportedWithTheConfiguredIds) {
    content.write("services/accounts.json",
                  R"({"achievements": {"achievement_first_season_won": "CgkI-season",
                                       "achievement_you_won_the_first_stage": "CgkI-first",
                                       "achievement_first_three_stars_won": "CgkI-three"}})");
    // The scene is loaded this time, as the test needs the SocialManager object in it. Nobody
    // signs in, because the list of reported ids is filled regardless.
    servicestest::ServicesRun run(content, data.path());
    SocialManager& social = *SocialManager::Instance();
    social.UnlockAchievement(AchievementIds::achievement_first_season_won());
    social.UnlockAchievement(AchievementIds::achievement_first_three_stars_won());
    EXPECT_EQ(social.ReportedAchievements(),
              (std::vector<std::string>{"CgkI-season", "CgkI-three"}));
    EXPECT_EQ(AchievementIds::achievement_you_won_the_first_stage(), "CgkI-first");
    // This fixture has no TearDown, so the test drops the manager instance itself.
    SocialManager::ResetInstance();
}

TEST_F(AccountsTest, TheShippedAccountsNameAnIdForEveryAchievement) {
    servicestest::ServicesRun run(content, data.path(), "");
    enginetest::LogCapture log;
    for (const std::string& id : {AchievementIds::achievement_you_won_the_first_stage(),
                                  AchievementIds::achievement_first_season_won(),
                                  AchievementIds::achievement_first_three_stars_won()})
        EXPECT_EQ(id.rfind("achievement_", 0), std::string::npos) << id;
    EXPECT_FALSE(log.contains("[error]")) << log.text();
}

TEST_F(AccountsTest, ABrokenAccountsFileIsReportedWithItsPathAndTheNamesStandIn) {
    content.write("services/accounts.json", R"({"achievements": ["not", "an", "object"]})");
    // Capturing starts before the run, so the error is caught whether the file is read at start-up
    // or when the first id is asked for.
    enginetest::LogCapture log;
    servicestest::ServicesRun run(content, data.path(), "");
    EXPECT_EQ(AchievementIds::achievement_first_season_won(), "achievement_first_season_won");
    EXPECT_TRUE(log.contains("services/accounts.json")) << log.text();
    EXPECT_TRUE(log.contains("\"achievements\" must be an object")) << log.text();
}
