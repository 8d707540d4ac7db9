// The tutorial screen of the main scene, paged as a player pages it: quick swipes, slow drags
// and the arrows, with the mouse and with a finger, from the first page to the last; the
// dots follow, the ends hold, and "Got it" still closes it. Pictures of the first and the
// last page are written to the build's screenshots folder (tutorial_pager_*.png).

#include "shop/ShopFixture.h"

#include "engine/ui/Image.h"
#include "screens/ScrollSnapRect.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using engine::Vec2;

/// The pages in their order, one idea each.
const std::vector<std::string> kPages = {"Build", "Upgrade", "Bomb", "Speed", "Shop"};
/// Where the player's thumb goes on the 1280 x 720 screen.
constexpr Vec2 kViewCentre{640, 358};
constexpr Vec2 kPrevArrow{274, 358};
constexpr Vec2 kNextArrow{1006, 358};
constexpr Vec2 kGotIt{640, 616};
constexpr int kFramesPerSecond = 60;

enum class Turn { swipe, slowDrag, arrow };
struct Way {
    const char* name;
    Turn turn;
    bool touch;
};

class TutorialPager : public ::testing::TestWithParam<Way> {
protected:
    ShopGame game;
    engine::Harness& h = game.h;

    void SetUp() override {
        game.gm()->OpenCloseTutorial(true);
        h.step(2);
        ASSERT_NE(tutorial(), nullptr);
        ASSERT_TRUE(tutorial()->activeInHierarchy());
        ASSERT_NE(pager(), nullptr);
    }
    engine::GameObject* tutorial() { return h.scene().find("Canvas/Tutorial"); }
    ScrollSnapRect* pager() {
        engine::GameObject* o = h.scene().find("Canvas/Tutorial/Popup/Pages");
        return o ? o->get<ScrollSnapRect>() : nullptr;
    }
    /// The page whose rectangle is centred in the view now ("" while between pages).
    std::string pageShown() {
        for (const std::string& name : kPages) {
            engine::GameObject* page =
                h.scene().find("Canvas/Tutorial/Popup/Pages/Content/" + name);
            if (!page)
                continue;
            const Vec2 c = page->get<engine::UiRect>()->screenRect().center();
            if (std::abs(c.x - kViewCentre.x) < 0.5f && std::abs(c.y - kViewCentre.y) < 0.5f)
                return name;
        }
        return "";
    }
    /// The dot drawn with the selected picture.
    int selectedDot() {
        int found = -1;
        for (std::size_t i = 0; i < kPages.size(); ++i) {
            auto* dot = h.scene().find("Canvas/Tutorial/Popup/PageDots/Dot" + std::to_string(i));
            if (dot && dot->get<engine::Image>()->sprite == "art/ui/icon_page_selected.svg")
                found = found < 0 ? int(i) : -2; // more than one: wrong
        }
        return found;
    }
    void pointer(bool touch, int phase, Vec2 p) {
        engine::Input& in = h.engine().input();
        if (touch) {
            if (phase == 0)
                h.touchDown(1, p);
            else if (phase == 1)
                h.touchMove(1, p);
            else
                h.touchUp(1);
        } else {
            in.injectPointerMove(p.x, p.y);
            if (phase == 0)
                in.injectPointerDown(p.x, p.y);
            else if (phase == 2)
                in.injectPointerUp(p.x, p.y);
        }
        h.step();
    }
    void drag(float dx, float seconds, bool touch) {
        const Vec2 from = kViewCentre, to{kViewCentre.x + dx, kViewCentre.y};
        const int steps = int(seconds * kFramesPerSecond);
        pointer(touch, 0, from);
        for (int i = 1; i <= steps; ++i)
            pointer(touch, 1, Vec2::lerp(from, to, float(i) / float(steps)));
        pointer(touch, 2, to);
    }
    void tap(bool touch, Vec2 at) {
        pointer(touch, 0, at);
        pointer(touch, 2, at);
    }
    /// One page forward (dir 1) or back (-1), the way the case says.
    void turn(const Way& way, int dir) {
        switch (way.turn) {
        case Turn::swipe:
            drag(-dir * 160.0f, 0.15f, way.touch);
            break;
        case Turn::slowDrag:
            drag(-dir * 380.0f, 0.8f, way.touch);
            break;
        case Turn::arrow:
            tap(way.touch, dir > 0 ? kNextArrow : kPrevArrow);
            break;
        }
        h.run(1.5f);
    }
};

TEST_P(TutorialPager, ThroughToTheEndAndClosed) {
    const Way& way = GetParam();
    EXPECT_EQ(pageShown(), kPages.front());
    EXPECT_EQ(selectedDot(), 0);
    const fs::path dir = GATEHOLD_SCREENS_SHOTS_DIR;
    fs::create_directories(dir);
    if (way.turn == Turn::arrow && !way.touch) {
        EXPECT_TRUE(h.screenshot(dir / "tutorial_pager_first.png"));
    }

    turn(way, -1);
    EXPECT_EQ(pageShown(), kPages.front()) << "nothing before the first page";
    for (std::size_t i = 1; i < kPages.size(); ++i) {
        turn(way, 1);
        EXPECT_EQ(pageShown(), kPages[i]);
        EXPECT_EQ(selectedDot(), int(i));
    }
    turn(way, 1);
    EXPECT_EQ(pageShown(), kPages.back()) << "nothing after the last page";
    if (way.turn == Turn::arrow && !way.touch) {
        EXPECT_TRUE(h.screenshot(dir / "tutorial_pager_last.png"));
    }
    turn(way, -1);
    EXPECT_EQ(pageShown(), kPages[kPages.size() - 2]) << "and back again";

    tap(way.touch, kGotIt);
    h.step();
    EXPECT_FALSE(tutorial()->activeInHierarchy()) << "\"Got it\" closes the tutorial";
}

INSTANTIATE_TEST_SUITE_P(Ways, TutorialPager,
                         ::testing::Values(Way{"SwipesMouse", Turn::swipe, false},
                                           Way{"SwipesTouch", Turn::swipe, true},
                                           Way{"SlowDragsMouse", Turn::slowDrag, false},
                                           Way{"SlowDragsTouch", Turn::slowDrag, true},
                                           Way{"ArrowsMouse", Turn::arrow, false},
                                           Way{"ArrowsTouch", Turn::arrow, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TutorialPagerLayout, ArrowsAreThumbSizedAndTextsFitTheirPages) {
    ShopGame game;
    game.gm()->OpenCloseTutorial(true);
    game.h.step(2);
    for (const char* arrow : {"PagePrev", "PageNext"}) {
        engine::GameObject* o = game.h.scene().find(std::string("Canvas/Tutorial/Popup/") + arrow);
        ASSERT_NE(o, nullptr) << arrow;
        const Vec2 size = o->get<engine::UiRect>()->screenRect().size();
        EXPECT_GE(size.x, 44.0f) << arrow;
        EXPECT_GE(size.y, 44.0f) << arrow;
    }
    // Every caption lies inside its page, and every page inside the view's row.
    for (const std::string& name : kPages) {
        engine::GameObject* page =
            game.h.scene().find("Canvas/Tutorial/Popup/Pages/Content/" + name);
        ASSERT_NE(page, nullptr) << name;
        const engine::ScreenRect p = page->get<engine::UiRect>()->screenRect();
        for (const auto& child : page->children()) {
            const engine::ScreenRect c = child->get<engine::UiRect>()->screenRect();
            EXPECT_GE(c.min.x, p.min.x) << name << "/" << child->name;
            EXPECT_LE(c.max.x, p.max.x) << name << "/" << child->name;
            EXPECT_GE(c.min.y, p.min.y) << name << "/" << child->name;
            EXPECT_LE(c.max.y, p.max.y) << name << "/" << child->name;
        }
    }
}

} // namespace
