/*
 * Drives AdmobManager in a headless services scene and checks loading, showing, closing and
 * rewarding of advertisements from the outside. A test builds a ServicesRun on its own content and
 * data folder, asks the manager for a card, lets simulated time pass and taps fixed screen points.
 * Results are read from the shown card, the global time scale and the event logs that the ad
 * service and the analytics write to the data folder. A run must exist before the manager is used,
 * and a reward receiver must be registered before the video whose payment is counted.
 */
#include "services/AdmobManager.h"

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "services/AnalyticsManager.h"
#include "services/ads/HouseAdCard.h"
#include "tests/engine/support/LogCapture.h"
#include "tests/services/ServicesScene.h"

#include <gtest/gtest.h>

#include <functional>

using namespace servicestest;

namespace {

/// Where the close buttons sit on the screen (logical px): the interstitial's at the top
/// right of its card, the video's at the top right of its frame.
constexpr engine::Vec2 kInterstitialClose{1114.0f, 84.0f};
constexpr engine::Vec2 kVideoClose{1136.0f, 54.0f};
/// A point of the music slider below the cards.
constexpr engine::Vec2 kOnTheSlider{kSliderLeft + 300.0f, kMusicSliderY};

/// Stands for GameManager: pays the daily reward when the video grants it.
class RewardCounter : public engine::Component {
public:
    // Raised by the callback that rewardReceiver() registers, not by the component itself.
    int paid = 0;
};

// Keeps the order of the log, so a test can compare the whole list as well as count in it. An
// entry without a "name" makes at() throw, which fails the test.
std::vector<std::string> namesIn(const fs::path& file) {
    std::vector<std::string> names;
    for (const auto& line : EventLog::ReadAll(file))
        names.push_back(line.at("name").get<std::string>());
    return names;
}

int countOf(const std::vector<std::string>& names, const std::string& name) {
    return int(std::count(names.begin(), names.end(), name));
}

// GoogleTest makes a new fixture for each test, so the logs in `data` start empty. Runs are locals
// of the test bodies and therefore end before the two folders they use.
class AdmobManagerTest : public ::testing::Test {
protected:
    // Looks the instance up on every call instead of keeping it, because tests that build several
    // runs in a loop get a new manager with each one.
    AdmobManager& ads() {
        EXPECT_NE(AdmobManager::instance(), nullptr);
        return *AdmobManager::instance();
    }
    // Needs a started run, since the manager is looked up here. The scene owns the counter, so the
    // returned reference is good only while that scene is loaded.
    RewardCounter& rewardReceiver(ServicesRun& run) {
        auto* counter = run.harness().scene().createObject("GameManager")->add<RewardCounter>();
        ads().SetVideoRewardReceiver(*counter, [counter] { ++counter->paid; });
        return *counter;
    }
    std::vector<std::string> adEvents() const {
        return namesIn(data.path() / HouseAdService::kAdsFile);
    }
    std::vector<std::string> analytics(const char* file) const {
        return namesIn(data.path() / file);
    }
    // The reward is reported to two separate analytics logs; the caller names the one to count in.
    int videoRewards(const char* file) const { return countOf(analytics(file), "VideoReward"); }
    /// The run, started, with both advertisements loaded.
    std::unique_ptr<ServicesRun> start(HouseAdSettings settings = instantAds()) {
        // Both being loaded after two frames depends on the settings: a load delay or a missing
        // fill passed in here would leave them unloaded. The caller owns the run and must keep it
        // alive while it uses ads().
        auto run = std::make_unique<ServicesRun>(content, data.path(), "services", settings);
        run->harness().step(2);
        return run;
    }

    ServicesContent content;
    enginetest::TempFolder data;
};

} // namespace

TEST_F(AdmobManagerTest, AtStartAnInterstitialAndARewardedVideoAreLoadedWithTheConfiguredUnits) {
    auto run = start();
    ASSERT_NE(ads().interstitial(), nullptr);
    EXPECT_TRUE(ads().interstitial()->isLoaded());
    EXPECT_EQ(ads().interstitial()->adUnitId(), "gatehold.local.ad.interstitial");
    ASSERT_NE(ads().rewardBasedVideo(), nullptr);
    EXPECT_TRUE(ads().rewardBasedVideo()->isLoaded());
    EXPECT_EQ(ads().bannerView(), nullptr) << "no banner unless asked for";
    EXPECT_EQ(run->ads().shownCard(), nullptr) << "nothing shows by itself";
}

TEST_F(AdmobManagerTest, ALoadIsAnsweredAfterTheDelayOfRealTime) {
    HouseAdSettings slow = instantAds();
    slow.loadDelaySeconds = 1.0f;
    ServicesRun run(content, data.path(), "services", slow);
    engine::Time::setTimeScale(0.0f); // a paused game does not hold the service
    // 0.8 s is short of the 1 s delay; the 0.4 s run further down brings the total to 1.2 s. With
    // the time scale at 0, only real time can finish the load.
    run.harness().run(0.8f);
    EXPECT_FALSE(ads().interstitial()->isLoaded());
    ads().ShowPopUp();
    EXPECT_EQ(run.ads().shownCard(), nullptr) << "an interstitial still loading is not shown";
    run.harness().run(0.4f);
    EXPECT_TRUE(ads().interstitial()->isLoaded());
    EXPECT_TRUE(ads().rewardBasedVideo()->isLoaded());
}

TEST_F(AdmobManagerTest, AnInterstitialCoversTheGameAndItsCloseButtonWorksAfterTwoSeconds) {
    auto run = start();
    engine::Harness& h = run->harness();
    auto* slider = h.scene().find("Canvas/MusicSlider")->get<engine::Slider>();
    // Kept to compare with after both taps on the slider. The same point is tapped under the card
    // and again after closing; the change at the end proves that the point does hit the slider, so
    // the unchanged value under the card means something.
    const float volume = slider->value();

    ads().ShowPopUp();
    h.step();
    HouseAdCard* card = run->ads().shownCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the game waits below the card";
    EXPECT_FALSE(ads().interstitial()->isLoaded()) << "an interstitial shows once";
    h.tapScreen(kOnTheSlider);
    EXPECT_EQ(slider->value(), volume) << "the card takes the taps";

    h.run(1.0f);
    // About 1 s after showing, the tap lands where the button will appear and must do nothing. The
    // next 1.1 s bring the total past 2 s, and the same tap then closes the card.
    h.tapScreen(kInterstitialClose);
    EXPECT_EQ(run->ads().shownCard(), card) << "the close button is not there before 2 s";
    EXPECT_FALSE(h.scene().find("HouseAdInterstitial/Close")->activeSelf());

    h.run(1.1f);
    EXPECT_TRUE(h.scene().find("HouseAdInterstitial/Close")->activeSelf());
    h.tapScreen(kInterstitialClose);
    EXPECT_EQ(run->ads().shownCard(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // The card stops being the shown one at the tap itself, but its object is looked for only
    // after another frame, by which time it must have left the scene.
    h.step();
    EXPECT_EQ(h.scene().find("HouseAdInterstitial"), nullptr);
    ASSERT_NE(ads().interstitial(), nullptr);
    EXPECT_TRUE(ads().interstitial()->isLoaded()) << "closing loads the next interstitial";
    EXPECT_EQ(ads().InterstitialsShown(), 1);
    EXPECT_EQ(countOf(adEvents(), "InterstitialShown"), 1);
    EXPECT_EQ(countOf(adEvents(), "InterstitialClosed"), 1);
    h.tapScreen(kOnTheSlider);
    EXPECT_NE(slider->value(), volume) << "the game takes taps again";
}

TEST_F(AdmobManagerTest, TheInterstitialsShowTheCardsOfTheListInTurn) {
    // Two cards and three showings make the list wrap round: lava, stage, then lava again.
    HouseAdSettings settings = instantAds();
    settings.cards = {
        {"ads.card.lava.title", "ads.card.lava.body", "art/services/ads/card_lava.svg"},
        {"ads.card.stage.title", "ads.card.stage.body", "art/services/ads/card_stage.svg"}};
    auto run = start(settings);
    engine::Harness& h = run->harness();
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"ads.card.lava.title", "art/services/ads/card_lava.svg"},
        {"ads.card.stage.title", "art/services/ads/card_stage.svg"},
        {"ads.card.lava.title", "art/services/ads/card_lava.svg"}};
    for (const auto& [title, picture] : expected) {
        ads().ShowPopUp();
        h.step();
        EXPECT_EQ(
            h.scene().find("HouseAdInterstitial/Card/Caption/Title")->get<engine::Text>()->text,
            title);
        EXPECT_EQ(h.scene().find("HouseAdInterstitial/Card/Picture")->get<engine::Image>()->sprite,
                  picture);
        // 2.1 s passes the 2 s wait for the close button. The step after the tap lets the old card
        // leave the scene and the next interstitial load, so the next round does not find the
        // earlier card under the same path.
        h.run(2.1f);
        h.tapScreen(kInterstitialClose);
        h.step();
    }
    EXPECT_EQ(ads().InterstitialsShown(), 3);
}

TEST_F(AdmobManagerTest, ACardGivesBackExactlyTheTimeScaleItFound) {
    // A card that simply set the scale to 1 on closing would pass for 1 but fail for 2, and would
    // wake a game that was paused at 0. Each value gets its own run and folder, so no earlier card
    // affects it.
    for (const float before : {1.0f, 2.0f, 0.0f}) {
        enginetest::TempFolder folder;
        ServicesRun run(content, folder.path());
        run.harness().step(2);
        engine::Time::setTimeScale(before); // normal, double speed, paused by the game
        ads().ShowPopUp();
        run.harness().step();
        EXPECT_EQ(engine::Time::timeScale(), 0.0f) << before;
        run.harness().run(2.1f);
        run.harness().tapScreen(kInterstitialClose);
        EXPECT_EQ(engine::Time::timeScale(), before);
    }
}

TEST_F(AdmobManagerTest, AVideoWatchedToItsEndPaysOnceSendsVideoRewardAndLoadsTheNext) {
    auto run = start();
    engine::Harness& h = run->harness();
    RewardCounter& gameManager = rewardReceiver(*run);
    // The second round is what reveals a handler registered again on each load: one video would
    // then pay twice, and `paid` would no longer equal `shown`.
    for (int shown = 1; shown <= 2; ++shown) {
        ads().ShowRewardVideo();
        // The video lasts 12 s, so 6 s is half of it; the tolerance of 0.02 allows about a quarter
        // of a second. The later 6.1 s bring the total to 12.1 s, just past the end.
        h.run(6.0f);
        HouseAdCard* card = run->ads().shownCard();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_NEAR(card->progress(), 0.5f, 0.02f);
        EXPECT_NEAR(
            h.scene().find("HouseAdRewardedVideo/Frame/Bar/Fill")->get<engine::Image>()->fillAmount,
            0.5f, 0.02f)
            << "the bar shows the part watched";
        EXPECT_EQ(gameManager.paid, shown - 1) << "nothing is paid before the end";
        h.run(6.1f);
        EXPECT_EQ(gameManager.paid, shown) << "the reward handler is registered exactly once";
        EXPECT_EQ(videoRewards(AnalyticsManager::kEngineAnalyticsFile), shown);
        EXPECT_EQ(videoRewards(AnalyticsManager::kSecondAnalyticsFile), shown);
        ASSERT_NE(run->ads().shownCard(), nullptr) << "the finished video stays a moment";
        EXPECT_FALSE(ads().rewardBasedVideo()->isLoaded());
        // The finished video closes itself after this delay; the extra 0.1 s keeps the check off
        // the exact boundary.
        h.run(HouseAdService::kRewardedCloseDelaySeconds + 0.1f);
        EXPECT_EQ(run->ads().shownCard(), nullptr) << "then closes itself";
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        h.step();
        EXPECT_TRUE(ads().rewardBasedVideo()->isLoaded()) << "closing loads the next video";
    }
    EXPECT_EQ(ads().RewardsGranted(), 2);
    // The engine analytics hears of the reward first.
    const auto engineLine = EventLog::ReadAll(data.path() / AnalyticsManager::kEngineAnalyticsFile);
    const auto secondLine = EventLog::ReadAll(data.path() / AnalyticsManager::kSecondAnalyticsFile);
    // The times are compared as text, and equal ones are accepted because both entries may carry
    // the same time.
    EXPECT_LE(engineLine.at(0).at("time").get<std::string>(),
              secondLine.at(0).at("time").get<std::string>());
}

TEST_F(AdmobManagerTest, AFinishedVideoClosedByThePlayerPaysOnce) {
    auto run = start();
    RewardCounter& gameManager = rewardReceiver(*run);
    ads().ShowRewardVideo();
    // 12.1 s is past the end of the video, so the reward is already paid while the card still
    // stands. The player closes it before it closes itself, and the 3 s that follow would show a
    // second payment or a second closing.
    run->harness().run(12.1f);
    run->harness().tapScreen(kVideoClose);
    EXPECT_EQ(run->ads().shownCard(), nullptr);
    run->harness().run(3.0f);
    EXPECT_EQ(gameManager.paid, 1);
    EXPECT_EQ(countOf(adEvents(), "RewardedVideoClosed"), 1);
}

TEST_F(AdmobManagerTest, AVideoClosedBeforeItsEndPaysNothingAndLoadsTheNext) {
    auto run = start();
    engine::Harness& h = run->harness();
    RewardCounter& gameManager = rewardReceiver(*run);
    ads().ShowRewardVideo();
    // 5 s of 12 s are watched. With the 10 s after closing, the total of 15 s would have reached
    // the end if the closed video were still counting.
    h.run(5.0f);
    h.tapScreen(kVideoClose);
    EXPECT_EQ(run->ads().shownCard(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    h.run(10.0f); // long past where the video would have ended
    EXPECT_EQ(ads().RewardedVideosShown(), 1);
    EXPECT_EQ(gameManager.paid, 0);
    EXPECT_EQ(ads().RewardsGranted(), 0);
    EXPECT_EQ(videoRewards(AnalyticsManager::kEngineAnalyticsFile), 0);
    EXPECT_EQ(videoRewards(AnalyticsManager::kSecondAnalyticsFile), 0);
    EXPECT_TRUE(ads().rewardBasedVideo()->isLoaded()) << "closing loads the next video";
    EXPECT_EQ(countOf(adEvents(), "RewardedVideoClosed"), 1);
}

TEST_F(AdmobManagerTest, WithoutFillNothingShowsNoErrorIsLoggedAndTheRequestIsStillReported) {
    // Pairs each way of getting no advertisement with the text that the recorded error must
    // contain.
    struct Case {
        HouseAdFill fill;
        const char* error;
    };
    for (const Case& c :
         {Case{HouseAdFill::NoFill, "no fill"}, Case{HouseAdFill::NoConnection, "no connection"}}) {
        enginetest::TempFolder folder;
        HouseAdSettings settings = instantAds();
        settings.fill = c.fill;
        // Capturing starts before the run is built, so messages logged during start and the first
        // load requests are included.
        enginetest::LogCapture log;
        ServicesRun run(content, folder.path(), "services", settings);
        run.harness().step(2);
        EXPECT_FALSE(ads().interstitial()->isLoaded()) << c.error;
        EXPECT_FALSE(ads().rewardBasedVideo()->isLoaded()) << c.error;
        // What the level flow does on a restart, and the reward button.
        ads().ShowPopUp();
        // The level number becomes part of the event name, CallAdMobLevel5. Together the two calls
        // must leave exactly one such event in each analytics log, although no card was shown.
        AnalyticsManager::CallAdMobU(5);
        AnalyticsManager::CallAdMobF(5);
        ads().ShowRewardVideo();
        run.harness().step();
        EXPECT_EQ(run.ads().shownCard(), nullptr) << c.error;
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_EQ(ads().InterstitialsShown(), 0);
        EXPECT_EQ(ads().RewardedVideosShown(), 0);
        // Getting no advertisement is an ordinary outcome, so neither class may log it as an
        // error; it belongs in the ads record read below.
        EXPECT_FALSE(log.contains("[error] HouseAd") || log.contains("[error] AdmobManager"))
            << log.text();
        EXPECT_EQ(namesIn(folder.path() / AnalyticsManager::kEngineAnalyticsFile),
                  std::vector<std::string>{"CallAdMobLevel5"});
        EXPECT_EQ(namesIn(folder.path() / AnalyticsManager::kSecondAnalyticsFile),
                  std::vector<std::string>{"CallAdMobLevel5"});
        const auto record = EventLog::ReadAll(folder.path() / HouseAdService::kAdsFile);
        ASSERT_FALSE(record.empty());
        // The first entry is the interstitial's failure, so this check also relies on its answer
        // being recorded before the video's.
        EXPECT_EQ(record.at(0).at("name"), "InterstitialFailedToLoad");
        EXPECT_NE(record.at(0).at("parameters").at("error").get<std::string>().find(c.error),
                  std::string::npos)
            << record.at(0);
    }
}

TEST_F(AdmobManagerTest, OneCardAtATimeTheOtherAdvertisementStaysLoaded) {
    auto run = start();
    ads().ShowPopUp();
    // Asked for while the interstitial is up, the video must be refused without being used up. The
    // final time scale of 1 also shows that the refused request did not take the card's 0 as the
    // scale to give back.
    ads().ShowRewardVideo();
    run->harness().step();
    EXPECT_EQ(run->harness().scene().find("HouseAdRewardedVideo"), nullptr);
    EXPECT_NE(run->harness().scene().find("HouseAdInterstitial"), nullptr);
    EXPECT_TRUE(ads().rewardBasedVideo()->isLoaded());
    run->harness().run(2.1f);
    run->harness().tapScreen(kInterstitialClose);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(AdmobManagerTest, ItSurvivesASceneChangeAndTheNewScenesCopyIsRemoved) {
    auto run = start();
    // Kept only to compare addresses: after the scene change the instance must be this same
    // object, with its count of shown interstitials intact.
    AdmobManager* first = &ads();
    ads().ShowPopUp();
    run->harness().run(2.1f);
    run->harness().tapScreen(kInterstitialClose);
    // The new scene brings its own AdmobManager on an object named "Ads". The whole object must
    // go, not just the component, and the first manager stays the only one.
    content.write("scenes/next.json",
                  R"({"objects":[{"name":"Ads","components":[{"type":"AdmobManager"}]}]})");
    run->engine().loadScene("next");
    run->harness().step(2);
    EXPECT_EQ(AdmobManager::instance(), first);
    EXPECT_EQ(ads().InterstitialsShown(), 1);
    EXPECT_EQ(run->harness().scene().findObjectsOfType<AdmobManager>().size(), 1u);
    EXPECT_EQ(run->harness().scene().find("Ads"), nullptr);
    // The advertisements go on in the new scene.
    ads().ShowPopUp();
    run->harness().step();
    EXPECT_NE(run->ads().shownCard(), nullptr);
}

TEST_F(AdmobManagerTest, ASceneChangeUnderACardGivesTheTimeScaleBackAndLoadsTheNext) {
    auto run = start();
    ads().ShowPopUp();
    run->harness().step();
    content.write("scenes/next.json", R"({"objects":[]})");
    // The card is left open on purpose, so nobody taps its close button. The scene change alone
    // must end it, release the held time scale and start the next load.
    run->engine().loadScene("next");
    run->harness().step(2);
    EXPECT_EQ(run->ads().shownCard(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(ads().interstitial()->isLoaded());
}

TEST_F(AdmobManagerTest, ARewardReceiverOfAnEarlierSceneIsNeverCalled) {
    auto run = start();
    // Counted in a local because the old component goes with its scene, and reading a counter
    // inside it afterwards would touch a destroyed object.
    int paid = 0;
    auto* oldManager = run->harness().scene().createObject("GameManager")->add<RewardCounter>();
    ads().SetVideoRewardReceiver(*oldManager, [&paid] { ++paid; });
    content.write("scenes/next.json", R"({"objects":[]})");
    run->engine().loadScene("next");
    run->harness().step();
    enginetest::LogCapture log;
    ads().ShowRewardVideo();
    run->harness().run(12.1f);
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(log.contains("nothing pays it")) << log.text();
    // The video was still watched to its end, so the analytics event is sent even though there is
    // no receiver left to pay.
    EXPECT_EQ(videoRewards(AnalyticsManager::kEngineAnalyticsFile), 1);
}

TEST_F(AdmobManagerTest, ABannerIsLoadedAtTheTopWithTheInterstitialsUnit) {
    auto run = start();
    ads().RequestBanner();
    run->harness().step();
    ASSERT_NE(ads().bannerView(), nullptr);
    EXPECT_TRUE(ads().bannerView()->isLoaded());
    // The banner has no unit of its own here; it must use the one configured for interstitials.
    EXPECT_EQ(ads().bannerView()->adUnitId(), ads().interstitial()->adUnitId());
    EXPECT_EQ(countOf(adEvents(), "BannerShown"), 1);
}

TEST_F(AdmobManagerTest, AnUnwritableRecordOfTheAdsIsReportedAndTheRewardIsStillPaid) {
    auto run = start();
    RewardCounter& gameManager = rewardReceiver(*run);
    // A folder with the file's name makes writing fail whatever rights the test runs with. The
    // file has to go first, since a folder cannot be created where a file exists.
    fs::remove(data.path() / HouseAdService::kAdsFile);
    fs::create_directories(data.path() / HouseAdService::kAdsFile);
    // Starts after the folder swap, so the expected error comes from recording this video and not
    // from the start of the run.
    enginetest::LogCapture log;
    ads().ShowRewardVideo();
    run->harness().run(12.1f);
    EXPECT_EQ(gameManager.paid, 1);
    EXPECT_TRUE(log.contains("[error] HouseAdService")) << log.text();
}
