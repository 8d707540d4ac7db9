// The stage intro's how-to-play pages, paged as a player would: a finger swipes through
// them, the mouse drags back, the arrows turn them and stop at the ends, and the Play button
// below still starts the stage. A picture of each page is written to the build's stage
// screenshots folder (intro_pager_*.png).

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/harness/Harness.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/GameTypes.h"
#include "screens/ScrollSnapRect.h"
#include "stage/StageTypes.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using engine::Vec2;

const std::vector<std::string> kPages = {"Move", "Actions", "Thumbs"};
constexpr Vec2 kViewCentre{640, 318};
constexpr Vec2 kPrev{240, 318};
constexpr Vec2 kNext{1040, 318};
constexpr Vec2 kPlay{640, 530};

class StageIntroPager : public ::testing::Test {
protected:
    engine::Harness h;
    void SetUp() override {
        registerGameTypes();
        registerStageTypes();
        h.engine().loadScene("intro");
        h.step(2);
        ASSERT_EQ(h.scene().name(), "intro");
        engine::GameObject* view = h.scene().find("Canvas/HowToPlay");
        ASSERT_NE(view, nullptr);
        pager = view->get<ScrollSnapRect>();
        ASSERT_NE(pager, nullptr);
    }
    void TearDown() override { engine::Time::setTimeScale(1.0f); }

    std::string pageShown() {
        for (const std::string& name : kPages) {
            engine::GameObject* page = h.scene().find("Canvas/HowToPlay/Content/" + name);
            const Vec2 c = page->get<engine::UiRect>()->screenRect().center();
            if (std::abs(c.x - kViewCentre.x) < 0.5f && std::abs(c.y - kViewCentre.y) < 0.5f)
                return name;
        }
        return "";
    }
    void fingerSwipe(float dx) {
        h.touchDown(1, kViewCentre);
        h.step();
        for (int i = 1; i <= 8; ++i) {
            h.touchMove(1, {kViewCentre.x + dx * float(i) / 8.0f, kViewCentre.y});
            h.step();
        }
        h.touchUp(1);
        h.step();
        h.run(1.0f);
    }
    void mouseDrag(float dx, int frames) {
        engine::Input& in = h.engine().input();
        in.injectPointerMove(kViewCentre.x, kViewCentre.y);
        in.injectPointerDown(kViewCentre.x, kViewCentre.y);
        h.step();
        for (int i = 1; i <= frames; ++i) {
            in.injectPointerMove(kViewCentre.x + dx * float(i) / float(frames), kViewCentre.y);
            h.step();
        }
        in.injectPointerUp(kViewCentre.x + dx, kViewCentre.y);
        h.step();
        h.run(1.0f);
    }
    void tap(Vec2 at) {
        h.tapScreen(at);
        h.run(1.0f);
    }
    ScrollSnapRect* pager = nullptr;
};

TEST_F(StageIntroPager, SwipedDraggedAndTurnedByItsArrows) {
    const fs::path dir = GATEHOLD_STAGE_SHOTS_DIR;
    fs::create_directories(dir);
    ASSERT_EQ(pager->pageCount(), int(kPages.size()));
    EXPECT_TRUE(pager->showsPageSelection()) << "one dot per page";
    EXPECT_EQ(pageShown(), "Move");
    EXPECT_TRUE(h.screenshot(dir / "intro_pager_move.png"));

    fingerSwipe(-150); // a quick swipe with a thumb
    EXPECT_EQ(pageShown(), "Actions");
    EXPECT_TRUE(h.screenshot(dir / "intro_pager_actions.png"));
    fingerSwipe(-150);
    EXPECT_EQ(pageShown(), "Thumbs");
    EXPECT_TRUE(h.screenshot(dir / "intro_pager_thumbs.png"));
    fingerSwipe(-150);
    EXPECT_EQ(pageShown(), "Thumbs") << "the last page holds";

    mouseDrag(400, 45); // a slow drag back past half a page
    EXPECT_EQ(pageShown(), "Actions");
    mouseDrag(100, 45); // a slow drag short of half a page settles back
    EXPECT_EQ(pageShown(), "Actions");

    tap(kPrev);
    EXPECT_EQ(pageShown(), "Move");
    tap(kPrev);
    EXPECT_EQ(pageShown(), "Move") << "the first page holds";
    tap(kNext);
    tap(kNext);
    EXPECT_EQ(pageShown(), "Thumbs");
}

TEST_F(StageIntroPager, EveryPageNamesTheRealKeysAndThePlayButtonStillStarts) {
    // The captions tell the stage's own bindings (engine/input: arrows and A/D, up/down and
    // W/S, Space, X, Z).
    const auto caption = [this](const std::string& page) {
        return h.scene()
            .find("Canvas/HowToPlay/Content/" + page + "/Caption")
            ->get<engine::Text>()
            ->text;
    };
    EXPECT_NE(caption("Move").find("A and D"), std::string::npos) << caption("Move");
    EXPECT_NE(caption("Move").find("W and S"), std::string::npos) << caption("Move");
    for (const char* key : {"Space", "X", "Z"})
        EXPECT_NE(caption("Actions").find(key), std::string::npos) << caption("Actions");
    for (const char* arrow : {"Canvas/HowToPlayPrev", "Canvas/HowToPlayNext"}) {
        const Vec2 size = h.scene().find(arrow)->get<engine::UiRect>()->screenRect().size();
        EXPECT_GE(std::min(size.x, size.y), 44.0f) << arrow << " is thumb-sized";
    }
    h.tapScreen(kPlay);
    h.step(2);
    EXPECT_EQ(h.scene().name(), "fase1");
}

} // namespace
