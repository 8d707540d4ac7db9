// A window draws again only where its picture changed: the screen it keeps must be, pixel for
// pixel, the one a full drawing of the same frame gives, whatever changed (moved by a fraction,
// turned, scaled, mirrored, faded, drawn over or under another, half off the screen, added,
// removed, filled, retyped), and a frame that changed nearly everywhere is drawn in full.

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

class PartialRedraw : public enginetest::EveryKindOfDrawing {
protected:
    void SetUp() override {
        EveryKindOfDrawing::SetUp();
        renderer().setPartialRedraw(true);
        goblin = sprite("Goblin", {-3.0f, 0.0f});
        other = sprite("Other goblin", {-2.6f, 0.2f});
        addEveryKindOfDrawing(200);
        settle();
    }

public: // also used by the cases of the tests
    SpriteRenderer* sprite(const std::string& name, Vec2 at) {
        GameObject* o = scene().createObject(name);
        o->transform.localPosition = {at.x, at.y, 0};
        auto* s = o->add<SpriteRenderer>();
        s->sprite = kGoblin;
        return s;
    }
    /// A few frames, so every copy made at a new size is ready and the picture stands.
    void settle() {
        for (int i = 0; i < 4; ++i) {
            h.step();
            h.engine().drawFrame();
        }
    }
    /// Pixels of the kept screen unlike a full drawing of the same frame.
    long long unlikeFullDrawing() {
        const auto kept = onScreen("kept.png");
        renderer().redrawNextFrame();
        h.engine().drawFrame(); // the same frame (no step between), drawn in full
        EXPECT_TRUE(renderer().lastRedrawnAreas().empty());
        const auto full = onScreen("full.png");
        if (!kept->valid() || !full->valid())
            return -1;
        long long differing = 0;
        for (int y = 0; y < kept->height(); ++y)
            for (int x = 0; x < kept->width(); ++x) {
                const SDL_Color a = kept->at(x, y), b = full->at(x, y);
                differing += a.r != b.r || a.g != b.g || a.b != b.b;
            }
        return differing;
    }

    SpriteRenderer* other = nullptr; ///< a second goblin, changed by the cases
};

TEST_F(PartialRedraw, TheKeptScreenIsTheFullDrawingAfterEveryKindOfChange) {
    struct Case {
        const char* change;
        std::function<void(PartialRedraw&)> apply;
    };
    const float quarterPixel = 0.25f / renderer().pixelsPerUnit();
    const Case cases[] = {
        {"moved by a quarter pixel",
         [=](PartialRedraw& t) { t.goblin->transform().localPosition.x += quarterPixel; }},
        {"moved far", [](PartialRedraw& t) { t.goblin->transform().localPosition.x += 1.5f; }},
        {"turned by an odd angle",
         [](PartialRedraw& t) { t.goblin->transform().localRotation += 33.0f; }},
        {"turned a quarter", [](PartialRedraw& t) { t.other->transform().localRotation = 90.0f; }},
        {"scaled up",
         [](PartialRedraw& t) {
             t.goblin->transform().localScale = {1.37f, 1.37f, 1};
         }},
        {"mirrored", [](PartialRedraw& t) { t.goblin->flipX = !t.goblin->flipX; }},
        {"faded", [](PartialRedraw& t) { t.goblin->color.a = 150; }},
        {"tinted", [](PartialRedraw& t) { t.other->color.g = 90; }},
        {"another animation frame", [](PartialRedraw& t) { t.goblin->sprite = kOtherGoblin; }},
        {"drawn over the other instead of under it", [](PartialRedraw& t) { t.other->order = -1; }},
        {"moved half off the left edge",
         [](PartialRedraw& t) {
             const float halfScreen = 640.0f / t.renderer().pixelsPerUnit();
             t.other->transform().localPosition.x = -halfScreen + 0.07f;
         }},
        {"hidden", [](PartialRedraw& t) { t.goblin->visible = false; }},
        {"shown again", [](PartialRedraw& t) { t.goblin->visible = true; }},
        {"a sprite added",
         [](PartialRedraw& t) {
             t.sprite("Third", {2.0f, -1.3f});
         }},
        {"a bar filled further", [](PartialRedraw& t) { t.bar->fillAmount = 0.77f; }},
        {"a radial gauge filled further", [](PartialRedraw& t) { t.gauge->fillAmount = 0.61f; }},
        {"a translucent panel's colour", [](PartialRedraw& t) { t.panel->color.r = 140; }},
        {"a label's text", [](PartialRedraw& t) { t.label->text = "1234"; }},
        {"two things far apart",
         [](PartialRedraw& t) {
             t.bar->fillAmount = 0.2f;
             t.other->transform().localPosition.y -= 0.3f;
         }},
    };
    for (const Case& c : cases) {
        c.apply(*this);
        h.step();
        h.engine().drawFrame();
        EXPECT_TRUE(renderer().lastFrameShown()) << c.change;
        EXPECT_FALSE(renderer().lastRedrawnAreas().empty())
            << c.change << ": a small change redraws only where it is";
        EXPECT_EQ(unlikeFullDrawing(), 0) << c.change;
        settle(); // a copy made at a new size replaces its stand-in: also drawn in part
        EXPECT_EQ(unlikeFullDrawing(), 0) << c.change << ", settled";
    }
}

TEST_F(PartialRedraw, OnlyTheChangedAreaIsDrawnAgain) {
    bar->fillAmount = 0.8f;
    h.step();
    h.engine().drawFrame();
    const auto& areas = renderer().lastRedrawnAreas();
    ASSERT_EQ(areas.size(), 1u);
    // Around the bar's filled part (100..260 x 80..120), not the screen.
    EXPECT_LE(areas[0].x, 100);
    EXPECT_LE(areas[0].y, 80);
    EXPECT_GE(areas[0].x + areas[0].w, 260);
    EXPECT_GE(areas[0].y + areas[0].h, 120);
    EXPECT_LT(areas[0].w * areas[0].h, 1280 * 720 / 20);
}

TEST_F(PartialRedraw, AFrameChangedAlmostEverywhereIsDrawnInFull) {
    // A full-screen panel changing colour.
    Image* cover = element("Cover", {640, 360}, {1280, 720})->add<Image>();
    cover->color = {10, 20, 30, 255};
    settle();
    cover->color.b = 31;
    h.step();
    h.engine().drawFrame();
    EXPECT_TRUE(renderer().lastFrameShown());
    EXPECT_TRUE(renderer().lastRedrawnAreas().empty());
    EXPECT_EQ(unlikeFullDrawing(), 0);
}

TEST_F(PartialRedraw, ManySmallChangesAllOverAreStillTheFullDrawing) {
    // A crowd moving apart: the changed areas are merged into a few.
    std::vector<SpriteRenderer*> crowd;
    for (int i = 0; i < 20; ++i)
        crowd.push_back(sprite("Crowd", {-5.0f + 0.5f * float(i), -2.0f + 0.2f * float(i % 5)}));
    settle();
    for (int frame = 0; frame < 3; ++frame) {
        for (std::size_t i = 0; i < crowd.size(); ++i)
            crowd[i]->transform().localPosition.x += 0.03f * float(i % 3 + 1);
        h.step();
        h.engine().drawFrame();
        EXPECT_LE(renderer().lastRedrawnAreas().size(), 8u) << "frame " << frame;
        EXPECT_EQ(unlikeFullDrawing(), 0) << "frame " << frame;
    }
}

} // namespace
