// A figure of the scenery walks its tour as a player sees it: it walks straight to each
// point at 2 units a second, stands there for its rest with the pose frozen, walks on in
// the direction the point names, comes back to the first point after the last, and keeps to
// game time (pause freezes it, double speed doubles it).

#include "tests/screens/scenery/SceneryFixture.h"

#include <cmath>

using namespace scenery_test;
using engine::Vec2;

namespace {

class ObjectAnimatedTest : public SceneryFixture {};

TEST(ObjectAnimatedTable, RestsThreeSecondsThenWalksOnInTheDirectionThePointNames) {
    struct Case {
        const char* direction; ///< of the leg that starts at P0
        Vec2 next;             ///< P1, which lies that way
        const char* state;     ///< the walk the animator plays on that leg
    };
    const Case cases[] = {
        {"FRONT_RIGHT", {3, -1}, "Walk_FRONT_RIGHT"},
        {"FRONT_LEFT", {-3, -1}, "Walk_FRONT_LEFT"},
        {"BLACK_RIGHT", {3, 1}, "Walk_BLACK_RIGHT"},
        {"BLACK_LEFT", {-3, 1}, "Walk_BLACK_LEFT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        SceneryStage s; // a clean scene per case
        ObjectAnimated* f = s.figureOnTour(
            {{{0, 0}, c.direction}, {c.next, "FRONT_LEFT"}}, {-1, 0},
            c.direction == std::string("FRONT_RIGHT") ? "BLACK_LEFT" : "FRONT_RIGHT");
        ASSERT_TRUE(s.stepUntilResting(f));
        EXPECT_EQ(f->target, 1);
        const Vec2 restedAt = SceneryStage::at(f);
        EXPECT_LT(Vec2::distance(restedAt, {0, 0}), 0.25f) << "stops on touching P0";
        EXPECT_TRUE(SceneryStage::flagsOn(f).empty()) << "no walk flag while resting";
        EXPECT_EQ(SceneryStage::animator(f).speed, 0.0f) << "the pose is frozen";

        const int rested = s.stepUntilWalking(f);
        EXPECT_NEAR(rested, 3 * kFps, 2) << "a rest of 3 s (frames)";
        EXPECT_EQ(Vec2::distance(SceneryStage::at(f), restedAt), 0.0f)
            << "stands still while resting";

        s.h.step(30); // half a second of walking
        EXPECT_EQ(SceneryStage::flagsOn(f), std::vector<std::string>{c.direction});
        EXPECT_EQ(SceneryStage::animator(f).speed, 1.0f);
        EXPECT_EQ(SceneryStage::animator(f).currentStateName(), c.state);
        const Vec2 moved = SceneryStage::at(f) - restedAt;
        EXPECT_GT(moved.x * c.next.x + moved.y * c.next.y, 0.0f) << "walks towards P1";
        EXPECT_NEAR(moved.length(), 1.0f, 0.05f) << "2 units a second";
    }
}

TEST_F(ObjectAnimatedTest, AfterTheLastPointTheFigureWalksBackToTheFirst) {
    ObjectAnimated* f = figureOnTour(
        {{{0, 0}, "FRONT_RIGHT"}, {{2, 0}, "BLACK_LEFT"}, {{2, 2}, "FRONT_LEFT"}}, {-1, 0});
    std::vector<int> reached; // the point touched at each arrival
    for (int arrival = 0; arrival < 5; ++arrival) {
        ASSERT_TRUE(stepUntilResting(f)) << "arrival " << arrival;
        // the point it rests at is the one before the new target
        reached.push_back((f->target + 2) % 3);
        stepUntilWalking(f);
    }
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_EQ(f->currentAnimationWalkPosition, AnimationWalkPosition::BLACK_LEFT) << "P1's leg";
}

TEST_F(ObjectAnimatedTest, ANextLegInTheSameDirectionStillRestartsTheWalk) {
    // Both legs run to the right: the direction never changes, yet the walk stops at P0 and
    // plays again when the rest is over.
    ObjectAnimated* f =
        figureOnTour({{{0, 0}, "FRONT_RIGHT"}, {{3, 0}, "FRONT_RIGHT"}}, {-1, 0}, "FRONT_RIGHT");
    h.step(10);
    EXPECT_EQ(animator(f).currentStateName(), "Walk_FRONT_RIGHT");
    ASSERT_TRUE(stepUntilResting(f));
    h.step(2);
    EXPECT_EQ(animator(f).currentStateName(), "Rest_FRONT_RIGHT");
    stepUntilWalking(f);
    h.step(2);
    EXPECT_EQ(flagsOn(f), std::vector<std::string>{"FRONT_RIGHT"});
    EXPECT_EQ(animator(f).speed, 1.0f);
    EXPECT_EQ(animator(f).currentStateName(), "Walk_FRONT_RIGHT");
}

TEST_F(ObjectAnimatedTest, WalksWithoutOvershootingAndStaysOnTheGroundPlane) {
    // A point without a trigger (a plain object) is never "touched": the figure walks onto it
    // and stays there instead of passing it.
    auto roots = build(
        nlohmann::json::array({{{"name", "Mark"}, {"position", {1.0, 0.5, 0}}},
                               {{"template", "templates/scenery/villager"},
                                {"name", "Figure"},
                                {"position", {0, 0, 4}},
                                {"overrides", {{"ObjectAnimated", {{"wayPoints", {"Mark"}}}}}}}}));
    ObjectAnimated* f = roots.back()->get<ObjectAnimated>();
    h.step(2 * kFps);
    EXPECT_FLOAT_EQ(at(f).x, 1.0f);
    EXPECT_FLOAT_EQ(at(f).y, 0.5f);
    EXPECT_EQ(f->transform().position().z, 0.0f);
}

TEST_F(ObjectAnimatedTest, AFigureWithoutATourStandsWhereItIs) {
    auto roots = build(nlohmann::json::array(
        {{{"template", "templates/scenery/monk"}, {"name", "Figure"}, {"position", {1, 2, 0}}}}));
    ObjectAnimated* f = roots.back()->get<ObjectAnimated>();
    h.step(kFps);
    EXPECT_EQ(at(f), (Vec2{1, 2}));
    EXPECT_TRUE(f->active);
}

TEST(ObjectAnimatedTable, GameTimeDrivesTheWalkAndTheRest) {
    struct Case {
        float scale;
        float walkedInOneRealSecond; ///< units
        int restFrames;              ///< frames of the 3 s rest (-1: never ends)
    };
    const Case cases[] = {{1.0f, 2.0f, 180}, {2.0f, 4.0f, 90}, {0.0f, 0.0f, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        SceneryStage s;
        ObjectAnimated* f = s.figureOnTour({{{10, 0}, "FRONT_RIGHT"}, {{10, 3}, "BLACK_RIGHT"}},
                                           {0, 0}, "FRONT_RIGHT");
        s.h.step(1);
        engine::Time::setTimeScale(c.scale);
        const Vec2 from = SceneryStage::at(f);
        s.h.step(kFps);
        EXPECT_NEAR(Vec2::distance(SceneryStage::at(f), from), c.walkedInOneRealSecond, 0.05f);

        engine::Time::setTimeScale(1.0f);
        ASSERT_TRUE(s.stepUntilResting(f));
        engine::Time::setTimeScale(c.scale);
        const int rested = s.stepUntilWalking(f, 6 * kFps);
        if (c.restFrames < 0) {
            EXPECT_FALSE(f->active) << "a paused game holds the rest";
            EXPECT_EQ(rested, 6 * kFps);
        } else {
            EXPECT_NEAR(rested, c.restFrames, 2);
        }
        engine::Time::setTimeScale(1.0f);
    }
}

} // namespace
