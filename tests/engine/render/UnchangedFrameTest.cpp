// A window whose picture did not change is not drawn and presented again: the frame's drawing
// list is compared with the one last shown. Anything that changes what the player sees must
// be shown; a window that lost its picture (exposed, resized, restored) is drawn again; and
// the picture left on screen is always the last one drawn.

#include "../ui/UiTestSupport.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/EveryKindOfDrawing.h"

#include <SDL.h>
#include <SDL_image.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace engine;

namespace {

using enginetest::kGauge;
using enginetest::kGoblin;
using enginetest::kOtherGoblin;

class UnchangedFrame : public enginetest::EveryKindOfDrawing {
protected:
    void SetUp() override {
        EveryKindOfDrawing::SetUp();
        GameObject* o = scene().createObject("Goblin");
        goblin = o->add<SpriteRenderer>();
        goblin->sprite = kGoblin;
        addEveryKindOfDrawing(255);
        stepShows(); // the first frame is shown
    }

    /// Steps and draws one frame; whether it was shown.
    bool stepShows() {
        const long long before = renderer().framesShown();
        h.step();
        h.engine().drawFrame();
        EXPECT_EQ(renderer().lastFrameShown(), renderer().framesShown() == before + 1);
        return renderer().lastFrameShown();
    }
};

TEST_F(UnchangedFrame, AFrameLikeTheLastShownIsNotShownAgain) {
    const long long shown = renderer().framesShown();
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(stepShows()) << "frame " << i;
    EXPECT_EQ(renderer().framesShown(), shown);
    EXPECT_EQ(renderer().framesSkipped(), 10);
    // The sprites are still drawn into the list every frame.
    EXPECT_GT(renderer().drawCalls(), 0);
}

TEST_F(UnchangedFrame, EveryChangeOnScreenIsShownOnce) {
    struct Case {
        const char* change;
        std::function<void(UnchangedFrame&)> apply;
    };
    const float quarterPixel = 0.25f / renderer().pixelsPerUnit();
    const Case cases[] = {
        {"a sprite moved by a quarter pixel",
         [=](UnchangedFrame& t) { t.goblin->transform().localPosition.x += quarterPixel; }},
        {"a sprite turned", [](UnchangedFrame& t) { t.goblin->transform().localRotation += 5.0f; }},
        {"a sprite mirrored", [](UnchangedFrame& t) { t.goblin->flipX = !t.goblin->flipX; }},
        {"a sprite faded", [](UnchangedFrame& t) { t.goblin->color.a = 200; }},
        {"a sprite tinted", [](UnchangedFrame& t) { t.goblin->color.g = 100; }},
        {"another animation frame", [](UnchangedFrame& t) { t.goblin->sprite = kOtherGoblin; }},
        {"a sprite hidden", [](UnchangedFrame& t) { t.goblin->visible = false; }},
        {"a bar filled further", [](UnchangedFrame& t) { t.bar->fillAmount = 0.6f; }},
        {"a radial gauge filled further", [](UnchangedFrame& t) { t.gauge->fillAmount = 0.4f; }},
        {"a panel's colour", [](UnchangedFrame& t) { t.panel->color.r = 91; }},
        // A new text's texture may be made where the old one was freed: still a change.
        {"a label's text of the same width", [](UnchangedFrame& t) { t.label->text = "11"; }},
    };
    for (const Case& c : cases) {
        c.apply(*this);
        EXPECT_TRUE(stepShows()) << c.change;
        EXPECT_FALSE(stepShows()) << c.change << ", the frame after";
    }
}

TEST_F(UnchangedFrame, TheScreenKeepsTheLastPictureShown) {
    // The goblin moves right, then stands: the frames it stands still are not drawn, and the
    // screen shows it where it stopped, exactly as a full drawing would.
    goblin->transform().localPosition.x += 2.0f;
    EXPECT_TRUE(stepShows());
    EXPECT_FALSE(stepShows());
    EXPECT_FALSE(stepShows());
    const auto kept = onScreen();
    const auto drawn = screenshot(); // drawn in full again
    ASSERT_TRUE(kept->valid());
    ASSERT_TRUE(drawn->valid());
    long long differing = 0;
    for (int y = 0; y < kept->height(); ++y)
        for (int x = 0; x < kept->width(); ++x) {
            const SDL_Color a = kept->at(x, y), b = drawn->at(x, y);
            differing += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    EXPECT_EQ(differing, 0);
    // The goblin is at its new place, not at the old one (the middle of the screen).
    const Vec2 at = renderer().worldToScreen(goblin->transform().position().xy());
    EXPECT_NE(kept->at(int(at.x), int(at.y)).r, kept->at(640, 360).r);
}

TEST_F(UnchangedFrame, AWindowThatLostItsPictureIsDrawnAgain) {
    struct Case {
        const char* event;
        Uint32 type;
        Uint8 windowEvent;
        bool redraws;
    };
    const Case cases[] = {
        {"exposed", SDL_WINDOWEVENT, SDL_WINDOWEVENT_EXPOSED, true},
        {"shown", SDL_WINDOWEVENT, SDL_WINDOWEVENT_SHOWN, true},
        {"resized", SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESIZED, true},
        {"size changed", SDL_WINDOWEVENT, SDL_WINDOWEVENT_SIZE_CHANGED, true},
        {"maximized", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MAXIMIZED, true},
        {"restored", SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, true},
        {"textures lost", SDL_RENDER_TARGETS_RESET, 0, true},
        {"renderer lost", SDL_RENDER_DEVICE_RESET, 0, true},
        {"focus gained", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, false},
        {"moved", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MOVED, false},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(stepShows()) << c.event << ", before";
        SDL_Event e{};
        e.type = c.type;
        e.window.event = c.windowEvent;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        ASSERT_TRUE(h.engine().pollEvents());
        EXPECT_EQ(stepShows(), c.redraws) << c.event;
    }
}

TEST_F(UnchangedFrame, AScreenshotIsDrawnInFullAndTheNextFrameShownAgain) {
    EXPECT_FALSE(stepShows());
    const long long shown = renderer().framesShown();
    const auto shot = screenshot();
    ASSERT_TRUE(shot->valid());
    EXPECT_EQ(renderer().framesShown(), shown + 1);
    EXPECT_TRUE(stepShows());
    EXPECT_FALSE(stepShows());
}

TEST(HeadlessFrames, AHeadlessRunDrawsEveryFrame) {
    // Tests, the balance bot and --headless runs draw each frame as they always did.
    Harness h;
    h.scene().createObject("Goblin")->add<SpriteRenderer>()->sprite = kGoblin;
    for (int i = 0; i < 5; ++i) {
        h.step();
        h.engine().drawFrame();
    }
    EXPECT_FALSE(h.engine().renderer().skipsUnchanged());
    EXPECT_EQ(h.engine().renderer().framesShown(), 5);
    EXPECT_EQ(h.engine().renderer().framesSkipped(), 0);
}

} // namespace
