// The pager on a scroll view, driven as a player would: pointer and finger drags through the
// harness, one frame (1/60 s) per move, taps on its arrows; and what it tells the content's
// author when the set-up cannot work.

#include "screens/ScrollSnapRect.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/support/LogCapture.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <cmath>
#include <string>

using engine::Vec2;

namespace {

/// Page icons: drawn art of two different sizes, so the resize to each sprite shows.
constexpr const char* kDotOn = "art/ui/icon_page_selected.svg";
constexpr const char* kDotOff = "art/ui/icon_page_unselected.svg";
/// Frames at the harness's fixed step.
constexpr int kFramesPerSecond = 60;

struct PagerSetup {
    int pages = 3;
    Vec2 view{400, 200};
    bool horizontal = true;
    bool vertical = false;
    bool inertia = false;
    int icons = -1; ///< page icons under the pager's icon row; -1: as many as pages
    bool iconImages = true;
    int startingPage = 0;
};

class ScrollSnapRectTest : public enginetest::UiFixture {
protected:
    // The time scale is static, so a test that slows or pauses the game would otherwise hand that
    // on to the next one.
    void TearDown() override { engine::Time::setTimeScale(1.0f); }

    /// A view centred on the screen over `pages` coloured pages, with arrow buttons below it
    /// and a row of page icons; started.
    ScrollSnapRect* build(const PagerSetup& s = {}) {
        // Centred at (640, 300), a 400 x 200 view covers x 440 to 840 and y 200 to 400; the arrows
        // at y 600 and the icons at y 500 lie outside it.
        engine::GameObject* view = element("View", {640, 300}, s.view);
        view->add<engine::Image>()->color = {60, 60, 60, 255};
        scroll = view->add<engine::ScrollView>();
        scroll->horizontal = s.horizontal;
        scroll->vertical = s.vertical;
        scroll->inertia = s.inertia;
        engine::GameObject* content = scene().createObject("Content", view);
        auto* r = content->add<engine::UiRect>();
        scroll->content = engine::Handle<engine::UiRect>(r);
        for (int i = 0; i < s.pages; ++i) {
            engine::GameObject* page = scene().createObject("Page" + std::to_string(i), content);
            page->add<engine::UiRect>()->size = s.view;
            page->add<engine::Image>()->color = {float(60 * i), 200, 0, 255};
        }
        // The pager is added once the pages exist, and its fields are filled before the step at
        // the end of build, so it starts with the whole set-up in place.
        pager = view->add<ScrollSnapRect>();
        pager->startingPage = s.startingPage;
        pager->prevButton = arrow("Prev", {440, 600});
        pager->nextButton = arrow("Next", {840, 600});
        engine::GameObject* icons = element("Icons", {640, 500}, {200, 40});
        const int iconCount = s.icons < 0 ? s.pages : s.icons;
        for (int i = 0; i < iconCount; ++i) {
            // Icons start at 10 x 10, so a later size equal to the sprite's own shows that the
            // pager resized them.
            engine::GameObject* icon =
                element("Icon" + std::to_string(i), {560.0f + 40.0f * i, 500}, {10, 10}, icons);
            // Without iconImages just the icon at index 1 lacks an Image, which is the position
            // the expected warning names.
            if (s.iconImages || i != 1)
                icon->add<engine::Image>()->sprite = kDotOff;
        }
        pager->pageSelectionIcons = engine::Handle<engine::GameObject>(icons);
        pager->unselectedPage = kDotOff;
        pager->selectedPage = kDotOn;
        h.step();
        return pager;
    }
    engine::Button* arrow(const std::string& name, Vec2 at) {
        engine::GameObject* o = element(name, at, {80, 80});
        o->add<engine::Image>();
        return o->add<engine::Button>();
    }

    float along() const {
        const Vec2 p = scroll->contentPosition();
        return pager->horizontal() ? p.x : p.y;
    }
    /// The page drawn at the view's centre.
    std::string pageAtCentre() {
        // A hit test on the screen, so it tells what the player meets there, independent of the
        // pager's own idea of the current page.
        const auto* hit = h.engine().ui().controlAt({640, 300});
        return hit ? hit->name : "";
    }
    /// Mouse or finger 1 down at `from`, moved in equal steps over `seconds`, up at `to`.
    void drag(Vec2 from, Vec2 to, float seconds, bool touch) {
        // One move per frame: 0.2 s gives 12 moves, 0.15 s gives 9. The minimum of one keeps the
        // division below valid for very short times. For a finger, down and up take a frame each
        // on top.
        const int steps = std::max(1, int(std::lround(seconds * kFramesPerSecond)));
        if (touch) {
            h.touchDown(1, from);
            h.step();
        } else {
            press(from);
        }
        for (int i = 1; i <= steps; ++i) {
            // Counting from 1 to steps makes the last move land on the end point, which matters
            // for touch because touchUp takes no position.
            const Vec2 p = Vec2::lerp(from, to, float(i) / float(steps));
            if (touch) {
                h.touchMove(1, p);
                h.step();
            } else {
                moveTo(p);
            }
        }
        if (touch) {
            h.touchUp(1);
            h.step();
        } else {
            release(to);
        }
    }
    /// Enough frames for any glide to end.
    void settle() { h.run(3.0f); }

    engine::ScrollView* scroll = nullptr;
    ScrollSnapRect* pager = nullptr;
};

TEST_F(ScrollSnapRectTest, LaysThePagesSideBySideAndShowsTheStartingPage) {
    build({.startingPage = 1});
    const auto& content = scroll->content;
    // Three pages of 400 make 1200. Page i is centred 400 i - 600 + 200 from the content's centre,
    // and the content moves the opposite way to show it: page 0 lies at -400, so its position is
    // 400.
    EXPECT_EQ(content->size, (Vec2{1200, 200}));
    ASSERT_EQ(pager->pagePositions().size(), 3u);
    EXPECT_EQ(pager->pagePositions()[0], (Vec2{400, 0}));
    EXPECT_EQ(pager->pagePositions()[1], (Vec2{0, 0}));
    EXPECT_EQ(pager->pagePositions()[2], (Vec2{-400, 0}));
    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_EQ(pageAtCentre(), "Page1");
    EXPECT_EQ(scene().find("Canvas/View/Content/Page1")->get<engine::UiRect>()->screenRect().min,
              (Vec2{440, 200}))
        << "the page shown fills the view exactly";
}

TEST_F(ScrollSnapRectTest, OddSizesAreWholePixelsHalvedTowardZero) {
    build({.pages = 3, .view = {301, 151}, .horizontal = false, .vertical = true});
    EXPECT_FALSE(pager->horizontal());
    // h 151: content 453 high, offset 75, page i at 151 i - 226 + 75.
    EXPECT_EQ(scroll->content->size, (Vec2{301, 453}));
    // The halves are 453 / 2 = 226 and 151 / 2 = 75, so page 0 lies at -226 + 75 = -151 and the
    // content goes to 151 to show it.
    EXPECT_EQ(pager->pagePositions()[0], (Vec2{0, 151}));
    EXPECT_EQ(pager->pagePositions()[1], (Vec2{0, 0}));
    EXPECT_EQ(pager->pagePositions()[2], (Vec2{0, -151}));
    EXPECT_EQ(pageAtCentre(), "Page0") << "a column starts with its top page";
}

struct DragCase {
    const char* what;
    float dx; ///< pointer movement along the pages, px (negative: left, or up in a column)
    float seconds;
    int startPage;
    int expectedPage;
};

/// A drag case, with the mouse or a finger, on a row or a column.
class DragTable : public ScrollSnapRectTest,
                  public ::testing::WithParamInterface<std::tuple<DragCase, bool, bool>> {};

// Pages rest at 400, 0 and -400. A slow -250 from page 0 leaves the content at 150, nearer 0 than
// 400, so page 1; a slow -150 leaves 250, so page 0. A quick -700 leaves -300, nearest -400, so
// page 2. The quick -90 is faster than the quick -150 (900 against 750 px/s) yet settles back, so
// its length decides, not its speed.
const DragCase kDrags[] = {
    {"a quick 150 px swipe left turns one page", -150, 0.2f, 0, 1},
    {"the same drag over half a second settles back", -150, 0.5f, 0, 0},
    {"a slow drag past half a page settles on the next", -250, 0.5f, 0, 1},
    {"a quick swipe right turns one page back", 150, 0.2f, 2, 1},
    {"a quick swipe right on the first page stays", 150, 0.2f, 0, 0},
    {"a quick swipe too short to count settles back", -90, 0.1f, 1, 1},
    {"a quick swipe of a page and more settles on the nearest", -700, 0.2f, 0, 2},
    {"a quick swipe of nearly a page turns just one", -390, 0.15f, 0, 1},
};

TEST_P(DragTable, SettlesOnTheRightPage) {
    const auto& [c, touch, vertical] = GetParam();
    // A square view keeps the page positions and distances the same for a row and a column.
    build({.pages = 3,
           .view = {400, 400},
           .horizontal = !vertical,
           .vertical = vertical,
           .startingPage = c.startPage});
    const Vec2 from{640, 300};
    const Vec2 to = vertical ? Vec2{from.x, from.y + c.dx} : Vec2{from.x + c.dx, from.y};
    drag(from, to, c.seconds, touch);
    settle();
    EXPECT_EQ(pager->currentPage(), c.expectedPage) << c.what;
    EXPECT_FALSE(pager->gliding());
    EXPECT_EQ(scroll->contentPosition(), pager->pagePositions()[c.expectedPage])
        << "rests exactly on the page";
    EXPECT_EQ(pageAtCentre(), "Page" + std::to_string(c.expectedPage));
}

INSTANTIATE_TEST_SUITE_P(MouseAndTouch, DragTable,
                         ::testing::Combine(::testing::ValuesIn(kDrags), ::testing::Bool(),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // index stands in for the case's text; it also keeps the names
                             // distinct.
                             return "case" + std::to_string(info.index) +
                                    (std::get<1>(info.param) ? "_touch" : "_mouse") +
                                    (std::get<2>(info.param) ? "_column" : "_row");
                         });

TEST_F(ScrollSnapRectTest, TheSwipesDurationIsRealTimeNotGameTime) {
    build();
    // At half speed 0.4 s of real time is 0.2 s of game time: still a slow drag.
    engine::Time::setTimeScale(0.5f);
    // If the swipe were timed in game time, this 150 px drag would count as 0.2 s, the length that
    // turns a page in the table above, and end on page 1.
    drag({640, 300}, {490, 300}, 0.4f, false);
    settle();
    EXPECT_EQ(pager->currentPage(), 0);
}

TEST_F(ScrollSnapRectTest, APausedGameStillGlidesToThePage) {
    build();
    // At scale 0 game time stands still, so the glide has to run on real time to reach page 1.
    engine::Time::setTimeScale(0.0f);
    drag({640, 300}, {490, 300}, 0.2f, true);
    settle();
    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_EQ(scroll->contentPosition(), pager->pagePositions()[1]);
}

TEST_F(ScrollSnapRectTest, TheViewsOwnGlideStopsWhenThePageIsReached) {
    build({.inertia = true});
    // 180 px in 0.15 s is about 1200 px/s, and with inertia on the view keeps moving by itself
    // after the release. The pager has to end that motion on arrival, or it would push the content
    // off the page.
    drag({700, 300}, {520, 300}, 0.15f, false);
    settle();
    settle();
    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_EQ(scroll->contentPosition(), pager->pagePositions()[1]);
    EXPECT_EQ(scroll->velocity, (Vec2{0, 0}));
    h.step(30);
    EXPECT_EQ(scroll->contentPosition(), pager->pagePositions()[1]) << "and stays put";
}

TEST_F(ScrollSnapRectTest, ArrowsTurnOnePageAndStopAtTheEnds) {
    build();
    const Vec2 prev{440, 600}, next{840, 600};
    struct Step {
        Vec2 tap;
        int page;
    };
    // The first prev and the last next press against an end and must leave the page as it is.
    const Step steps[] = {{prev, 0}, {next, 1}, {next, 2}, {next, 2}, {prev, 1}, {prev, 0}};
    for (const Step& s : steps) {
        h.tapScreen(s.tap);
        settle();
        EXPECT_EQ(pager->currentPage(), s.page);
        EXPECT_EQ(scroll->contentPosition(), pager->pagePositions()[s.page]);
        EXPECT_EQ(pageAtCentre(), "Page" + std::to_string(s.page));
    }
}

TEST_F(ScrollSnapRectTest, ADragCatchesAGlideHalfWay) {
    build();
    h.tapScreen({840, 600});
    h.step(2); // gliding toward page 1
    ASSERT_TRUE(pager->gliding());
    // The glide goes on until the drag starts, then the finger holds the content and
    // brings it back near page 0.
    drag({640, 300}, {840, 300}, 0.5f, false);
    // This is a new glide, from where the pointer let go back to page 0; the drag took 0.5 s, so
    // it counts as slow and the nearest page wins.
    EXPECT_TRUE(pager->gliding());
    settle();
    EXPECT_EQ(pager->currentPage(), 0);
}

TEST_F(ScrollSnapRectTest, ThePageIconsMarkThePageAtTheirSpritesOwnSize) {
    build();
    ASSERT_TRUE(pager->showsPageSelection());
    const auto icon = [this](int i) {
        return scene().find("Canvas/Icons/Icon" + std::to_string(i))->get<engine::Image>();
    };
    const auto size = [&](int i) { return icon(i)->get<engine::UiRect>()->size; };
    ASSERT_NE(icon(0)->picture(), nullptr);
    EXPECT_EQ(icon(0)->sprite, kDotOn);
    EXPECT_EQ(size(0), (Vec2{float(icon(0)->picture()->width), float(icon(0)->picture()->height)}));
    EXPECT_EQ(icon(1)->sprite, kDotOff);

    // Slow, so the nearest page counts: 400 - 260 = 140 is closer to page 1 at 0 than to page 0 at
    // 400.
    drag({640, 300}, {380, 300}, 0.6f, false);
    settle();
    EXPECT_EQ(icon(0)->sprite, kDotOff);
    EXPECT_EQ(icon(1)->sprite, kDotOn);
    EXPECT_EQ(size(0), (Vec2{float(icon(0)->picture()->width), float(icon(0)->picture()->height)}));
    EXPECT_NE(size(0), size(1)) << "the selected dot is drawn larger";
}

TEST_F(ScrollSnapRectTest, NearestPageTiesGoToTheLowerPage) {
    build();
    // The position is set directly and no frame runs before the query, so the pager cannot move
    // it. At 200 both pages are 200 away; at -200.5 page 1 is 200.5 away and page 2 is 199.5.
    scroll->content->position = {200, 0}; // half-way between pages 0 and 1
    EXPECT_EQ(pager->GetNearestPage(), 0);
    scroll->content->position = {-200.5f, 0};
    EXPECT_EQ(pager->GetNearestPage(), 2);
}

struct SetupWarning {
    const char* what;
    PagerSetup setup;
    std::string warning; ///< empty: none
    bool icons;          ///< page icons shown
};

class SetupTable : public ScrollSnapRectTest, public ::testing::WithParamInterface<SetupWarning> {};

// Both unusable direction set-ups fall back to a row. A wrong icon count turns the page icons off
// altogether, while a single icon without an Image is reported and the page icons stay on.
const SetupWarning kSetups[] = {
    {"a row", {}, "", true},
    {"both directions",
     {.horizontal = true, .vertical = true},
     ScrollSnapRect::kDirectionWarning,
     true},
    {"no direction",
     {.horizontal = false, .vertical = false},
     ScrollSnapRect::kDirectionWarning,
     true},
    {"one icon short", {.icons = 2}, ScrollSnapRect::kIconCountWarning, false},
    {"an icon too many", {.icons = 4}, ScrollSnapRect::kIconCountWarning, false},
    {"an icon without an image",
     {.iconImages = false},
     "Page selection icon at position 1 is missing Image component",
     true},
};

TEST_P(SetupTable, TellsTheAuthorWhatItCannotFollowAndStillPages) {
    const SetupWarning& c = GetParam();
    // Capturing starts before build, because the pager warns as it starts.
    enginetest::LogCapture log;
    build(c.setup);
    if (c.warning.empty())
        EXPECT_EQ(log.text().find("[warning]"), std::string::npos) << log.text();
    else
        EXPECT_TRUE(log.contains(c.warning)) << log.text();
    // Holds for every set-up in the table, including the two whose direction flags cannot be
    // followed.
    EXPECT_TRUE(pager->horizontal()) << "pages side by side";
    EXPECT_EQ(pager->showsPageSelection(), c.icons);
    h.tapScreen({840, 600});
    settle();
    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_EQ(scroll->contentPosition(), pager->pagePositions()[1]);
    EXPECT_EQ(pageAtCentre(), "Page1");
}

INSTANTIATE_TEST_SUITE_P(Setups, SetupTable, ::testing::ValuesIn(kSetups));

} // namespace
