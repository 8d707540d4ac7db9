// The stage's touch overlay as a player's thumbs use it: the direction and jump/attack
// controls, the lives counter and the pause panel that holds the stage.

#include "StageFixture.h"

#include "engine/ui/Text.h"
#include "stage/CanvasManager.h"

#include <filesystem>

using namespace stagetest;

namespace {
// Centres of the overlay's controls on the 1280 x 720 screen.
constexpr engine::Vec2 kLeft{99, 621};
constexpr engine::Vec2 kRight{271, 621};
constexpr engine::Vec2 kAttack{1009, 621};
constexpr engine::Vec2 kJump{1181, 621};
constexpr engine::Vec2 kPause{1228, 55};
constexpr engine::Vec2 kResume{640, 310};
constexpr engine::Vec2 kEmpty{640, 500};
} // namespace

class ControlsTest : public StageFixture {
protected:
    engine::GameObject* overlay = nullptr;
    CanvasManager* manager = nullptr;

    Player* stage() {
        Player* p = heroOnGround();
        overlay = h.scene().instantiate(engine::TemplateRef(kControlsTemplate), engine::Vec3{});
        manager = overlay->get<CanvasManager>();
        h.step();
        return p;
    }
    void down(engine::Vec2 at) {
        input().injectPointerDown(at.x, at.y);
        h.step();
    }
    void move(engine::Vec2 at) {
        input().injectPointerMove(at.x, at.y);
        h.step();
    }
    void up(engine::Vec2 at) {
        input().injectPointerUp(at.x, at.y);
        h.step();
    }
    std::string lives() { return overlay->find("LivesPlate/Count")->get<engine::Text>()->text; }
    engine::GameObject* panel() { return overlay->find("painelPause"); }
};

TEST_F(ControlsTest, DirectionControlRunsTheHeroUntilTheFingerLeavesIt) {
    struct Case {
        const char* name;
        engine::Vec2 control;
        float direction;
        bool slideOn; // the finger slides onto the control instead of pressing it
        bool lift;    // lifted on the control, else slides off it
    };
    const Case cases[] = {
        {"right, pressed, lifted", kRight, 1, false, true},
        {"left, pressed, slides off", kLeft, -1, false, false},
        {"right, slides on, lifted", kRight, 1, true, true},
        {"left, slides on, slides off", kLeft, -1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.scene().clear();
        Player* p = stage();
        h.touchDown(1, c.slideOn ? kEmpty : c.control);
        h.step();
        if (c.slideOn) {
            h.touchMove(1, c.control);
            h.step();
        }
        EXPECT_EQ(p->fixedPosL, int(c.direction));
        h.step(20);
        // the velocity as the step left it, after the ground's friction
        EXPECT_NEAR(body(*p).velocity.x, c.direction * p->movementSpeed, 0.1f);
        EXPECT_EQ(sprite(*p).flipX, c.direction < 0);
        if (c.lift)
            h.touchUp(1);
        else
            h.touchMove(1, kEmpty);
        h.step();
        // the very next physics step runs no more
        EXPECT_EQ(p->fixedPosL, 0);
        EXPECT_NEAR(body(*p).velocity.x, 0.0f, 1e-3);
        h.touchUp(1);
        h.step();
    }
}

TEST_F(ControlsTest, MouseRunsOnlyWhileItsButtonIsDownOnTheControl) {
    Player* p = stage();
    // hovering without the button: no touch
    move(kRight);
    h.step(5);
    EXPECT_EQ(p->fixedPosL, 0);
    move(kJump);
    EXPECT_FALSE(p->isJumping);
    // pressed beside it, slid on, released on it: the lift went to where it was pressed,
    // and the control lets go in the next frame all the same
    down(kEmpty);
    move(kRight);
    EXPECT_EQ(p->fixedPosL, 1);
    up(kRight);
    h.step();
    EXPECT_EQ(p->fixedPosL, 0);
    h.step();
    EXPECT_NEAR(body(*p).velocity.x, 0.0f, 1e-3);
}

TEST_F(ControlsTest, PressOnTheJumpOrAttackControlActsOnce) {
    // Down on a control both enters it and presses it in one frame: one jump, one swing.
    Player* p = stage();
    down(kJump);
    const float single = p->jumpForce / body(*p).mass * kFrame;
    EXPECT_TRUE(p->isJumping);
    EXPECT_NEAR(body(*p).velocity.y, single, 0.5f);
    up(kJump);
    ASSERT_TRUE(stepUntil([&] { return !p->isJumping; }, 240));

    down(kAttack);
    EXPECT_TRUE(p->isAttacking);
    up(kAttack);
    EXPECT_TRUE(p->isAttacking) << "a lift does nothing";
    ASSERT_TRUE(stepUntil([&] { return !p->isAttacking; }, 60));
    EXPECT_FALSE(p->hammer->activeSelf());
}

TEST_F(ControlsTest, TwoThumbsRunAndJumpAtOnce) {
    Player* p = stage();
    h.touchDown(1, kRight);
    h.step(10);
    h.touchDown(2, kJump);
    h.step();
    EXPECT_TRUE(p->isJumping);
    h.touchUp(2);
    h.step(5);
    EXPECT_EQ(p->fixedPosL, 1) << "the other thumb still holds right";
    EXPECT_NEAR(body(*p).velocity.x, p->movementSpeed, 0.1f);
    h.touchUp(1);
    h.step();
    EXPECT_EQ(p->fixedPosL, 0);
}

TEST_F(ControlsTest, LivesCounterFollowsTheHeroNextFrame) {
    struct Case {
        float health;
        const char* shown;
    };
    const Case cases[] = {{3, "3"}, {4, "4"}, {2.5f, "2.5"}, {0, "0"}, {-1, "-1"}, {0.1f, "0.1"}};
    Player* p = stage();
    EXPECT_EQ(lives(), "3");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        p->health = c.health;
        p->immortal = true; // a dead hero's counter still follows
        h.step();
        EXPECT_EQ(lives(), c.shown);
    }
}

TEST_F(ControlsTest, LivesCounterShowsAHitAndAHeart) {
    stage();
    engine::GameObject* spikes = box("Spikes", {0, 0.5f}, {0.5f, 0.5f}, "inimigo", true);
    spikes->get<engine::BoxCollider2D>()->layer = "StageEnemy";
    h.step(2);
    EXPECT_EQ(lives(), "2");
    spikes->destroy();
    h.scene().instantiate(engine::TemplateRef("templates/stage/Heart"), engine::Vec3{0, 0.5f, 0});
    h.step(2);
    EXPECT_EQ(lives(), "3");
}

TEST_F(ControlsTest, PauseHoldsTheStageAndResumeGivesItsTimeScaleBack) {
    Player* p = stage();
    engine::Time::setTimeScale(2.0f); // whatever it was before
    h.touchDown(1, kRight);
    h.step(10);
    h.touchDown(2, kPause); // the other thumb taps pause
    h.step();
    h.touchUp(2);
    h.step();
    ASSERT_TRUE(panel()->activeSelf());
    EXPECT_TRUE(manager->holding());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    const float x = p->transform().position().x;
    h.step(60);
    EXPECT_FLOAT_EQ(p->transform().position().x, x) << "held";
    h.touchUp(1);
    h.step();
    h.tapScreen(kResume);
    EXPECT_FALSE(panel()->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 2.0f);
}

TEST_F(ControlsTest, LeavingTheStageWhilePausedLetsTheNextSceneRun) {
    stage();
    h.tapScreen(kPause);
    ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    overlay->destroy(); // as when the scene goes
    h.step();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(ControlsTest, OverlayOnScreen) {
    Player* p = stage();
    ground(-8, 8, -0.02f); // drawn under the hero
    camera({0, 2.5f});
    p->transform().setPosition(engine::Vec2{-1, 0});
    h.step(5);
    const std::filesystem::path dir = GATEHOLD_STAGE_SHOTS_DIR;
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(h.screenshot(dir / "stage_overlay.png"));
    h.pressKey(engine::Key::X);
    h.step(3);
    EXPECT_TRUE(h.screenshot(dir / "stage_hero_swing.png"));
    h.tapScreen(kPause);
    EXPECT_TRUE(h.screenshot(dir / "stage_pause.png"));
}
