// A screen of many new pictures (a level just opened) is made over a few held frames: none
// of them is shown, the screen keeps the picture it had, and the first frame shown is the
// whole new screen, as it looks once every picture is made.

#include "../support/TempFolder.h"
#include "../ui/UiTestSupport.h"
#include "engine/harness/Harness.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Shot = enginetest::Picture;

/// Pictures of the new screen, each new to the renderer, drawn at a few scales.
const std::vector<const char*> kNewPictures = {
    "art/scenery/birds_0.svg",       "art/scenery/birds_1.svg",   "art/scenery/campfire_0.svg",
    "art/scenery/windmill_0.svg",    "art/world/ground_snow.svg", "art/world/road_snow_edge.svg",
    "art/world/build_site_free.svg", "art/shots/range_circle.svg"};

bool samePicture(const Shot& a, const Shot& b) {
    if (!a.valid() || !b.valid() || a.width() != b.width() || a.height() != b.height())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const SDL_Color p = a.at(x, y), q = b.at(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a)
                return false;
        }
    return true;
}

class HeldFrameTest : public ::testing::Test {
protected:
    Renderer& renderer() { return h.engine().renderer(); }
    void sprite(const std::string& path, Vec2 at, float scale) {
        GameObject* o = h.scene().createObject("Sprite");
        o->transform.localPosition = {at.x, at.y, 0};
        o->transform.localScale = {scale, scale, 1};
        o->add<SpriteRenderer>()->sprite = path;
    }
    /// The new screen: every picture of kNewPictures, each at one scale.
    void addNewScreen() {
        float x = -5.5f;
        for (const char* path : kNewPictures) {
            sprite(path, {x, (x < 0 ? 1.5f : -1.5f)}, path == kNewPictures.back() ? 0.2f : 0.9f);
            x += 1.5f;
        }
        h.step();
    }
    /// The screen as it is now, without drawing it again.
    std::unique_ptr<Shot> onScreen() {
        const auto file = folder.path() / ("shot" + std::to_string(shots_++) + ".png");
        EXPECT_TRUE(renderer().capture(file));
        return enginetest::readPicture(file);
    }

    enginetest::TempFolder folder;
    Harness h;

private:
    int shots_ = 0;
};

} // namespace

TEST_F(HeldFrameTest, HeldFramesKeepTheOldPictureAndTheFirstShownIsTheWholeNewScreen) {
    sprite("art/enemies/enemy_00_goblin_front_left_0.svg", {0, 0}, 1.0f);
    h.step();
    renderer().drawFrame();
    ASSERT_TRUE(renderer().lastFrameShown());
    const auto before = onScreen();

    addNewScreen();
    renderer().holdUntilReady();
    int frames = 0;
    for (; frames <= Renderer::kMaxHeldFrames; ++frames) {
        renderer().drawFrame();
        if (renderer().lastFrameShown())
            break;
        EXPECT_TRUE(renderer().holding());
        EXPECT_TRUE(samePicture(*onScreen(), *before)) << "held frame " << frames;
    }
    ASSERT_TRUE(renderer().lastFrameShown()) << "a hold ends by itself";
    EXPECT_FALSE(renderer().holding());
    EXPECT_EQ(renderer().framesHeld(), frames);
    const auto first = onScreen();
    EXPECT_FALSE(samePicture(*first, *before));

    // Every picture made, the same screen drawn again looks the same: nothing was missing.
    for (int i = 0; i < 3; ++i)
        renderer().drawFrame();
    EXPECT_TRUE(samePicture(*onScreen(), *first));
}

TEST(HeldFrameEnd, AtOnceWhenThePicturesAreMadeOrTheScreenIsCaptured) {
    enginetest::TempFolder folder;
    struct Case {
        const char* name;
        bool madeBefore; ///< the new screen was drawn before the hold
        bool captured;   ///< the screen is captured during the hold
    };
    const Case cases[] = {
        {"pictures made before", true, false},
        {"captured during the hold", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness fresh;
        Renderer& r = fresh.engine().renderer();
        float x = -5.0f;
        for (const char* path : kNewPictures) {
            GameObject* o = fresh.scene().createObject("Sprite");
            o->transform.localPosition = {x, 0, 0};
            x += 1.4f;
            o->add<SpriteRenderer>()->sprite = path;
        }
        fresh.step();
        if (c.madeBefore)
            r.drawFrame();
        const long long held = r.framesHeld();
        r.holdUntilReady();
        if (c.captured) {
            ASSERT_TRUE(fresh.screenshot(folder.path() / (std::string(c.name) + ".png")));
        } else {
            r.drawFrame();
        }
        EXPECT_TRUE(r.lastFrameShown());
        EXPECT_FALSE(r.holding());
        EXPECT_EQ(r.framesHeld(), held);
    }
}
