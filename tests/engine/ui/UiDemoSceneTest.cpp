/*
 * Loads the ui_demo scene and works its controls with presses, taps and drags, checking sprites,
 * sounds, values and drawn pixels. The pointer positions come from the controls' own screen
 * rectangles, so they follow when the panel is rearranged; the title is looked for at fixed pixels
 * instead.
 */
#include "../support/LogCapture.h"
#include "UiTestSupport.h"
#include "engine/audio/AudioDevice.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

// content/scenes/ui_demo.json: a settings panel built from the interface art, to look at
// and to try the controls as a player would.
class UiDemoSceneTest : public enginetest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        scene().load("ui_demo");
        h.step();
    }
    GameObject* find(const char* path) {
        GameObject* o = scene().find(path);
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
};

TEST_F(UiDemoSceneTest, ThePanelDrawsItsArtAndTextWithoutErrors) {
    // In place before the picture is drawn, so that errors logged while drawing are caught.
    enginetest::LogCapture capture;
    auto shot = screenshot("panel.png");
    EXPECT_EQ(capture.text().find("[error]"), std::string::npos) << capture.text();
    ASSERT_TRUE(shot->valid());
    // The title's ink lies on the cream panel at the top.
    int dark = 0;
    // Looks at 160 x 45 = 7200 pixels; a red value below 140 tells the letters from the cream
    // behind them.
    for (int y = 190; y < 235; ++y)
        for (int x = 560; x < 720; ++x)
            dark += shot->at(x, y).r < 140;
    EXPECT_GT(dark, 150) << "the title \"Settings\" is written";
}

TEST_F(UiDemoSceneTest, ThePlayButtonClicksWithItsSoundAndShowsItsPressedPicture) {
    auto* play = find("Canvas/Panel/PlayButton")->get<Button>();
    const Vec2 at = play->get<UiRect>()->screenRect().center();
    press(at);
    // Read between press and release, as the pressed picture belongs to the held button.
    EXPECT_EQ(play->get<Image>()->shownSprite(), "art/ui/button_wide_green_pressed.svg");
    auto shot = screenshot("pressed.png"); // held down, to look at
    release(at);
    EXPECT_EQ(h.engine().audio().playCount(AudioDevice::Effects, "sounds/click.ogg"), 1);

    auto* shop = find("Canvas/Panel/ShopButton")->get<Button>();
    h.tapScreen(shop->get<UiRect>()->screenRect().center());
    EXPECT_TRUE(h.engine().ui().pointerOverControl());
    // The count runs over the whole test: it is still the play button's 1, so the tap on the shop
    // button added no click sound.
    EXPECT_EQ(h.engine().audio().playCount(AudioDevice::Effects, "sounds/click.ogg"), 1);
}

TEST_F(UiDemoSceneTest, TheKnobFollowsTheFingerAndTheFillFollowsTheKnob) {
    auto* slider = find("Canvas/Panel/MusicSlider")->get<Slider>();
    GameObject* knob = find("Canvas/Panel/MusicSlider/HandleArea/Handle");
    const ScreenRect area =
        find("Canvas/Panel/MusicSlider/HandleArea")->get<UiRect>()->screenRect();
    const Vec2 start = knob->get<UiRect>()->screenRect().center();
    // The scene starts the slider at 0.6 of the handle area's width.
    EXPECT_NEAR(start.x, area.min.x + 0.6f * area.size().x, 0.01f);
    // Starts on the knob's centre, so the knob's value is the share of the area at which the
    // pointer ends.
    drag(start, {area.min.x + 0.2f * area.size().x, start.y});
    EXPECT_NEAR(slider->value(), 0.2f, 1e-3f);
    EXPECT_NEAR(find("Canvas/Panel/MusicSlider/FillArea/Fill")->get<Image>()->fillAmount, 0.2f,
                1e-3f);
    screenshot("slider.png");
}

} // namespace
