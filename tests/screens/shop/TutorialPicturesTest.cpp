// The tutorial screen shows the upgrade shop's two pictures in the player's language, and
// every shipped language names pictures that exist. Pictures of the tutorial in each
// language are written to the build's screenshots folder (tutorial_<language>.png).

#include "shop/ShopFixture.h"

#include "screens/I18nKeys.h"
#include "screens/TutorialCanvasManager.h"

#include <filesystem>

namespace {
namespace fs = std::filesystem;

// Runs once for each language code given to the suite. The chosen locale is process-wide state, so
// the fixture puts it back after each run.
class TutorialPictures : public ::testing::TestWithParam<const char*> {
protected:
    // Runs even when an ASSERT has ended the test body early, so a failure in one language does
    // not leave its locale to the tests that follow.
    void TearDown() override {
        I18n::SetSystemLocale(std::nullopt);
        I18n::Reset();
    }
};

TEST_P(TutorialPictures, ShowTheShopInThePlayersLanguage) {
    const std::string code = GetParam();
    // The language is set before ShopGame loads the scene, so the whole run starts in it.
    I18n::SetSystemLocale(code);
    I18n::Reset();
    ShopGame game;
    game.gm()->OpenCloseTutorial(true);
    game.h.step(2);
    engine::GameObject* tutorial = game.h.scene().find("Canvas/Tutorial");
    ASSERT_NE(tutorial, nullptr);
    auto* pictures = tutorial->get<TutorialCanvasManager>();
    ASSERT_NE(pictures, nullptr);
    ASSERT_TRUE(pictures->imgButtonUpgrades.exists());
    ASSERT_TRUE(pictures->imgUpgrades.exists());
    // For "pt" the button picture must be art/Tutorial/upgrade_button_pt.svg. The name alone does
    // not show that a picture was loaded, so picture() is checked as well.
    EXPECT_EQ(pictures->imgButtonUpgrades->sprite, "art/Tutorial/upgrade_button_" + code + ".svg");
    EXPECT_EQ(pictures->imgUpgrades->sprite, "art/Tutorial/upgrade_panel_" + code + ".svg");
    EXPECT_NE(pictures->imgButtonUpgrades->picture(), nullptr);
    EXPECT_NE(pictures->imgUpgrades->picture(), nullptr);
    const fs::path dir = GATEHOLD_SCREENS_SHOTS_DIR;
    fs::create_directories(dir);
    EXPECT_TRUE(game.h.screenshot(dir / ("tutorial_" + code + ".png")));
}

INSTANTIATE_TEST_SUITE_P(Languages, TutorialPictures, ::testing::Values("en", "pt", "es"));

TEST(TutorialPictures, EveryShippedLanguageNamesPicturesThatExist) {
    const fs::path content = GATEHOLD_CONTENT_DIR;
    // The languages come from the folder, so a new .txt file is checked without an edit here:
    // es.txt gives the locale "es".
    for (const auto& e : fs::directory_iterator(content / "I18n")) {
        if (e.path().extension() != ".txt")
            continue;
        I18n::SetSystemLocale(e.path().stem().string());
        I18n::Reset();
        for (const char* key : {I18nKeys::TutorialImageEvolution, I18nKeys::TutorialImageUpgrade})
            EXPECT_TRUE(fs::exists(content / TutorialCanvasManager::picturePath(key)))
                << e.path().filename() << " names " << TutorialCanvasManager::picturePath(key);
    }
    // A plain TEST has no fixture to restore the locale, so it does so itself. The loop uses
    // EXPECT, which lets a failed check still reach this point.
    I18n::SetSystemLocale(std::nullopt);
    I18n::Reset();
}
} // namespace
