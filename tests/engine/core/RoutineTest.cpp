/*
 * Starts coroutines on a component in a harness scene, steps frames and checks in which frame each
 * kind of wait resumes. Waiter's routines leave their traces in resumedAt and finished, which the
 * tests read after stepping. The cases also cover time scale, pausing, stopping a routine and
 * destroying the object that owns it.
 */
#include "engine/core/Scene.h"
#include "engine/harness/Harness.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Waiter : Component {
    std::vector<long long> resumedAt;
    bool finished = false;
    Routine waitSeconds(float s) {
        co_await WaitSeconds{s};
        resumedAt.push_back(Time::frameCount());
        finished = true;
    }
    Routine everyFrame(int n) {
        for (int i = 0; i < n; ++i) {
            // The wait comes before the record, so starting the routine adds no entry for the
            // current frame.
            co_await NextFrame{};
            resumedAt.push_back(Time::frameCount());
        }
    }
    Routine untilEndOfFrame() {
        co_await EndOfFrame{};
        finished = true;
    }
};

struct ScaleCase {
    float scale;
    float realSeconds;
    bool done;
};

class RoutineScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(RoutineScale, OneSecondWaitFollowsTheTimeScale) {
    const ScaleCase c = GetParam();
    Harness h;
    auto* w = h.scene().createObject("W")->add<Waiter>();
    Time::setTimeScale(c.scale);
    w->startRoutine(w->waitSeconds(1.0f));
    h.run(c.realSeconds);
    EXPECT_EQ(w->finished, c.done) << "scale " << c.scale << " after " << c.realSeconds << " s";
}

// At scale 2 a wait of one second takes 0.5 real seconds, so 0.45 and 0.55 lie on either side of
// its end. At scale 0 game time stands still and the wait does not end.
INSTANTIATE_TEST_SUITE_P(Scales, RoutineScale,
                         ::testing::Values(ScaleCase{1, 0.9f, false}, ScaleCase{1, 1.05f, true},
                                           ScaleCase{2, 0.45f, false}, ScaleCase{2, 0.55f, true},
                                           ScaleCase{0, 5.0f, false}));

TEST(Routine, NextFrameResumesOncePerFrameStartingWithTheNext) {
    Harness h;
    auto* w = h.scene().createObject("W")->add<Waiter>();
    const long long startedIn = Time::frameCount();
    w->startRoutine(w->everyFrame(3));
    h.step(5);
    EXPECT_EQ(w->resumedAt, (std::vector<long long>{startedIn + 1, startedIn + 2, startedIn + 3}));
}

TEST(Routine, PausedGameHoldsFrameWaitsToo) {
    Harness h;
    auto* w = h.scene().createObject("W")->add<Waiter>();
    Time::setTimeScale(0);
    w->startRoutine(w->everyFrame(1));
    // Frames are still stepped while paused, yet none of them counts for NextFrame; the first step
    // at scale 1 does.
    h.step(3);
    EXPECT_TRUE(w->resumedAt.empty());
    Time::setTimeScale(1);
    h.step();
    EXPECT_EQ(w->resumedAt.size(), 1u);
}

TEST(Routine, EndsWhenItsObjectIsDestroyed) {
    Harness h;
    auto* w = h.scene().createObject("W")->add<Waiter>();
    // A hundred frames is far more than the four stepped here, so the count can only drop to zero
    // because of destroy().
    w->startRoutine(w->everyFrame(100));
    h.step(2);
    EXPECT_EQ(h.scene().routineCount(), 1u);
    w->gameObject().destroy();
    h.step(2);
    EXPECT_EQ(h.scene().routineCount(), 0u);
}

TEST(Routine, EndOfFrameResumesInTheSameFrame) {
    Harness h;
    struct Starter : Waiter {
        void Update() override {
            // Update runs every frame; the flag keeps it to a single routine. Starting from Update
            // puts the wait in the middle of a frame, so one step is enough to reach that frame's
            // end.
            if (!started) {
                started = true;
                startRoutine(untilEndOfFrame());
            }
        }
        bool started = false;
    };
    auto* s = h.scene().createObject("S")->add<Starter>();
    h.step();
    EXPECT_TRUE(s->finished);
}

TEST(Routine, StoppedRoutineDoesNotResume) {
    Harness h;
    auto* w = h.scene().createObject("W")->add<Waiter>();
    RoutineId id = w->startRoutine(w->everyFrame(10));
    h.step();
    w->stopRoutine(id);
    h.step(3);
    // The single entry comes from the step before the stop; the three steps after it add none.
    EXPECT_EQ(w->resumedAt.size(), 1u);
}

} // namespace
