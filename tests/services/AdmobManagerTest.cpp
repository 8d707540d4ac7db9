#include "services/AdmobManager.h"

#include "services/AnalyticsManager.h"
#include "tests/engine/support/LogCapture.h"
#include "tests/services/ServicesScene.h"

#include <gtest/gtest.h>

using namespace servicestest;

namespace {

/// Stands for GameManager: pays the daily reward when the video grants it.
class RewardCounter : public engine::Component {
public:
    int paid = 0;
};

std::vector<std::string> namesIn(const fs::path& file) {
    std::vector<std::string> names;
    for (const auto& line : EventLog::ReadAll(file))
        names.push_back(line.at("name").get<std::string>());
    return names;
}

int countOf(const std::vector<std::string>& names, const std::string& name) {
    return int(std::count(names.begin(), names.end(), name));
}

class AdmobManagerTest : public ::testing::Test {
protected:
    AdmobManager& ads() {
        EXPECT_NE(AdmobManager::instance(), nullptr);
        return *AdmobManager::instance();
    }
    RewardCounter& rewardReceiver(ServicesRun& run) {
        auto* counter = run.harness().scene().createObject("GameManager")->add<RewardCounter>();
        ads().SetVideoRewardReceiver(*counter, [counter] { ++counter->paid; });
        return *counter;
    }
    std::vector<std::string> adEvents() const {
        return namesIn(data.path() / AdmobManager::kAdsFile);
    }
    std::vector<std::string> analytics(const char* file) const {
        return namesIn(data.path() / file);
    }

    ServicesContent content;
    enginetest::TempFolder data;
};

} // namespace

TEST_F(AdmobManagerTest, AtStartAnInterstitialAndARewardedVideoAreLoadedWithTheConfiguredUnits) {
    ServicesRun run(content, data.path());
    ASSERT_TRUE(ads().interstitial().has_value());
    EXPECT_TRUE(ads().interstitial()->loaded);
    EXPECT_EQ(ads().interstitial()->adUnitId, "gatehold.local.ad.interstitial");
    EXPECT_TRUE(ads().rewardBasedVideo().loaded);
    EXPECT_EQ(ads().rewardBasedVideo().adUnitId, "gatehold.local.ad.rewarded_video");
    EXPECT_FALSE(ads().bannerView().has_value()) << "no banner unless asked for";
}

TEST_F(AdmobManagerTest, ClosingAnInterstitialLoadsTheNextOne) {
    ServicesRun run(content, data.path());
    ads().ShowPopUp();
    ads().ShowPopUp();
    EXPECT_EQ(ads().InterstitialsShown(), 2);
    EXPECT_TRUE(ads().interstitial()->loaded);
    EXPECT_EQ(countOf(adEvents(), "InterstitialShown"), 2);
}

TEST_F(AdmobManagerTest, WithoutALoadedInterstitialNothingIsShownButTheRequestIsStillReported) {
    content.write("scenes/offline.json",
                  R"({"objects":[{"name":"AdmobManager","components":[
                      {"type":"AdmobManager","adsAvailable":false}]}]})");
    ServicesRun run(content, data.path(), "offline");
    EXPECT_FALSE(ads().interstitial()->loaded);
    // What the level flow does on a restart.
    ads().ShowPopUp();
    AnalyticsManager::CallAdMobU(5);
    AnalyticsManager::CallAdMobF(5);
    EXPECT_EQ(ads().InterstitialsShown(), 0);
    EXPECT_EQ(countOf(adEvents(), "InterstitialShown"), 0);
    EXPECT_EQ(analytics(AnalyticsManager::kEngineAnalyticsFile),
              std::vector<std::string>{"CallAdMobLevel5"});
    EXPECT_EQ(analytics(AnalyticsManager::kSecondAnalyticsFile),
              std::vector<std::string>{"CallAdMobLevel5"});
}

TEST_F(AdmobManagerTest, AWatchedVideoPaysOnceSendsVideoRewardToBothBackendsAndReloads) {
    ServicesRun run(content, data.path());
    RewardCounter& gameManager = rewardReceiver(run);
    for (int shown = 1; shown <= 3; ++shown) {
        ads().ShowRewardVideo();
        EXPECT_EQ(gameManager.paid, shown) << "the reward handler is registered exactly once";
        EXPECT_TRUE(ads().rewardBasedVideo().loaded) << "the next video is loaded";
    }
    EXPECT_EQ(ads().RewardsGranted(), 3);
    EXPECT_EQ(countOf(analytics(AnalyticsManager::kEngineAnalyticsFile), "VideoReward"), 3);
    EXPECT_EQ(countOf(analytics(AnalyticsManager::kSecondAnalyticsFile), "VideoReward"), 3);
}

TEST_F(AdmobManagerTest, AVideoClosedBeforeItsRewardPaysNothing) {
    ServicesRun run(content, data.path());
    RewardCounter& gameManager = rewardReceiver(run);
    ads().videoWatchedToEnd = false;
    ads().ShowRewardVideo();
    EXPECT_EQ(ads().RewardedVideosShown(), 1);
    EXPECT_EQ(gameManager.paid, 0);
    EXPECT_EQ(countOf(analytics(AnalyticsManager::kEngineAnalyticsFile), "VideoReward"), 0);
    EXPECT_EQ(countOf(analytics(AnalyticsManager::kSecondAnalyticsFile), "VideoReward"), 0);
    EXPECT_TRUE(ads().rewardBasedVideo().loaded) << "closing loads the next video";
}

TEST_F(AdmobManagerTest, ItSurvivesASceneChangeAndTheNewScenesCopyIsRemoved) {
    ServicesRun run(content, data.path());
    AdmobManager* first = &ads();
    ads().ShowPopUp();
    content.write("scenes/next.json",
                  R"({"objects":[{"name":"Ads","components":[{"type":"AdmobManager"}]}]})");
    run.engine().loadScene("next");
    run.harness().step(2);
    EXPECT_EQ(AdmobManager::instance(), first);
    EXPECT_EQ(ads().InterstitialsShown(), 1);
    EXPECT_EQ(run.harness().scene().findObjectsOfType<AdmobManager>().size(), 1u);
    EXPECT_EQ(run.harness().scene().find("Ads"), nullptr);
}

TEST_F(AdmobManagerTest, ARewardReceiverOfAnEarlierSceneIsNeverCalled) {
    ServicesRun run(content, data.path());
    int paid = 0;
    auto* oldManager = run.harness().scene().createObject("GameManager")->add<RewardCounter>();
    ads().SetVideoRewardReceiver(*oldManager, [&paid] { ++paid; });
    content.write("scenes/next.json", R"({"objects":[]})");
    run.engine().loadScene("next");
    run.harness().step();
    enginetest::LogCapture log;
    ads().ShowRewardVideo();
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(log.contains("nothing pays it")) << log.text();
    EXPECT_EQ(countOf(analytics(AnalyticsManager::kEngineAnalyticsFile), "VideoReward"), 1);
}

TEST_F(AdmobManagerTest, ABannerIsShownAtTheTopWithTheInterstitialsUnit) {
    ServicesRun run(content, data.path());
    ads().RequestBanner();
    ASSERT_TRUE(ads().bannerView().has_value());
    EXPECT_TRUE(ads().bannerView()->loaded);
    EXPECT_EQ(ads().bannerView()->adUnitId, ads().interstitial()->adUnitId);
}

TEST_F(AdmobManagerTest, AnUnwritableRecordOfTheAdsIsReportedAndTheRewardIsStillPaid) {
    ServicesRun run(content, data.path());
    RewardCounter& gameManager = rewardReceiver(run);
    fs::remove(data.path() / AdmobManager::kAdsFile);
    fs::create_directories(data.path() / AdmobManager::kAdsFile);
    enginetest::LogCapture log;
    ads().ShowRewardVideo();
    EXPECT_EQ(gameManager.paid, 1);
    EXPECT_TRUE(log.contains("[error] AdmobManager")) << log.text();
}
