// The win and lose popups as a player meets them: over the level they end, dimmed, with the
// earned stars filling one by one with a chime and the not-earned ones standing as empty
// slots, and the captions inside their buttons.

#include "popups/PopupPixels.h"
#include "screens/LevelBackdrop.h"
#include "screens/StarReveal.h"
#include "tests/game/flow/FlowFixture.h"

#include <filesystem>

namespace {
const std::filesystem::path kShots = GATEHOLD_SCREENS_SHOTS_DIR;

class PopupFeel : public FlowTest {
protected:
    /// Plays level 0 to its end: every enemy killed, `escapes` escapes counted before the
    /// fifth wave ends.
    void winLevel0(int escapes) {
        startScene();
        openLevel(0);
        for (int wave = 0; wave < 5; ++wave) {
            runCountdown();
            if (wave == 4)
                gm()->setTotalEscaped(escapes);
            clearWave();
        }
        ASSERT_EQ(gm()->CurrentState(), GameStatus::win);
    }
    StarReveal* reveal() {
        engine::GameObject* row = h.scene().find("Canvas/LevelCompletedPopup/Popup/StarRow");
        return row ? row->get<StarReveal>() : nullptr;
    }
    float scaleOf(engine::GameObject* star) { return star->transform.localScale.x; }
    int chimes() { return h.engine().audio().playCount(StarReveal::kStarSound); }
    std::filesystem::path shotFile(const std::string& name) {
        std::filesystem::create_directories(kShots);
        return kShots / name;
    }
};

struct StarCase {
    int escapes;
    bool earned[3];
};

class StarFill : public PopupFeel, public ::testing::WithParamInterface<StarCase> {};

// The earned stars fill in hierarchy order, one chime each, a beat apart; the others are
// empty slots from the start, and the rules' pictures and tints are untouched.
TEST_P(StarFill, EarnedStarsFillInOrderWithAChimeEach) {
    const StarCase c = GetParam();
    winLevel0(c.escapes);
    StarReveal* r = reveal();
    ASSERT_NE(r, nullptr);
    const std::vector<engine::GameObject*> stars = r->stars();
    ASSERT_EQ(stars.size(), 3u);
    std::vector<int> order;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(StarReveal::earned(*stars[std::size_t(i)]), c.earned[i]) << "star " << i;
        const engine::Image* image = stars[std::size_t(i)]->get<engine::Image>();
        EXPECT_EQ(image->color,
                  c.earned[i] ? GameManager::kStarEarnedTint : GameManager::kStarNotEarnedTint);
        // Right after the win an earned star is still to come; a slot is already there.
        EXPECT_FLOAT_EQ(scaleOf(stars[std::size_t(i)]), c.earned[i] ? 0.0f : 1.0f) << i;
        if (c.earned[i])
            order.push_back(i);
    }
    const int chimesBefore = chimes();
    h.run(StarReveal::kFirstDelay + 0.05f);
    for (std::size_t k = 0; k < order.size(); ++k) {
        // Star k has begun; the later ones have not.
        EXPECT_EQ(r->revealed(), int(k + 1));
        EXPECT_EQ(chimes() - chimesBefore, int(k + 1));
        EXPECT_GT(scaleOf(stars[std::size_t(order[k])]), 0.0f);
        for (std::size_t later = k + 1; later < order.size(); ++later)
            EXPECT_FLOAT_EQ(scaleOf(stars[std::size_t(order[later])]), 0.0f);
        h.run(StarReveal::kBetweenStars);
    }
    h.run(StarReveal::kPopSeconds + 0.1f);
    for (engine::GameObject* star : stars)
        EXPECT_NEAR(scaleOf(star), 1.0f, 1e-4f);
    EXPECT_EQ(chimes() - chimesBefore, int(order.size()));
    EXPECT_TRUE(h.screenshot(shotFile("win_" + std::to_string(order.size()) + "_stars.png")));
}

INSTANTIATE_TEST_SUITE_P(Ratings, StarFill,
                         ::testing::Values(StarCase{0, {true, true, true}},
                                           StarCase{3, {true, false, true}},
                                           StarCase{7, {false, true, false}}));

// Leaving the popup while the stars still fill leaves none of them shrunk for the next win.
TEST_F(PopupFeel, LeavingThePopupMidwayLeavesEveryStarAtItsSize) {
    winLevel0(0);
    tapPath("LevelCompletedPopup/Popup/Buttons/ButtonLevels/Button");
    ASSERT_FALSE(gm()->LevelCompletedPopup->activeInHierarchy());
    for (engine::GameObject* star : reveal()->stars())
        EXPECT_FLOAT_EQ(scaleOf(star), 1.0f);
    EXPECT_EQ(reveal()->waiting(), 0);
}

// Both popups stand over the level they end (its ground and build sites, dimmed), not over
// a flat backdrop, although the level object itself is hidden as the flow hides it.
class PopupOverLevel : public PopupFeel, public ::testing::WithParamInterface<bool> {};

TEST_P(PopupOverLevel, ShowsTheLevelDimmedBehindIt) {
    const bool win = GetParam();
    if (win) {
        winLevel0(0);
    } else {
        startScene();
        openLevel(0);
        runCountdown();
        h.run(0.6f);
        gm()->setTotalEscaped(9);
        ASSERT_FALSE(enemies().empty());
        enemies().front()->Escape();
        h.step();
        ASSERT_EQ(gm()->CurrentState(), GameStatus::gameover);
    }
    engine::GameObject* popup = win ? gm()->LevelCompletedPopup.get() : gm()->LevelLosePopup.get();
    ASSERT_TRUE(popup->activeInHierarchy());
    EXPECT_FALSE(gm()->LevelSelected->activeSelf());
    h.run(2.0f);
    const FramePixels f = drawnFrame(h, shotFile(win ? "win_popup.png" : "lose_popup.png"));
    ASSERT_GT(f.width, 0);
    engine::GameObject* level = popup->find("Level");
    ASSERT_NE(level, nullptr);
    auto* backdrop = level->get<LevelBackdrop>();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_GT(backdrop->drawnLastFrame(), 10);
    // Beside the panel: the level's picture shows through the dim (not one flat colour),
    // darker than the level itself.
    EXPECT_GT(spread(f, 0, 0, 300, 720), 6.0) << "a flat backdrop beside the panel";
    double sum = 0;
    for (int y = 0; y < 720; y += 8)
        sum += FramePixels::channel(f.at(100, y), 16);
    EXPECT_LT(sum / 90.0, 150.0) << "the level behind the popup is not dimmed";
}

INSTANTIATE_TEST_SUITE_P(WinAndLose, PopupOverLevel, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "win" : "lose"; });

// The captions sit inside their buttons, not across the panel's frame.
TEST_F(PopupFeel, ButtonCaptionsLieInsideTheirButtons) {
    startScene();
    for (const char* path : {"LevelCompletedPopup/Popup/Buttons/ButtonLevels/Button",
                             "LevelCompletedPopup/Popup/Buttons/ButtonReplay/Button",
                             "LevelCompletedPopup/Popup/Buttons/ButtonGreen/Button",
                             "LevelLosePopup/Popup/Buttons/ButtonLevels/Button",
                             "LevelLosePopup/Popup/Buttons/ButtonRetry/Button"}) {
        SCOPED_TRACE(path);
        engine::GameObject* button = h.scene().find(std::string("Canvas/") + path);
        ASSERT_NE(button, nullptr);
        engine::GameObject* label = button->find("Label");
        ASSERT_NE(label, nullptr);
        const engine::ScreenRect b = button->get<engine::UiRect>()->screenRect();
        const engine::ScreenRect l = label->get<engine::UiRect>()->screenRect();
        EXPECT_GE(l.min.x, b.min.x);
        EXPECT_LE(l.max.x, b.max.x);
        EXPECT_GE(l.min.y, b.min.y);
        EXPECT_LE(l.max.y, b.max.y);
        // and the button inside its panel
        const engine::ScreenRect panel =
            button->parent()->parent()->parent()->get<engine::UiRect>()->screenRect();
        EXPECT_LE(b.max.y, panel.max.y - 20.0f);
    }
}
} // namespace
