// The camera following the hero: smoothing, the level's bounds, the moment it runs in the
// frame, a paused game, and how a scene file names it.

#include "engine/render/CameraFollow.h"
#include "engine/core/Time.h"
#include "engine/harness/Harness.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace engine;

namespace {

// The default camera shows 12.8 x 7.2 world units: half a view is 6.4 by 3.6.
constexpr float kHalfWidth = 6.4f;
constexpr float kHalfHeight = 3.6f;
// Tolerance in world units for positions that should already be reached. Checks at the end of a
// glide allow 0.01 instead, because smoothing only closes in on its goal.
constexpr float kNear = 1e-4f;

/// Walks its object one unit to the right in every Update.
class Walker : public Component {
public:
    // The step ignores the frame time, so a camera lagging one frame behind the hero is off by a
    // full unit, far beyond kNear.
    void Update() override { transform().translate({1.0f, 0.0f}); }
};

// The object pointers stay null until build() runs. The scene file test never calls it and reaches
// its objects through the scene by name.
class CameraFollowTest : public ::testing::Test {
protected:
    Harness h;
    GameObject* cameraObject = nullptr;
    CameraFollow* follow = nullptr;
    GameObject* hero = nullptr;

    /// A camera at the origin following a hero at `heroAt`, set up as a scene would before
    /// its first frame.
    void build(Vec2 heroAt, float smoothTime, CameraBounds bounds = {}) {
        // The camera is created before the hero, and ItRunsAfterTheGamesUpdatesOfTheFrame relies
        // on that order to have the hero's Update come second.
        cameraObject = h.scene().createObject("Main Camera");
        cameraObject->add<Camera>();
        follow = cameraObject->add<CameraFollow>();
        hero = h.scene().createObject("Hero");
        hero->transform.setPosition(heroAt);
        follow->target = Handle<GameObject>(hero);
        follow->smoothTime = smoothTime;
        follow->bounds = bounds;
    }
    Vec2 cameraAt() const { return cameraObject->transform.position().xy(); }
};

TEST(CameraFollowBounds, TheViewStaysInsideTheBounds) {
    struct Case {
        const char* what;
        Vec2 hero;
        CameraBounds bounds;
        Vec2 camera;
    };
    // The order is min x, min y, max x, max y. In this level the camera's centre can range over x
    // 6.4 to 33.6 and y 3.6 to 6.4.
    const CameraBounds level{0, 0, 40, 10};
    // A hero at x 39 is held to 40 - 6.4 = 33.6. Where the view exceeds the bounds on an axis, the
    // camera takes their middle on that axis alone: 7.2 does not fit between y 2 and 6, so y
    // becomes 4 while x still follows to 8. At exactly 12.8 wide the range shrinks to the single
    // point 6.4.
    const std::vector<Case> cases = {
        {"inside", {20, 5}, level, {20, 5}},
        {"at the left edge", {2, 5}, level, {kHalfWidth, 5}},
        {"past the left end", {-30, 5}, level, {kHalfWidth, 5}},
        {"at the right edge", {39, 5}, level, {40 - kHalfWidth, 5}},
        {"below the floor and above the top", {20, -3}, level, {20, kHalfHeight}},
        {"above the top", {20, 9}, level, {20, 10 - kHalfHeight}},
        {"view wider than the bounds", {8, 5}, CameraBounds{0, 0, 10, 10}, {5, 5}},
        {"view as wide as the bounds", {1, 5}, CameraBounds{0, 0, 12.8f, 10}, {6.4f, 5}},
        {"view higher than the bounds", {8, 5}, CameraBounds{0, 2, 40, 6}, {8, 4}},
        {"no bounds", {-100, 50}, CameraBounds{}, {-100, 50}},
        {"one side open",
         {-100, 5},
         CameraBounds{0, -CameraBounds::kOpen, CameraBounds::kOpen, CameraBounds::kOpen},
         {kHalfWidth, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new harness for each case makes its first step the camera's first frame, with nothing
        // left over from the case before.
        Harness fresh;
        GameObject* cam = fresh.scene().createObject("Main Camera");
        cam->add<Camera>();
        auto* f = cam->add<CameraFollow>();
        GameObject* target = fresh.scene().createObject("Hero");
        target->transform.setPosition(c.hero);
        f->target = Handle<GameObject>(target);
        f->smoothTime = 0.0f;
        f->bounds = c.bounds;
        fresh.step();
        const Vec2 at = cam->transform.position().xy();
        EXPECT_NEAR(at.x, c.camera.x, kNear);
        EXPECT_NEAR(at.y, c.camera.y, kNear);
        fresh.step(3);
        EXPECT_NEAR(cam->transform.position().x, c.camera.x, kNear) << "and stays there";
    }
}

TEST_F(CameraFollowTest, TheCameraGlidesAfterTheTargetWithoutOvershooting) {
    build({0, 0}, 0.3f);
    // This frame puts the camera on the target before the hero jumps. Without it the first frame
    // would snap straight to 10 and there would be no glide to measure.
    h.step();
    EXPECT_NEAR(cameraAt().x, 0.0f, kNear) << "on the target from the first frame";

    hero->transform.setPosition(Vec2{10, 0});
    float last = 0.0f;
    h.step();
    EXPECT_GT(cameraAt().x, 0.0f);
    EXPECT_LT(cameraAt().x, 5.0f) << "one frame is far from the whole way";
    // Each frame may neither fall back behind the one before nor pass the target, with kNear as
    // slack for rounding. The 120 frames last over six smoothing times of 0.3 s.
    for (int frame = 0; frame < 120; ++frame) {
        h.step();
        EXPECT_GE(cameraAt().x, last - kNear) << "frame " << frame;
        EXPECT_LE(cameraAt().x, 10.0f + kNear) << "frame " << frame;
        last = cameraAt().x;
    }
    EXPECT_NEAR(cameraAt().x, 10.0f, 0.01f) << "caught up after two seconds";
    EXPECT_NEAR(cameraAt().y, 0.0f, kNear);
}

TEST_F(CameraFollowTest, ItSmoothsInsideTheBoundsToo) {
    build({20, 5}, 0.25f, CameraBounds{0, 0, 40, 10});
    h.step();
    // The goal lies outside the level, so the limit has to hold during the glide as well as at its
    // end, where the centre rests at 33.6.
    hero->transform.setPosition(Vec2{60, 5}); // runs off the right end
    for (int frame = 0; frame < 120; ++frame) {
        h.step();
        EXPECT_LE(cameraAt().x + kHalfWidth, 40.0f + kNear) << "frame " << frame;
    }
    EXPECT_NEAR(cameraAt().x, 40.0f - kHalfWidth, 0.01f);
}

TEST_F(CameraFollowTest, ItRunsAfterTheGamesUpdatesOfTheFrame) {
    build({0, 0}, 0.0f);
    hero->add<Walker>(); // the hero's Update runs after the camera's own
    h.step();            // the first frame snaps in the camera's Update
    // In frame n the hero stands at x = n. A camera that moved in its own Update would see n - 1
    // and fail by one unit.
    for (int frame = 2; frame <= 6; ++frame) {
        h.step();
        EXPECT_NEAR(cameraAt().x, hero->transform.position().x, kNear) << "frame " << frame;
    }
}

TEST_F(CameraFollowTest, APausedGameHoldsTheCamera) {
    build({0, 0}, 0.2f);
    h.step();
    Time::setTimeScale(0.0f);
    hero->transform.setPosition(Vec2{8, 0});
    h.step(30);
    EXPECT_NEAR(cameraAt().x, 0.0f, kNear);
    // The scale goes back to 1 before the last steps so the glide can resume. A failed EXPECT
    // above does not leave the test, so this line is still reached.
    Time::setTimeScale(1.0f);
    h.step(120);
    EXPECT_NEAR(cameraAt().x, 8.0f, 0.01f);
}

TEST_F(CameraFollowTest, OffsetFollowYAndALostTarget) {
    build({4, 3}, 0.0f);
    follow->offset = {2, 1};
    follow->followY = false;
    // A height of -1 differs from both the origin and the followed height 3 + 1 = 4, so the check
    // can tell a kept y from a reset or followed one.
    cameraObject->transform.setPosition(Vec2{0, -1});
    h.step();
    EXPECT_NEAR(cameraAt().x, 6.0f, kNear);
    EXPECT_NEAR(cameraAt().y, -1.0f, kNear) << "keeps its own height";

    follow->followY = true;
    h.step();
    EXPECT_NEAR(cameraAt().y, 4.0f, kNear);

    h.scene().destroy(hero);
    h.step(3);
    EXPECT_NEAR(cameraAt().x, 6.0f, kNear) << "a destroyed target leaves the camera where it is";
}

TEST_F(CameraFollowTest, ASceneFileNamesTheTargetAndTheBounds) {
    // Within this test the lambda hides the fixture's build(). The JSON comes from the string; the
    // path is passed along and must turn up in the error messages checked below.
    const auto build = [this](const char* objects) {
        return h.engine().templates().build(nlohmann::json::parse(objects), "scenes/stage.json",
                                            "/objects");
    };
    auto trees = build(R"([
      {"name": "Hero", "position": [30, 2]},
      {"name": "Main Camera", "components": [
        {"type": "Camera"},
        {"type": "CameraFollow", "target": "Hero", "smoothTime": 0, "offset": [1, 0],
         "followY": true, "bounds": {"minX": 0, "maxX": 25, "minY": -1}}]}
    ])");
    for (auto& t : trees)
        h.scene().adopt(std::move(t));
    h.step();
    const auto* f = h.scene().find("Main Camera")->get<CameraFollow>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->target.get(), h.scene().find("Hero"));
    EXPECT_EQ(f->bounds, (CameraBounds{0, -1, 25, CameraBounds::kOpen}));
    // The hero plus the offset gives (31, 2). The right bound holds x to 25 - 6.4 = 18.6, and the
    // lower one lifts y to -1 + 3.6 = 2.6. The omitted maxY stays open.
    const Vec2 at = h.scene().find("Main Camera")->transform.position().xy();
    EXPECT_NEAR(at.x, 25.0f - kHalfWidth, kNear);
    EXPECT_NEAR(at.y, kHalfHeight - 1.0f, kNear);

    struct Bad {
        const char* bounds;
        const char* says;
    };
    for (const Bad& bad : {Bad{R"("bounds": [0, 0, 10, 10])", "must be an object"},
                           Bad{R"("bounds": {"minX": "left"})", "bounds.minX must be a number"},
                           Bad{R"("bounds": {"minX": 10, "maxX": 0})", "must not exceed"},
                           Bad{R"("bounds": {"left": 0})", "unknown member \"left\""}}) {
        SCOPED_TRACE(bad.bounds);
        const std::string objects =
            std::string(R"([{"name": "Cam", "components": [{"type": "CameraFollow", )") +
            bad.bounds + "}]}]";
        try {
            build(objects.c_str());
            // Reached only when the bad bounds load without an exception. ADD_FAILURE records the
            // failure without throwing, so the loop goes on to the next case.
            ADD_FAILURE() << "loaded";
        } catch (const std::exception& e) {
            const std::string what = e.what();
            // The message must name the file, the field and the reason, so that a scene's author
            // can find the mistake.
            EXPECT_NE(what.find("scenes/stage.json"), std::string::npos) << what;
            EXPECT_NE(what.find("bounds"), std::string::npos) << what;
            EXPECT_NE(what.find(bad.says), std::string::npos) << what;
        }
    }
}

} // namespace
