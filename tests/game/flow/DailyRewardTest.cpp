// The daily reward on the level list, played through the main scene with the local clock
// set: the button's badge, faded icon and countdown, the claim, the end of the period, and
// what survives a restart.

#include "engine/core/LocalClock.h"
#include "engine/ui/Image.h"
#include "game/RewardPeriod.h"
#include "tests/engine/support/TempFolder.h"
#include "tests/game/flow/FlowFixture.h"

namespace {

using engine::LocalClock;
using engine::LocalDateTime;

// Every time in this file falls on one fixed day, so the period a claim opens ends at 23:59:59 of
// that day and the tests differ only in their time of day.
LocalDateTime at(int hour, int minute, int second) {
    return LocalDateTime::fromFields(2026, 12, 25, hour, minute, second);
}

// Adds to FlowTest what a player can see of the reward button. The readers look the objects up
// anew at each call, so they show the state after the last frame stepped.
class DailyRewardTest : public FlowTest {
protected:
    // The local clock is shared by the whole process. Giving it back here, not at the end of each
    // test, also covers a test that stops early at a failed ASSERT.
    void TearDown() override { LocalClock::useSystemClock(); }

    /// The main scene on the level list, where the reward button is.
    void openLevelList() {
        // Tests set the clock before this call, because the reward's state is worked out against
        // the local time once the scene runs. The step after the panel change lets the button be
        // updated before it is read.
        startScene();
        gm()->ChangePanel(1);
        h.step();
    }

    engine::GameObject* button() {
        return gm()->LeveListPage->find(GameManager::kRewardButtonName);
    }
    // Reads the whole parent chain, so it can be true only while the level list itself is active.
    bool badgeShown() { return button()->find(GameManager::kRewardBadgeName)->activeInHierarchy(); }
    float iconAlpha() {
        return button()->find(GameManager::kRewardIconName)->get<engine::Image>()->color.opacity();
    }
    std::string shownTime() { return label(gm()->rewardVideoTimeText); }
    engine::Settings& settings() { return h.engine().settings(); }
};

TEST_F(DailyRewardTest, OnTheFirstStartTheRewardIsReady) {
    LocalClock::set(at(10, 0, 0));
    openLevelList();
    EXPECT_TRUE(gm()->CanCallReward());
    EXPECT_TRUE(badgeShown());
    EXPECT_FLOAT_EQ(iconAlpha(), 1.0f);
    EXPECT_EQ(shownTime(), "");
    // The key exists only during a wait: no stored end means that the reward is ready.
    EXPECT_FALSE(settings().has(GameManager::kRewardTimeKey));
}

TEST_F(DailyRewardTest, AClaimAtTenPays60GoldAndCountsDownToMidnight) {
    LocalClock::set(at(10, 0, 0));
    openLevelList();
    const int gold = gm()->PlayerData().TotalMoney;

    // Claims directly, without a video, so this test needs no advertisement service.
    gm()->getVideoReward();
    h.step();

    EXPECT_EQ(gm()->PlayerData().TotalMoney, gold + GameManager::kVideoRewardGold);
    // The literal 60 beside the constant above pins the amount itself: a changed constant fails
    // here.
    EXPECT_EQ(label(gm()->totalGoldLabelLevelPanel), std::to_string(gold + 60));
    EXPECT_FALSE(gm()->CanCallReward());
    // What is stored is the end of the period as tick text, not the time of the claim.
    EXPECT_EQ(settings().getString(GameManager::kRewardTimeKey), at(23, 59, 59).ticksText());
    EXPECT_FALSE(badgeShown());
    EXPECT_FLOAT_EQ(iconAlpha(), GameManager::kRewardIconWaitingAlpha);
    // From 10:00:00 to 23:59:59 are 13 h 59 min 59 s; the label drops the seconds.
    EXPECT_EQ(shownTime(), "13:59");

    LocalClock::advance(60.0);
    h.step();
    EXPECT_EQ(shownTime(), "13:58");
}

TEST_F(DailyRewardTest, AClaimHalfAMinuteBeforeMidnightIsReadyAgainHalfAMinuteLater) {
    LocalClock::set(at(23, 59, 30));
    openLevelList();
    gm()->getVideoReward();
    // The harness moves the local clock along with its frames: 23:59:30 plus 28.5 s is 23:59:58.5,
    // still before the stored end, with less than a minute to show.
    h.run(28.5f);
    EXPECT_FALSE(gm()->CanCallReward());
    EXPECT_EQ(shownTime(), "00:00");

    // One more second gives 23:59:59.5, just past the end. The reward turns ready by itself and
    // the stored end is removed.
    h.run(1.0f);
    EXPECT_TRUE(gm()->CanCallReward());
    EXPECT_FALSE(settings().has(GameManager::kRewardTimeKey));
    EXPECT_TRUE(badgeShown());
    EXPECT_FLOAT_EQ(iconAlpha(), 1.0f);
    EXPECT_EQ(shownTime(), "");
}

TEST_F(DailyRewardTest, APlayerWhoWatchesTheVideoToItsEndGets60GoldAndACountdown) {
    useHouseAds();
    LocalClock::set(at(10, 0, 0));
    openLevelList();
    h.step(2); // the rewarded video loads
    const int gold = gm()->PlayerData().TotalMoney;

    tap(GameManager::kRewardButtonName);
    ASSERT_NE(h.scene().find("HouseAdRewardedVideo"), nullptr) << "the video shows";
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // Nobody taps here: the run covers the video, the delay before it closes and half a second to
    // spare. It gets there although the time scale is 0.
    h.run(HouseAdSettings::Load(h.engine().resources()).videoSeconds +
          HouseAdService::kRewardedCloseDelaySeconds + 0.5f);

    EXPECT_EQ(h.scene().find("HouseAdRewardedVideo"), nullptr) << "the video closed itself";
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(gm()->PlayerData().TotalMoney, gold + GameManager::kVideoRewardGold);
    EXPECT_EQ(label(gm()->totalGoldLabelLevelPanel), std::to_string(gold + 60));
    EXPECT_FALSE(badgeShown());
    EXPECT_FLOAT_EQ(iconAlpha(), GameManager::kRewardIconWaitingAlpha);
    EXPECT_EQ(shownTime(), "13:59");
}

TEST_F(DailyRewardTest, AVideoClosedBeforeItsEndPaysNothingAndTheRewardStaysReady) {
    useHouseAds();
    LocalClock::set(at(10, 0, 0));
    openLevelList();
    h.step(2);
    const int gold = gm()->PlayerData().TotalMoney;

    tap(GameManager::kRewardButtonName);
    // Stops during the video; tapAdClose then fails if the close button is not yet shown.
    h.run(3.0f);
    tapAdClose("HouseAdRewardedVideo");
    h.step();

    EXPECT_EQ(h.scene().find("HouseAdRewardedVideo"), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(gm()->PlayerData().TotalMoney, gold);
    EXPECT_TRUE(gm()->CanCallReward());
    EXPECT_TRUE(badgeShown());
    EXPECT_FALSE(settings().has(GameManager::kRewardTimeKey));
}

TEST_F(DailyRewardTest, TheButtonDoesNothingWhileTheRewardIsNotReady) {
    useHouseAds(); // a video would be there to show
    LocalClock::set(at(10, 0, 0));
    openLevelList();
    gm()->getVideoReward();
    h.step();
    const int gold = gm()->PlayerData().TotalMoney;
    const float timeScale = engine::Time::timeScale();

    // Gives a video the same two frames to load as in the tests above, so that its absence after
    // the tap is due to the waiting reward.
    h.step(2);
    tap(GameManager::kRewardButtonName);
    EXPECT_EQ(h.scene().find("HouseAdRewardedVideo"), nullptr);
    // At about 10:00:20 some 13 h 59 min 39 s are left, so the label has not changed.
    h.run(20.0f);

    EXPECT_EQ(gm()->PlayerData().TotalMoney, gold);
    EXPECT_EQ(engine::Time::timeScale(), timeScale); // no video paused the game
    EXPECT_EQ(shownTime(), "13:59");
}

// A plain TEST, because FlowTest owns a single harness and a restart needs two, one after the
// other, over the same folder.
TEST(DailyRewardRestart, TheCountdownAndTheGoldSurviveARestart) {
    enginetest::TempFolder data;
    LocalClock::set(at(10, 0, 0));
    int gold = 0;
    {
        // The inner block ends this first run before the second one opens the folder, so only what
        // was stored there can carry over.
        engine::Harness h(data.path());
        startMainScene(h);
        GameManager* gm = GameManager::Instance();
        gold = gm->PlayerData().TotalMoney;
        gm->getVideoReward();
        h.step();
    }
    {
        engine::Harness h(data.path());
        startMainScene(h);
        GameManager* gm = GameManager::Instance();
        gm->ChangePanel(1);
        // An hour later it is 11:00:00, with 12 h 59 min 59 s left.
        LocalClock::advance(3600.0);
        h.step();
        EXPECT_EQ(gm->PlayerData().TotalMoney, gold + GameManager::kVideoRewardGold);
        EXPECT_FALSE(gm->CanCallReward());
        EXPECT_EQ(gm->rewardVideoTimeText->text, "12:59");
    }
    LocalClock::useSystemClock();
}

TEST_F(DailyRewardTest, ADamagedOrFarAheadStoredEndNeverLocksTheReward) {
    LocalClock::set(at(9, 15, 0));
    // Stored before the scene loads, so the game meets the unreadable text at its start. It counts
    // as no wait at all and the key is dropped.
    settings().setString(GameManager::kRewardTimeKey, "not a time");
    openLevelList();
    h.step();
    EXPECT_TRUE(gm()->CanCallReward());
    EXPECT_FALSE(settings().has(GameManager::kRewardTimeKey));

    // The clock moved back three days after a claim: wait for tonight, not for three days.
    settings().setString(GameManager::kRewardTimeKey,
                         at(23, 59, 59).plusSeconds(3 * 24 * 3600).ticksText());
    // A single frame cuts the stored end back to 23:59:59 of the current day. From 9:15:00 that
    // leaves 14 h 44 min 59 s, and the shortened end is written back to the settings.
    h.step();
    EXPECT_FALSE(gm()->CanCallReward());
    EXPECT_EQ(shownTime(), "14:44");
    EXPECT_EQ(settings().getString(GameManager::kRewardTimeKey), at(23, 59, 59).ticksText());
}

} // namespace
