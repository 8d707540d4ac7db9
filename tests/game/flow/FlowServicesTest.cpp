/*
 * Checks what wins, restarts and pauses set off around a level: achievements, interstitials,
 * analytics events, and the saved tutorial choice. Most wins here are not played: winNow sets the
 * attempt's counters, has the game manager judge them and then shows the result. The tests then
 * read the services' own records, such as the reported achievements, the count of interstitials
 * shown and the event logs. An interstitial stops game time until it is closed, and the next one
 * needs a few frames to load, so the order of steps and closes matters.
 */
#include "tests/game/flow/FlowFixture.h"

#include "engine/core/LocalClock.h"
#include "screens/I18n.h"
#include "services/AchievementIds.h"
#include "services/AdmobManager.h"
#include "services/AnalyticsManager.h"

#include <algorithm>

namespace {

/// Wins the level now opened with `escapes` escapes (the fifth wave is over).
void winNow(GameManager& g, int escapes) {
    // The counters must be in place first: setCurrentGameState judges the attempt by them, and
    // showMenu then acts on the state it finds.
    g.setTotalEscaped(escapes);
    // Waves count from 0, so 4 is the fifth.
    g.setWaveNumber(4);
    g.setTotalKilled(1);
    g.setCurrentGameState();
    g.showMenu();
}

int count(const std::vector<std::string>& v, const std::string& id) {
    return int(std::count(v.begin(), v.end(), id));
}

} // namespace

// One win and the achievements it must report. Each flag is compared with a number of reports, so
// true stands for exactly one and false for none.
struct AchievementCase {
    int level;
    int escapes;
    bool firstStage;
    bool firstSeason;
    bool threeStars;
};

// Joins the flow fixture with gtest's parameters; each case runs in a new fixture and so with its
// own harness.
class AchievementTest : public FlowTest, public ::testing::WithParamInterface<AchievementCase> {};

TEST_P(AchievementTest, AWinUnlocksTheAchievementsOfItsLevelAndRating) {
    startScene();
    const AchievementCase c = GetParam();
    openLevel(c.level);
    winNow(*gm(), c.escapes);
    const auto& reported = SocialManager::Instance()->ReportedAchievements();
    // The bool becomes 0 or 1 in the comparison, so an achievement reported twice for one win
    // fails too.
    EXPECT_EQ(count(reported, AchievementIds::achievement_you_won_the_first_stage()), c.firstStage);
    EXPECT_EQ(count(reported, AchievementIds::achievement_first_season_won()), c.firstSeason);
    EXPECT_EQ(count(reported, AchievementIds::achievement_first_three_stars_won()), c.threeStars);
}

// The pairs for levels 0 and 4 differ only in escapes: none earns the three-star achievement, 3 or
// 2 escapes do not, and the level's own achievement comes either way. Level 7 has only the rating
// to report, and level 14 reports none of the three even without an escape.
INSTANTIATE_TEST_SUITE_P(Levels, AchievementTest,
                         ::testing::Values(AchievementCase{0, 0, true, false, true},
                                           AchievementCase{0, 3, true, false, false},
                                           AchievementCase{4, 2, false, true, false},
                                           AchievementCase{4, 0, false, true, true},
                                           AchievementCase{7, 0, false, false, true},
                                           AchievementCase{14, 0, false, false, false}));

TEST_F(FlowTest, AnInterstitialFollowsAWinAtTheNextLevelStartAndEveryRestart) {
    useHouseAds();
    startScene();
    GameManager& g = *gm();
    AdmobManager* ads = AdmobManager::instance();
    ASSERT_NE(ads, nullptr);
    h.step(2); // the first interstitial loads
    openLevel(0);
    // The counts below are relative to this one, so only interstitials after the win matter.
    const int atStart = ads->InterstitialsShown();
    winNow(g, 0);
    EXPECT_EQ(g.numWins, 1);
    // The win itself shows no card. It is noted in numWins, and the next level start shows the
    // card and sets the count back to 0.
    openLevel(1);
    EXPECT_EQ(g.numWins, 0);
    EXPECT_EQ(ads->InterstitialsShown(), atStart + 1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the level waits under the card";
    closeInterstitial();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    h.step(2); // the next interstitial loads after the close
    // A restart shows an interstitial with no new win before it, provided that one has loaded.
    g.RestartLevel();
    EXPECT_EQ(ads->InterstitialsShown(), atStart + 2);
    closeInterstitial();
}

TEST_F(FlowTest, ARestartWithoutALoadedInterstitialShowsNothingButIsStillReported) {
    startScene(); // no advertisement fills
    openLevel(5);
    gm()->RestartLevel();
    h.step();
    EXPECT_EQ(AdmobManager::instance()->InterstitialsShown(), 0);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // The event must reach both logs, and its name carries the number of the level opened above,
    // 5.
    for (const EventLog* backend :
         {&AnalyticsManager::EngineAnalytics(), &AnalyticsManager::SecondAnalytics()}) {
        const auto events = EventLog::ReadAll(backend->path());
        EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const nlohmann::json& e) {
            return e["name"] == "CallAdMobLevel5";
        })) << backend->fileName();
    }
}

TEST_F(FlowTest, SettingsPopupKeepsAPauseAndTheTutorialOpenedThereStartsNoCountdown) {
    // With false the tutorial is not marked as done, so opening the level asks about it first.
    startScene(false);
    GameManager& g = *gm();
    openLevel(0);
    g.SaveCloseOpenTutorialPopup(true); // skip: countdown starts, tutorial remembered
    EXPECT_EQ(h.engine().settings().getInt("skipTutorial"), 1);
    ASSERT_TRUE(CountdownController::Instance()->running());
    g.PauseResumeGame();
    g.SaveCloseOpenSettingsPopupRestart(true);
    // The game was already paused when the popup opened; opening it must not toggle the pause off.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // The countdown's buttons cannot be pressed while the popup is open.
    EXPECT_FALSE(named("btnIconControl2X")->get<engine::Button>()->interactable);
    // Clears the mark that skipping has set. If closing the tutorial from the popup took the path
    // of a first level start, it would write 1 again and start a countdown.
    h.engine().settings().setInt("skipTutorial", 0);
    g.OpenCloseTutorial(true);
    g.OpenCloseTutorial(false);
    EXPECT_EQ(h.engine().settings().getInt("skipTutorial"), 0);
    g.SaveCloseOpenSettingsPopup(false);
    EXPECT_FALSE(g.SettingsPopup->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(named("btnIconControlPause")->get<engine::Button>()->interactable);
    // The countdown was held by the pause and still runs to the first wave.
    runCountdown();
    // With runCountdown this makes 3.65 s, enough for the 3 s countdown and the first enemy's 0.5
    // s wait.
    h.run(0.6f);
    EXPECT_FALSE(g.EnemyList.empty());
}

TEST_F(FlowTest, MenuLevelAfterAWinLetsTheNextLevelStartWithoutFinishingIt) {
    startScene();
    GameManager& g = *gm();
    openLevel(0);
    winNow(g, 0);
    ASSERT_EQ(g.CurrentState(), GameStatus::win);
    tapPath("LevelCompletedPopup/Popup/Buttons/ButtonLevels/Button");
    EXPECT_TRUE(g.LeveListPage->activeInHierarchy());
    EXPECT_FALSE(g.LevelCompletedPopup->activeSelf());
    // Read after the first win was paid, so any further payout when level 1 opens would show.
    const int gold = g.PlayerData().TotalMoney;
    openLevel(1);
    EXPECT_EQ(g.CurrentState(), GameStatus::play);
    EXPECT_FALSE(g.LevelCompletedPopup->activeSelf());
    EXPECT_EQ(g.PlayerData().TotalMoney, gold);
    // The win state left by level 0 must not be credited to the level opened next.
    EXPECT_EQ(g.LevelNow().maxStars, 0);
}

TEST_F(FlowTest, DestroyingNoEnemiesRunsNoCheckAndUnknownRoadsStopOnlyTheirSpawns) {
    startScene();
    GameManager& g = *gm();
    openLevel(0);
    // No enemy is out yet. An emptied list must not be taken for a cleared wave, so the state
    // stays play.
    g.DestroyAllEnemies();
    EXPECT_EQ(g.CurrentState(), GameStatus::play);
    // A road the level object lacks: that road places nothing, the game goes on.
    g.LevelNow().ListRoads[0].ListWaves[0].IdRoad = 7;
    // The road number is changed before the countdown ends, so the placing that follows already
    // meets the unknown road.
    runCountdown();
    h.run(2.0f);
    // The counter stays at 0 as well: an enemy that could not be placed is not counted as placed.
    EXPECT_EQ(g.LevelNow().ListRoads[0].ListWaves[0].currentSpawnEnemy, 0);
    EXPECT_TRUE(g.EnemyList.empty());
    EXPECT_EQ(g.CurrentState(), GameStatus::play);
}

TEST_F(FlowTest, WinningTheFirstLevelUnlocksAnAchievementThePlayerSeesOnTheAchievementsScreen) {
    // Set before the win, because the achievement's row shows the date on which it was unlocked.
    engine::LocalClock::set(engine::LocalDateTime::fromFields(2026, 12, 25, 10, 0, 0));
    startScene();
    tap("Button_Play"); // signs the player in to the game services
    openLevel(0);
    winNow(*gm(), 1);
    gm()->ChangePanel(0); // from the win popup home to the main menu
    h.step();

    tap("Button_Achievements");
    h.step();
    // The rows are named after the achievement ids, so each is found by its id whatever its
    // position.
    const std::string rows = "Achievements/Panel/Rows/";
    engine::GameObject* won = h.scene().find(rows + "achievement_you_won_the_first_stage");
    engine::GameObject* season = h.scene().find(rows + "achievement_first_season_won");
    ASSERT_NE(won, nullptr) << "the achievements screen shows";
    ASSERT_NE(season, nullptr);
    // Looks only for the date, so the words around it may change.
    EXPECT_NE(won->find("Status")->get<engine::Text>()->text.find("2026-12-25"), std::string::npos);
    EXPECT_EQ(season->find("Status")->get<engine::Text>()->text,
              I18n::Get("social.achievements.locked"));
    engine::LocalClock::useSystemClock();
}
