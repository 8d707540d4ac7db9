/*
 * Checks that the labels of a loaded menu get the text of the device's language. The fixture fills
 * a temporary content folder with a small scene, English and Portuguese text files and the game's
 * fonts, and points I18n at it; the tests then start the menu in a chosen locale and read the
 * labels back from the running scene. The locale has to be set before the scene loads, because a
 * label is translated once, at its start. I18n's settings are static and outlive a test, so the
 * fixture clears them when it goes.
 */
#include "screens/I18nTextTranslator.h"

#include "engine/harness/Harness.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "screens/I18n.h"
#include "tests/engine/support/LogCapture.h"
#include "tests/engine/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

/// A menu with translated labels: canvas texts and one text placed in the world.
constexpr const char* kMenuScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Backdrop", "components": [
      {"type": "UiRect", "anchor": [0.5, 0.5], "size": [1280, 720]},
      {"type": "Image", "color": "#1d2b3a"}]},
    {"name": "Play", "components": [
      {"type": "UiRect", "anchor": [0.5, 0.5], "position": [0, -120], "size": [600, 80]},
      {"type": "Text", "text": "placeholder", "fontSize": 48, "bold": true},
      {"type": "I18nTextTranslator", "TextId": "menu.play"}]},
    {"name": "Hint", "components": [
      {"type": "UiRect", "anchor": [0.5, 0.5], "position": [0, 20], "size": [900, 120]},
      {"type": "Text", "text": "placeholder", "fontSize": 30},
      {"type": "I18nTextTranslator", "TextId": "levels.reward.hint"}]},
    {"name": "Language", "components": [
      {"type": "UiRect", "anchor": [0.5, 0.5], "position": [0, 160], "size": [300, 50]},
      {"type": "Text", "text": "placeholder", "fontSize": 28},
      {"type": "I18nTextTranslator", "TextId": "ISOCode"}]},
    {"name": "Missing", "components": [
      {"type": "UiRect", "anchor": [0.5, 0.5], "position": [0, 240], "size": [600, 50]},
      {"type": "Text", "text": "placeholder", "fontSize": 24},
      {"type": "I18nTextTranslator", "TextId": "menu.nothing"}]},
    {"name": "NoLabel", "components": [{"type": "I18nTextTranslator", "TextId": "menu.play"}]}]},
  {"name": "Sign", "position": [0, 3], "components": [
    {"type": "WorldText", "text": "placeholder", "fontSize": 24},
    {"type": "I18nTextTranslator", "TextId": "menu.play"}]}
]})";

class I18nTextTranslatorTest : public ::testing::Test {
protected:
    I18nTextTranslatorTest() {
        // The scene names this component by its type string, so the type has to be known before
        // any menu is loaded.
        I18nTextTranslator::registerType();
        const fs::path game = GATEHOLD_CONTENT_DIR;
        fs::copy(game / "fonts", content.path() / "fonts", fs::copy_options::recursive);
        enginetest::writeFile(content.path() / "scenes" / "menu.json", kMenuScene);
        // The doubled backslash puts a backslash and an n into the file, while the tests expect a
        // real line break in the label. Neither file has ISOCode or menu.nothing.
        enginetest::writeFile(content.path() / "I18n" / "en.txt",
                              "menu.play=Play\nlevels.reward.hint=Watch a video\\nand earn 60 "
                              "gold\n");
        enginetest::writeFile(content.path() / "I18n" / "pt.txt",
                              "menu.play=Jogar\nlevels.reward.hint=Assista a um vídeo\\ne ganhe "
                              "60 de ouro\n");
        I18n::SetResources(std::make_shared<engine::Resources>(content.path()));
    }
    ~I18nTextTranslatorTest() override {
        I18n::SetResources(nullptr);
        I18n::SetSystemLocale(std::nullopt);
        I18n::Reset();
    }

    /// Starts the menu on a device in `locale`.
    engine::Harness& startMenu(const char* locale) {
        I18n::SetSystemLocale(locale);
        I18n::Reset();
        engine::EngineOptions options;
        options.contentRoot = content.path();
        // Without this, make_unique would build the new harness while the old one still lived,
        // since the assignment frees the old one last.
        harness.reset(); // one engine at a time
        harness = std::make_unique<engine::Harness>(fs::path{}, options);
        harness->engine().loadScene("menu");
        harness->step();
        return *harness;
    }
    // Asks for TextLabel so that one lookup serves both the canvas texts and the world text on
    // Sign. The path must name an object with a label, as the result is used unchecked.
    std::string textOf(const char* path) const {
        return harness->scene().find(path)->get<engine::TextLabel>()->getText();
    }

    // Declared before the harness and so destroyed after it: the folder outlives the engine that
    // reads from it.
    enginetest::TempFolder content;
    std::unique_ptr<engine::Harness> harness;
};

} // namespace

// With th the texts fall back to English while ISOCode still gives th, so the code follows the
// device and not the file in use.
TEST_F(I18nTextTranslatorTest, LabelsShowTheTextsOfTheDeviceLanguageOrEnglish) {
    struct Case {
        const char* locale;
        const char* play;
        const char* hint;
        const char* code;
    };
    const Case cases[] = {
        {"pt-BR", "Jogar", "Assista a um vídeo\ne ganhe 60 de ouro", "pt"},
        {"en-GB", "Play", "Watch a video\nand earn 60 gold", "en"},
        {"th", "Play", "Watch a video\nand earn 60 gold", "th"}, // no Thai file: English
    };
    for (const Case& c : cases) {
        startMenu(c.locale);
        EXPECT_EQ(textOf("Canvas/Play"), c.play) << c.locale;
        EXPECT_EQ(textOf("Canvas/Hint"), c.hint) << c.locale;
        EXPECT_EQ(textOf("Canvas/Language"), c.code) << c.locale;
        EXPECT_EQ(textOf("Sign"), c.play) << c.locale << ": a text in the world";
    }
}

TEST_F(I18nTextTranslatorTest, AKeyWithoutATextShowsTheKey) {
    startMenu("en");
    EXPECT_EQ(textOf("Canvas/Missing"), "menu.nothing");
}

TEST_F(I18nTextTranslatorTest, ATranslatorWithoutALabelIsReportedAndTheMenuGoesOn) {
    // Capturing starts before the menu does, because the report is made during start-up.
    enginetest::LogCapture log;
    startMenu("en");
    EXPECT_TRUE(log.contains("I18nTextTranslator on 'Canvas/NoLabel'")) << log.text();
    harness->step();
    EXPECT_EQ(textOf("Canvas/Play"), "Play");
}

TEST_F(I18nTextTranslatorTest, ALabelIsTranslatedOnceAtItsStart) {
    startMenu("pt-BR");
    auto* play = harness->scene().find("Canvas/Play")->get<engine::Text>();
    // A translator that ran every frame would put Jogar back within the three steps below.
    play->setText("Jogar de novo"); // the game changes the label afterwards
    harness->step(3);
    EXPECT_EQ(play->getText(), "Jogar de novo");
}

TEST_F(I18nTextTranslatorTest, TheTranslatedMenuIsDrawn) {
    startMenu("pt-BR");
    const fs::path shot = content.path() / "menu-pt.png";
    ASSERT_TRUE(harness->screenshot(shot));
    EXPECT_GT(fs::file_size(shot), 0u);
    // copy_file fails on an existing target unless told to overwrite, so repeated runs can share
    // one folder, which must exist beforehand.
    if (const char* keep = std::getenv("GATEHOLD_KEEP_SCREENSHOTS"))
        fs::copy_file(shot, fs::path(keep) / "translated-menu-pt.png",
                      fs::copy_options::overwrite_existing);
}
