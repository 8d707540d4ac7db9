// The house advertisement cards as the player sees them: every picture and text of a card
// loads, and the screens are written as PNG (to $GATEHOLD_SHOTS_DIR when set, for a look).

#include "engine/ui/Text.h"
#include "services/AdmobManager.h"
#include "services/ServiceTexts.h"
#include "services/ads/HouseAdCard.h"
#include "services/ads/HouseAdClock.h"
#include "services/ads/HouseAdText.h"
#include "tests/engine/support/LogCapture.h"
#include "tests/services/ServicesScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

using namespace servicestest;

namespace {

/// The English texts of the language file (key=value lines).
std::map<std::string, std::string> englishTexts() {
    std::map<std::string, std::string> texts;
    // A file that does not open gives an empty map; keys would then show as their own text and the
    // title check would fail.
    std::ifstream in(fs::path(GATEHOLD_CONTENT_DIR) / "I18n" / "en.txt");
    for (std::string line; std::getline(in, line);) {
        // The first '=' splits the line, so a text may hold more of them: a=b=c gives key a and
        // text b=c. A key given twice keeps its last text.
        const auto at = line.find('=');
        if (!line.empty() && line[0] != '#' && at != std::string::npos)
            texts[line.substr(0, at)] = line.substr(at + 1);
    }
    return texts;
}

class HouseAdScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto texts = englishTexts();
        // The lambda holds its own copy of the map, because it is called after SetUp has returned.
        // An unknown key comes back as itself, which makes a missing text readable in the picture.
        ServiceTexts::SetSource([texts](const std::string& key) {
            auto it = texts.find(key);
            return it == texts.end() ? key : it->second;
        });
    }
    // The source is static and would otherwise stay in place for later tests.
    void TearDown() override { ServiceTexts::SetSource(nullptr); }
    fs::path shot(const std::string& name) const {
        const char* dir = std::getenv("GATEHOLD_SHOTS_DIR");
        return (dir ? fs::path(dir) : data.path()) / name;
    }

    ServicesContent content;
    enginetest::TempFolder data;
};

} // namespace

TEST_F(HouseAdScreensTest, TheInterstitialBeforeAndAfterItsCloseButtonShows) {
    ServicesRun run(content, data.path());
    run.harness().step(2);
    // Capture starts after the first two frames, so the check at the end judges the advertisement
    // and not the start-up.
    enginetest::LogCapture log;
    AdmobManager::instance()->ShowPopUp();
    run.harness().step();
    EXPECT_EQ(run.harness()
                  .scene()
                  .find("HouseAdInterstitial/Card/Caption/Title")
                  ->get<engine::Text>()
                  ->text,
              "The Lava Tower");
    ASSERT_TRUE(run.harness().screenshot(shot("interstitial_before_close.png")));
    // The two pictures are 2.1 s of game time apart, to fall on either side of the moment the
    // close button shows.
    run.harness().run(2.1f);
    ASSERT_TRUE(run.harness().screenshot(shot("interstitial_with_close.png")));
    EXPECT_FALSE(log.contains("[error]")) << log.text();
}

TEST_F(HouseAdScreensTest, TheRewardedVideoMidWayAndAtItsEnd) {
    ServicesRun run(content, data.path());
    run.harness().step(2);
    int paid = 0;
    auto* gameManager = run.harness().scene().createObject("GameManager");
    // The callback counts payments, so the final check for 1 catches a missing reward as well as a
    // second one.
    AdmobManager::instance()->SetVideoRewardReceiver(*gameManager->add<HouseAdClock>(),
                                                     [&paid] { ++paid; });
    enginetest::LogCapture log;
    AdmobManager::instance()->ShowRewardVideo();
    // The waits add up to 6.7 + 0.4 + 5.0 = 12.1 s: the countdown still reads 6 s at the first
    // stop and has ended by the last.
    run.harness().run(6.7f);
    EXPECT_EQ(run.harness()
                  .scene()
                  .find("HouseAdRewardedVideo/Frame/Progress")
                  ->get<engine::Text>()
                  ->text,
              "Your reward in 6 s");
    ASSERT_TRUE(run.harness().screenshot(shot("rewarded_midway.png")));
    run.harness().run(0.4f);
    ASSERT_TRUE(run.harness().screenshot(shot("rewarded_shot_flying.png")));
    run.harness().run(5.0f);
    EXPECT_EQ(run.harness()
                  .scene()
                  .find("HouseAdRewardedVideo/Frame/Progress")
                  ->get<engine::Text>()
                  ->text,
              "Reward earned!");
    ASSERT_TRUE(run.harness().screenshot(shot("rewarded_earned.png")));
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(log.contains("[error]")) << log.text();
}
