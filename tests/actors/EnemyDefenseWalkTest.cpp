// A road enemy walks its road: waypoints in road order, the walking animation turned by
// the direction of each stretch, the exit reached and counted once, and nothing moving
// while the game is paused.

#include "RoadFixture.h"

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"

#include <array>

namespace {

/// Four stretches, one in each walking direction.
const std::vector<engine::Vec2> kZigZag = {
    {-5.0f, -2.0f}, // spawn; up and right
    {-2.0f, 1.0f},  // down and right
    {1.0f, -2.0f},  // up and left
    {-0.5f, 0.0f},  // down and left
    {-3.0f, -3.0f}, // exit
};

// The four directions that have an animator boolean; NONE has none and is left out.
constexpr std::array<AnimationWalkPosition, 4> kWalkBooleans = {
    AnimationWalkPosition::FRONT_LEFT, AnimationWalkPosition::BLACK_LEFT,
    AnimationWalkPosition::BLACK_RIGHT, AnimationWalkPosition::FRONT_RIGHT};

/// The walking booleans that are on.
std::vector<AnimationWalkPosition> walkBooleansOn(const engine::Animator& a) {
    // Lists every boolean that is on, not just the first, so one left on from the previous stretch
    // shows up as a second entry when compared with the single expected direction.
    std::vector<AnimationWalkPosition> on;
    for (AnimationWalkPosition p : kWalkBooleans)
        if (a.getBool(animationWalkPositionName(p)))
            on.push_back(p);
    return on;
}

const char* walkStateName(AnimationWalkPosition p) {
    // Has no default, so a compiler can warn when a new direction is missing here. The return
    // after the switch is reached only by a value outside the enumeration.
    switch (p) {
    case AnimationWalkPosition::FRONT_LEFT:
        return "FrontLeft";
    case AnimationWalkPosition::BLACK_LEFT:
        return "BlackLeft";
    case AnimationWalkPosition::BLACK_RIGHT:
        return "BlackRight";
    case AnimationWalkPosition::FRONT_RIGHT:
        return "FrontRight";
    case AnimationWalkPosition::NONE:
        return "Standing";
    }
    return "";
}

} // namespace

class EnemyWalkTest : public RoadFixture {};

TEST_F(EnemyWalkTest, WalksItsWaypointsInOrderTurningWithEachStretchAndEscapesOnce) {
    addRoad("Road0", kZigZag);
    EnemyDefense* e = spawn(0);
    engine::Handle<EnemyDefense> enemy(e);
    engine::Animator* animator = e->gameObject().get<engine::Animator>();
    ASSERT_NE(animator, nullptr);

    std::vector<std::string> targets;
    int stretch = 1; // walking from point stretch - 1 to point stretch
    // The limit of 2400 frames, 40 s, keeps a stuck enemy from running the test forever; the check
    // after the loop then reports it.
    for (int frame = 0; frame < 60 * 40 && enemy.exists(); ++frame) {
        h.step();
        // The step itself may have removed the enemy, and the raw pointers to it and its animator
        // must not be used after that.
        if (!enemy.exists())
            break;
        const engine::GameObject* to = e->curentTargetWaypoint.get();
        ASSERT_NE(to, nullptr);
        // Notes a target only when it changes, so the list ends up as the order in which the
        // waypoints were walked to. Its length is also the number of the current stretch: with one
        // target noted, the enemy walks from point 0 to point 1.
        if (targets.empty() || targets.back() != to->name) {
            targets.push_back(to->name);
            stretch = int(targets.size());
        }
        // Worked out from the road's points and not from the enemy. Stretch 1 runs from (-5, -2)
        // to (-2, 1), up and right, so BLACK_RIGHT; then follow FRONT_RIGHT, BLACK_LEFT and
        // FRONT_LEFT.
        const AnimationWalkPosition expected = walkPositionForHeading(
            kZigZag[std::size_t(stretch - 1)], kZigZag[std::size_t(stretch)]);
        ASSERT_EQ(walkBooleansOn(*animator), std::vector<AnimationWalkPosition>{expected})
            << "frame " << frame << " towards " << to->name;
        EXPECT_TRUE(animator->isInState(walkStateName(expected)))
            << "frame " << frame << " shows " << animator->currentStateName();
        EXPECT_TRUE(e->gameObject().get<engine::SpriteRenderer>()->enabled());
    }

    EXPECT_FALSE(enemy.exists()) << "the enemy never left the road";
    EXPECT_EQ(targets, (std::vector<std::string>{"Road0WayPoint1", "Road0WayPoint2",
                                                 "Road0WayPoint3", "Road0Finish"}));
    EXPECT_EQ(gm->TotalEscaped(), 1);
    EXPECT_TRUE(gm->EnemyList.empty());
    // Half a second more, in which the same escape must not be counted again.
    walk(30);
    EXPECT_EQ(gm->TotalEscaped(), 1);
    EXPECT_EQ(gm->LevelNow().TotalKilled, 0);
}

TEST_F(EnemyWalkTest, StartsUpRegisteredWithItsRoadAndAHealthBar) {
    addRoad("Road0", kZigZag);
    // A second road shows that the enemy takes its points by the road number it was spawned with,
    // here 1.
    addRoad("Road1", {{5, 3}, {5, 0}, {5, -3}});
    EnemyDefense* e = spawn(1, 1, 12.0f);
    walk(1);
    ASSERT_EQ(gm->EnemyList.size(), 1u);
    EXPECT_EQ(gm->EnemyList.front().get(), e);
    // Three points give one waypoint: the spawn is not in the list, and the exit is kept apart in
    // exitPoint.
    ASSERT_EQ(e->wayPoints.size(), 1u);
    EXPECT_EQ(e->wayPoints[0]->name, "Road1WayPoint1");
    ASSERT_TRUE(e->exitPoint.exists());
    EXPECT_EQ(e->exitPoint->name, "Road1Finish");
    ASSERT_NE(e->healthSystem, nullptr);
    EXPECT_EQ(e->healthSystem->healthMax, 12.0f);
    engine::GameObject* bar = e->gameObject().find("HealthBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->transform.localPosition.y, e->pfHealthBarPositionY);
    EXPECT_FLOAT_EQ(bar->transform.localScale.x, e->pfHealthBarScale);
    ASSERT_NE(bar->find("Bar"), nullptr);
    EXPECT_FLOAT_EQ(bar->find("Bar")->transform.localScale.x, 1.0f);
    EXPECT_NE(dynamic_cast<WalkWaypointState*>(e->CurrentState()), nullptr);
}

TEST_F(EnemyWalkTest, ABossWalksTheBossRoadButKeepsItsRoadNumber) {
    addRoad("Road0", kZigZag);
    addRoad("BossRoad", {{6, 3}, {6, 0}, {6, -3}});
    // Asks for road 0, yet the boss heads for the BossRoad's first waypoint while currentRoad
    // stays 0.
    EnemyDefense* boss = spawn(8, 0, 90.0f);
    walk(1);
    EXPECT_TRUE(boss->isBoss);
    EXPECT_EQ(boss->currentRoad, 0);
    ASSERT_TRUE(boss->curentTargetWaypoint.exists());
    EXPECT_EQ(boss->curentTargetWaypoint->name, "BossRoadWayPoint1");
}

TEST_F(EnemyWalkTest, OnARoadWithoutWaypointsWalksStraightToTheExit) {
    addRoad("Road0", {{-4, 0}, {2, 0}});
    EnemyDefense* e = spawn(0);
    engine::Handle<EnemyDefense> enemy(e);
    walk(1);
    EXPECT_TRUE(e->wayPoints.empty());
    ASSERT_TRUE(e->curentTargetWaypoint.exists());
    EXPECT_EQ(e->curentTargetWaypoint->name, "Road0Finish");
    // Ten seconds for six units, enough for any speed from about 0.6 upwards.
    walk(60 * 10);
    EXPECT_FALSE(enemy.exists());
    EXPECT_EQ(gm->TotalEscaped(), 1);
}

TEST_F(EnemyWalkTest, ATargetAboveZeroSkipsTheFirstWaypoints) {
    addRoad("Road0", kZigZag);
    EnemyDefense* e = spawn(0);
    // Set before the first frame, because start-up picks the waypoint from it. The index counts
    // from 0 and the names from 1, so 2 means Road0WayPoint3.
    e->target = 2;
    walk(1);
    ASSERT_TRUE(e->curentTargetWaypoint.exists());
    EXPECT_EQ(e->curentTargetWaypoint->name, "Road0WayPoint3");
}

TEST_F(EnemyWalkTest, MovesEveryFrameBySpeedTimesFrameTime) {
    addRoad("Road0", {{-4, 0}, {4, 0}});
    EnemyDefense* e = spawn(0);
    e->movementSpeed = 1.2f;
    walk(1); // start-up and the first step
    // Read after the start-up frame, so that only whole walking frames are measured: 30 of them at
    // 1.2 units per second make 0.6 units.
    const float x0 = e->transform().position().x;
    walk(30);
    EXPECT_NEAR(e->transform().position().x - x0, 1.2f * 30.0f / 60.0f, 1e-3f);
    EXPECT_FLOAT_EQ(e->transform().position().z, 0.0f);
}

TEST_F(EnemyWalkTest, WithANavigationUpdateItMovesInStepsOfThatMuchTime) {
    addRoad("Road0", {{-4, 0}, {4, 0}});
    EnemyDefense* e = spawn(0);
    e->navigationUpdate = 0.2f;
    walk(1);
    std::vector<int> moveFrames;
    float last = e->transform().position().x;
    for (int frame = 1; frame <= 60; ++frame) {
        walk(1);
        const float x = e->transform().position().x;
        // An exact comparison is enough, as the position is not written at all between two jumps.
        if (x != last)
            moveFrames.push_back(frame);
        last = x;
    }
    // Jumps 13 frames apart fit four times into the 60 frames watched, so fewer than four means
    // the enemy lags or stands.
    ASSERT_GE(moveFrames.size(), 4u);
    // 0.2 s is 12 frames of 1/60 s, and the jump is expected one frame later, on the 13th after
    // the last. Only the gaps are compared, so the frame of the first jump does not matter.
    for (std::size_t i = 1; i < moveFrames.size(); ++i)
        EXPECT_EQ(moveFrames[i] - moveFrames[i - 1], 13) << "jump " << i;
}

TEST_F(EnemyWalkTest, ThePausedGameHoldsItAndTheResumedGameWalksOn) {
    addRoad("Road0", {{-4, 0}, {4, 0}});
    EnemyDefense* e = spawn(0);
    walk(10);
    const engine::Vec3 at = e->transform().position();
    engine::Time::setTimeScale(0.0f);
    walk(120);
    EXPECT_EQ(e->transform().position(), at);
    // The wait between moves must not fill up during the pause either, or the enemy would jump as
    // soon as the game resumed.
    EXPECT_FLOAT_EQ(e->navigationTime, 0.0f);
    engine::Time::setTimeScale(1.0f);
    walk(10);
    EXPECT_GT(e->transform().position().x, at.x);
}

TEST_F(EnemyWalkTest, AtDoubleSpeedItCoversTwiceTheGround) {
    addRoad("Road0", {{-4, 0}, {4, 0}});
    EnemyDefense* e = spawn(0);
    walk(1);
    const float x0 = e->transform().position().x;
    engine::Time::setTimeScale(2.0f);
    walk(30);
    // Thirty frames at double speed are one second of game time, so the distance equals the speed.
    EXPECT_NEAR(e->transform().position().x - x0, e->movementSpeed * 1.0f, 1e-3f);
}

TEST_F(EnemyWalkTest, AFirstDirectionOfFrontLeftSetsNoWalkingBooleanUntilItChanges) {
    addRoad("Road0", {{4, 0}, {0, -1}, {-2, 2}});
    EnemyDefense* e = spawn(0);
    // The first stretch, (4, 0) to (0, -1), also heads FRONT_LEFT. The enemy already holds that
    // direction, so it sees no change and sets no boolean.
    ASSERT_EQ(e->currentAnimationWalkPosition, AnimationWalkPosition::FRONT_LEFT);
    auto* animator = e->gameObject().get<engine::Animator>();
    walk(5);
    EXPECT_TRUE(walkBooleansOn(*animator).empty());
    EXPECT_TRUE(animator->isInState("FrontLeft")); // the controller's first state
    // The first stretch is about 4.1 units and the whole road about 7.7. After these five seconds
    // the enemy must be on the second stretch and not yet through the exit, or the animator
    // pointer would no longer be good.
    walk(60 * 5);
    EXPECT_EQ(walkBooleansOn(*animator),
              std::vector<AnimationWalkPosition>{AnimationWalkPosition::BLACK_LEFT});
}

TEST_F(EnemyWalkTest, OnlyTheWaypointWalkedToCountsAndAnyObjectWithItsNameDoes) {
    addRoad("Road0", kZigZag);
    EnemyDefense* e = spawn(0);
    walk(1);
    auto* state = dynamic_cast<WalkWaypointState*>(e->CurrentState());
    ASSERT_NE(state, nullptr);

    // A later waypoint of the same road is not the one walked to: nothing happens.
    engine::GameObject* later = level->find("Road0/Road0WayPoint2");
    ASSERT_NE(later, nullptr);
    // Contacts are reported by hand from here on, so the enemy's place on the road plays no part
    // and each rule is tried alone.
    state->contactEntered(*later);
    EXPECT_EQ(e->curentTargetWaypoint->name, "Road0WayPoint1");
    EXPECT_EQ(e->target, 0);

    // An object of another road with the same name counts as reached.
    engine::GameObject* twin = h.scene().createObject("Road0WayPoint1");
    twin->tag = "WayPoint";
    // Differs from the real waypoint, whose next stretch runs down and right. The last check of
    // this group therefore shows that the direction is read from the object touched, not from the
    // road.
    twin->add<WayPoint>()->animationWalkPosition = AnimationWalkPosition::BLACK_LEFT;
    state->contactEntered(*twin);
    EXPECT_EQ(e->target, 1);
    EXPECT_EQ(e->curentTargetWaypoint->name, "Road0WayPoint2");
    EXPECT_EQ(e->currentAnimationWalkPosition, AnimationWalkPosition::BLACK_LEFT);

    // An exit that is not this road's does not count.
    engine::GameObject* otherExit = h.scene().createObject("Road1Finish");
    otherExit->tag = "Finish";
    state->contactEntered(*otherExit);
    EXPECT_EQ(gm->TotalEscaped(), 0);
}

TEST_F(EnemyWalkTest, WalksTheRoadOfAGeneratedLevelFromSpawnToExit) {
    loadLevel(0);
    EnemyDefense* e = spawn(0);
    engine::Handle<EnemyDefense> enemy(e);
    walk(1);
    // Kept only to show that the generated road has waypoints at all, so that the walk below
    // passes through them and not straight to the exit.
    const std::size_t waypoints = e->wayPoints.size();
    ASSERT_GT(waypoints, 0u);
    walk(60 * 60);
    // The message is put together only when the check fails, which is when the enemy still exists,
    // so reading its target there is valid.
    EXPECT_FALSE(enemy.exists()) << "stuck before its target " << e->target;
    EXPECT_EQ(gm->TotalEscaped(), 1);
}

TEST_F(EnemyWalkTest, ASlowedEnemyWalksAtItsLoweredSpeedAndGetsItsFullSpeedBack) {
    addRoad("Road0", {{-4, 0}, {4, 0}});
    EnemyDefense* e = spawn(0);
    walk(1);
    e->movementSpeed = 0.6f * e->initialMovementSpeed; // as a slow tower writes it
    float x0 = e->transform().position().x;
    // Sixty frames are one second, so the distance covered can be compared with the speed itself:
    // first 0.6 of the full speed, then all of it.
    walk(60);
    EXPECT_NEAR(e->transform().position().x - x0, 0.6f * e->initialMovementSpeed, 1e-3f);
    e->movementSpeed = e->initialMovementSpeed;
    // Measured anew from here, so the slow second does not count towards the full-speed one.
    x0 = e->transform().position().x;
    walk(60);
    EXPECT_NEAR(e->transform().position().x - x0, e->initialMovementSpeed, 1e-3f);
}
