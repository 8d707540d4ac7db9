/*
 * Checks where screenRect() puts a rectangle, given its anchor, pivot, position and size and the
 * objects above it. The expected values are written out in logical screen pixels. Fields are set
 * and the result is read straight away, with no frame in between.
 */
#include "UiTestSupport.h"

using namespace engine;

namespace {

class UiRectTest : public enginetest::UiFixture {};

TEST_F(UiRectTest, AnchorPivotPositionAndSizePlaceTheRectangleInItsParent) {
    // The top-left corner is parent min + anchor * parent size + position - pivot * size. For
    // "bottom-right, pulled in" that is x = 440 + 400 - 10 - 100 = 730 and y = 260 + 200 - 20 - 50
    // = 390.
    struct Case {
        const char* what;
        Vec2 anchor, pivot, position, size;
        ScreenRect expected; // in a 400 x 200 panel at x 440..840, y 260..460
    };
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {{590, 335}, {690, 385}}},
        {"top-left corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {{440, 260}, {540, 310}}},
        {"bottom-right, pulled in",
         {1, 1},
         {1, 1},
         {-10, -20},
         {100, 50},
         {{730, 390}, {830, 440}}},
        {"top edge, hanging below",
         {0.5f, 0},
         {0.5f, 0},
         {0, 30},
         {200, 40},
         {{540, 290}, {740, 330}}},
        {"pivot outside", {0, 0.5f}, {1, 0.5f}, {0, 0}, {50, 50}, {{390, 335}, {440, 385}}},
    };
    GameObject* panel = element("Panel", {640, 360}, {400, 200});
    for (const auto& c : cases) {
        GameObject* o = scene().createObject("Child", panel);
        auto* r = o->add<UiRect>();
        r->anchor = c.anchor;
        r->pivot = c.pivot;
        r->position = c.position;
        r->size = c.size;
        const ScreenRect got = r->screenRect();
        EXPECT_EQ(got.min, c.expected.min) << c.what;
        EXPECT_EQ(got.max, c.expected.max) << c.what;
        // Each case has its own child, removed before the next one is made under the same name.
        o->destroy();
        h.step();
    }
}

TEST_F(UiRectTest, TheCanvasIsTheLogicalScreenWhateverTheWindow) {
    // A canvas stands for the 1280 x 720 logical screen; the renderer scales that to the
    // window (letterboxed), so the layout never depends on the window's size.
    auto* r = canvas()->add<UiRect>();
    // This size must have no effect: the canvas still reports the full screen.
    r->size = {10, 10};
    const ScreenRect screen = r->screenRect();
    EXPECT_EQ(screen.min, (Vec2{0, 0}));
    EXPECT_EQ(screen.max, (Vec2{1280, 720}));
    GameObject* corner = scene().createObject("Pause", canvas());
    auto* cr = corner->add<UiRect>();
    cr->anchor = {1, 0};
    cr->pivot = {1, 0};
    cr->position = {-16, 16};
    cr->size = {72, 78};
    // The pivot is the top-right corner, so the width counts to the left: 1280 - 16 - 72 = 1192.
    EXPECT_EQ(cr->screenRect().min, (Vec2{1192, 16}));
}

TEST_F(UiRectTest, AnObjectWithoutARectangleTakesItsParents) {
    GameObject* panel = element("Panel", {640, 360}, {400, 200});
    GameObject* group = scene().createObject("Group", panel);
    GameObject* label = scene().createObject("Label", group);
    auto* r = label->add<UiRect>();
    r->anchor = {0, 0};
    r->pivot = {0, 0};
    r->size = {10, 10};
    EXPECT_EQ(r->screenRect().min, (Vec2{440, 260}));
    group->transform.localScale = {2, 2, 1}; // about the group's centre, the panel's
    // Distances from (640, 360) double: 640 - 2 * 200 = 240 and 360 - 2 * 100 = 160, and the 10 px
    // label becomes 20 px wide and high.
    EXPECT_EQ(r->screenRect().min, (Vec2{240, 160}));
    EXPECT_EQ(r->screenRect().max, (Vec2{260, 180}));
}

} // namespace
