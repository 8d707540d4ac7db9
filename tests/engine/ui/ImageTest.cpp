/*
 * Checks how UI images end up on screen by building elements, stepping the engine so a frame is
 * drawn, and reading pixels from a screenshot. The pixel tests keep one order: change the image,
 * step, take the screenshot, compare. Elements are centred on (640, 360), so the expected edges
 * follow from half their size. The fan test draws nothing and checks the points that radialFill
 * computes.
 */
#include "engine/ui/Image.h"
#include "UiTestSupport.h"
#include "engine/ui/RadialFill.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

using namespace engine;

namespace {

constexpr float kPi = 3.14159265358979f;
const SDL_Color kBackground{34, 40, 49, 255}; // the screen's colour without a camera

// Compares red, green and blue separately and ignores alpha; the default tolerance accepts 217 for
// 220 but not 216.
bool same(SDL_Color a, SDL_Color b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

class ImageTest : public enginetest::UiFixture {
protected:
    /// The point at `degrees` clockwise from the top, `radius` px from (640, 360).
    static Vec2 around(float degrees, float radius) {
        // Screen y grows downwards, so the cosine is subtracted to make 0 degrees point up: 90
        // degrees at radius 60 gives (700, 360).
        const float a = degrees * kPi / 180.0f;
        return {640.0f + radius * std::sin(a), 360.0f - radius * std::cos(a)};
    }
};

TEST_F(ImageTest, ARadialFillSweepsClockwiseFromTheTopOverItsAmount) {
    GameObject* gauge = element("Gauge", {640, 360}, {200, 200});
    auto* img = gauge->add<Image>();
    img->color = {220, 40, 30, 255};
    img->fillMethod = FillMethod::Radial360;
    const SDL_Color red{220, 40, 30, 255};

    // These amounts end the sweep at 0, 36, 90, 180, 266.4 and 360 degrees, at least 9 degrees
    // from any sample angle, so a blended edge pixel cannot decide the result.
    for (const float amount : {0.0f, 0.1f, 0.25f, 0.5f, 0.74f, 1.0f})
        for (const bool clockwise : {true, false}) {
            img->fillAmount = amount;
            img->fillClockwise = clockwise;
            h.step();
            auto shot = screenshot();
            ASSERT_TRUE(shot->valid());
            // Samples on two rings inside the circle every 30 degrees, starting 15 degrees
            // off the top, and in the four corners of the square.
            std::vector<std::pair<float, float>> samples; // degrees, radius
            for (float deg = 15; deg < 360; deg += 30)
                for (const float radius : {60.0f, 95.0f})
                    samples.emplace_back(deg, radius);
            // At radius 130 a diagonal point is about 92 px from the centre on each axis: outside
            // the inscribed circle of radius 100 but inside the square. A fill that covered just
            // the circle would fail here.
            for (const float deg : {45.0f, 135.0f, 225.0f, 315.0f})
                samples.emplace_back(deg, 130.0f);
            for (const auto& [deg, radius] : samples) {
                // An anticlockwise sweep is the mirror image, so the sample point is mirrored and
                // the expectation stays the same: 15 degrees is read at 345 degrees clockwise.
                const Vec2 p = around(clockwise ? deg : 360.0f - deg, radius);
                const bool filled = deg < amount * 360.0f;
                const SDL_Color c = shot->at(int(p.x), int(p.y));
                EXPECT_TRUE(same(c, filled ? red : kBackground))
                    << "amount " << amount << (clockwise ? " clockwise" : " anticlockwise") << ", "
                    << deg << " degrees from the top at radius " << radius << ": got " << int(c.r)
                    << "," << int(c.g) << "," << int(c.b);
            }
        }
}

TEST_F(ImageTest, TheBombGaugeShowsItsPictureOnlyOverTheFilledPart) {
    GameObject* gauge = element("Gauge", {640, 360}, {96, 96});
    auto* img = gauge->add<Image>();
    img->sprite = "art/ui/spell_gauge_fill.svg";
    h.step();
    auto full = screenshot("full.png");
    img->fillMethod = FillMethod::Radial360;
    img->fillAmount = 0.5f;
    h.step();
    auto half = screenshot("half.png");
    // The 96 px square covers x 592 to 687 and y 312 to 407. Columns 639 and 640 are left out
    // because the boundary between filled and empty runs there, leaving 47 x 96 = 4512 pixels per
    // half.
    int shownRight = 0, differentRight = 0, shownLeft = 0;
    for (int y = 312; y < 408; ++y) {
        for (int x = 641; x < 688; ++x) { // right half: filled, exactly the full picture
            shownRight += !same(full->at(x, y), kBackground);
            // The two ways of drawing sample the picture up to a pixel apart and blend a
            // few levels apart: compare with the full picture's neighbourhood.
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = same(full->at(x + dx, y + dy), half->at(x, y), 8);
            differentRight += !near;
        }
        for (int x = 592; x < 639; ++x) // left half: empty
            shownLeft += !same(half->at(x, y), kBackground);
    }
    // Without this count a picture that failed to draw would pass the two checks below, as both
    // screenshots would show bare background.
    EXPECT_GT(shownRight, 500) << "the picture has a visible ring";
    EXPECT_LT(differentRight, 60) << "the filled half is the picture itself (edges aside)";
    EXPECT_LT(shownLeft, 60) << "the empty half shows nothing";
}

TEST_F(ImageTest, TheFanCoversTheRectangleInOrderFromTheTopCentre) {
    const ScreenRect r{{0, 0}, {100, 50}};
    const RadialFan quarter = radialFill(r, 0.25f);
    ASSERT_EQ(quarter.count, 4); // centre, top centre, top-right corner, right edge
    // The centre is (50, 25); a quarter turn from the top centre passes the corner (100, 0) and
    // ends halfway down the right edge at (100, 25).
    EXPECT_EQ(quarter.points[1], (Vec2{50, 0}));
    EXPECT_EQ(quarter.points[2], (Vec2{100, 0}));
    EXPECT_NEAR(quarter.points[3].x, 100.0f, 1e-4f);
    EXPECT_NEAR(quarter.points[3].y, 25.0f, 1e-4f);
    EXPECT_EQ(radialFill(r, 0.0f).triangles(), 0);
    EXPECT_EQ(radialFill(r, -1.0f).triangles(), 0);
    EXPECT_EQ(radialFill(r, 2.0f).count, radialFill(r, 1.0f).count) << "clamped to 0..1";
    // From the top centre round to itself the four corners split the outline into five stretches,
    // each forming one triangle with the centre.
    EXPECT_EQ(radialFill(r, 1.0f).triangles(), 5);
}

TEST_F(ImageTest, PreserveAspectFitsThePictureInsideTheRectangle) {
    GameObject* o = element("Button", {640, 360}, {224, 224});
    auto* img = o->add<Image>();
    img->sprite = "art/ui/button_wide_green_normal.svg"; // 224 x 80
    h.step();
    auto stretched = screenshot("stretched.png");
    img->preserveAspect = true;
    h.step();
    auto fitted = screenshot("fitted.png");
    // Stretched, the picture spans y 248 to 472; fitted at 224 x 80 it spans 320 to 400. The pixel
    // at y 280 is therefore covered only in the first screenshot.
    EXPECT_FALSE(same(stretched->at(640, 280), kBackground));
    EXPECT_TRUE(same(fitted->at(640, 280), kBackground)) << "above the fitted picture";
    EXPECT_FALSE(same(fitted->at(640, 360), kBackground));
    img->setNativeSize();
    EXPECT_EQ(o->get<UiRect>()->size, (Vec2{224, 80}));
}

TEST_F(ImageTest, LinearFillsShowAShareFromTheLeftOrTheBottom) {
    GameObject* o = element("Bar", {640, 360}, {200, 100});
    auto* img = o->add<Image>();
    img->color = {0, 200, 0, 255};
    const SDL_Color green{0, 200, 0, 255};
    struct Case {
        FillMethod method;
        float amount;
        Vec2 shown, hidden;
    };
    // The bar spans x 540 to 740 and y 310 to 410. A share of 0.3 is 60 px from the left, ending
    // at x 600, or 30 px from the bottom, starting at y 380; the two points of a case lie on
    // either side of that limit.
    const Case cases[] = {
        {FillMethod::Horizontal, 0.3f, {560, 360}, {620, 360}},
        {FillMethod::Vertical, 0.3f, {640, 400}, {640, 370}},
        {FillMethod::None, 0.0f, {739, 311}, {745, 360}}, // no fill method: all of it
    };
    for (const auto& c : cases) {
        img->fillMethod = c.method;
        img->fillAmount = c.amount;
        h.step();
        auto shot = screenshot();
        EXPECT_TRUE(same(shot->at(int(c.shown.x), int(c.shown.y)), green));
        EXPECT_TRUE(same(shot->at(int(c.hidden.x), int(c.hidden.y)), kBackground));
    }
}

TEST_F(ImageTest, ElementsAreDrawnInHierarchyOrderAndScaledWithTheirTransform) {
    GameObject* back = element("Back", {640, 360}, {200, 200});
    back->add<Image>()->color = {0, 0, 255, 255};
    GameObject* front = element("Front", {640, 360}, {100, 100}, back);
    front->add<Image>()->color = {255, 255, 0, 255};
    h.step();
    auto shot = screenshot();
    EXPECT_TRUE(same(shot->at(640, 360), {255, 255, 0, 255})) << "the child over its parent";
    EXPECT_TRUE(same(shot->at(560, 360), {0, 0, 255, 255}));
    // At half scale the parent shrinks from x 540..740 to 590..690 and the child from 590..690 to
    // 615..665, so x 560 falls outside both and x 610 shows the parent beside the child.
    back->transform.localScale = {0.5f, 0.5f, 1};
    h.step();
    shot = screenshot();
    EXPECT_TRUE(same(shot->at(560, 360), kBackground)) << "scaled about its centre";
    EXPECT_TRUE(same(shot->at(610, 360), {0, 0, 255, 255}));
    EXPECT_EQ(h.engine().ui().controlAt({560, 360}), nullptr) << "and its hit area with it";
}

} // namespace
