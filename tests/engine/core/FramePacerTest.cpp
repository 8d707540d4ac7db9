// The desktop's frame cap, run against a clock of the test's own: a frame starts no sooner
// than the cap allows whether or not vsync holds the loop, an unchanged screen drops to the
// idle rate, and input ends an idle wait at once without breaking the higher cap.

#include "engine/core/FramePacer.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

/// A loop as the engine runs it, without vsync: each frame works `workSeconds`, then waits
/// as planned (over-sleeping by `oversleepSeconds`); input arriving during an idle rest ends
/// it at once.
struct Loop {
    double workSeconds = 0.001;
    double oversleepSeconds = 0.0;
    /// Whether the frame at this index shows a new picture.
    bool (*shows)(int frame) = [](int) { return true; };
    /// Input every this many seconds (0: none).
    double inputEvery = 0.0;

    /// The start times of the frames in the first `seconds`.
    std::vector<double> run(FramePacer& pacer, double seconds) const {
        std::vector<double> starts;
        double now = 0.0;
        double nextInput = inputEvery > 0.0 ? inputEvery : 1e300;
        for (int frame = 0; now < seconds; ++frame) {
            starts.push_back(now);
            now += workSeconds;
            const FramePacer::Wait w = pacer.afterFrame(now, shows(frame));
            EXPECT_LE(w.wakeFrom, w.until);
            now = std::max(now, w.wakeFrom) + oversleepSeconds;
            if (now < w.until) {
                if (nextInput <= w.until) {
                    now = std::max(now, nextInput); // an event (or one pending) ends the rest
                    pacer.wokenAt(now);
                } else {
                    now = w.until + oversleepSeconds;
                }
            }
            while (nextInput <= now) // handled by the next frame
                nextInput += inputEvery;
        }
        return starts;
    }
};

double shortestGap(const std::vector<double>& starts) {
    double gap = 1e300;
    for (std::size_t i = 1; i < starts.size(); ++i)
        gap = std::min(gap, starts[i] - starts[i - 1]);
    return gap;
}

} // namespace

TEST(FramePacer, FramesPerSecondStayWithinTheCapWithoutVsync) {
    struct Case {
        const char* name;
        Loop loop;
        int atLeast; ///< frames in 10 s
        int atMost;
    };
    Loop changing;
    Loop unchanged;
    unchanged.shows = [](int frame) { return frame == 0; };
    Loop oversleeping = changing;
    oversleeping.oversleepSeconds = 0.0007; // SDL_Delay wakes a little late
    Loop mouseOverStill = unchanged;
    mouseOverStill.inputEvery = 0.004; // a mouse moving: 250 events a second
    Loop heavy = changing;
    heavy.workSeconds = 0.025; // slower than the cap: as fast as it can
    const Case cases[] = {
        {"a changing picture runs at the active cap", changing, 598, 601},
        // Half a second at 60, then the idle cap of 30.
        {"an unchanged picture drops to the idle cap", unchanged, 310, 316},
        {"late wake-ups do not lower the rate", oversleeping, 598, 601},
        {"input keeps waking an idle screen, never past the active cap", mouseOverStill, 590, 601},
        {"frames slower than the cap follow each other at once", heavy, 399, 401},
    };
    for (const Case& c : cases) {
        FramePacer pacer;
        const std::vector<double> starts = c.loop.run(pacer, 10.0);
        const int frames = int(starts.size());
        EXPECT_GE(frames, c.atLeast) << c.name;
        EXPECT_LE(frames, c.atMost) << c.name;
        EXPECT_GE(shortestGap(starts), 1.0 / 60.0 - 1e-9) << c.name;
    }
}

TEST(FramePacer, AnIdleWaitEndsOnInputButNotBeforeTheActiveCap) {
    FramePacer pacer;
    double now = 0.0;
    FramePacer::Wait w = pacer.afterFrame(now, true);
    for (int i = 0; i < 60; ++i) { // a second without anything new
        now = w.until;
        w = pacer.afterFrame(now, false);
    }
    ASSERT_TRUE(pacer.idle());
    EXPECT_NEAR(w.wakeFrom - now, 1.0 / 60.0, 1e-9);
    EXPECT_NEAR(w.until - now, 1.0 / 30.0, 1e-9);

    // A tap in the rest: the next frame starts with it, and the one after at the active cap.
    const double tap = now + 0.02;
    pacer.wokenAt(tap);
    w = pacer.afterFrame(tap + 0.001, true);
    EXPECT_FALSE(pacer.idle());
    EXPECT_NEAR(w.wakeFrom, tap + 1.0 / 60.0, 1e-9);
    EXPECT_NEAR(w.until, w.wakeFrom, 1e-9);

    // An engine that reports waking too early still cannot start a frame before the cap.
    now = w.until;
    w = pacer.afterFrame(now, true);
    pacer.wokenAt(now); // before w.wakeFrom
    const FramePacer::Wait next = pacer.afterFrame(w.wakeFrom + 0.001, true);
    EXPECT_GE(next.wakeFrom, w.wakeFrom + 1.0 / 60.0 - 1e-9);
}

TEST(FramePacer, AFrameAfterASlowOneIsNotRushed) {
    // A 200 ms hitch (a level loading) is not made up for by a burst of short frames.
    FramePacer pacer;
    double now = 0.0;
    FramePacer::Wait w = pacer.afterFrame(now, true);
    now = w.until + 0.2;
    w = pacer.afterFrame(now, true);
    EXPECT_NEAR(w.wakeFrom, now, 1e-9); // late already: at once
    now = w.until + 0.001;
    const FramePacer::Wait after = pacer.afterFrame(now, true);
    EXPECT_NEAR(after.wakeFrom - w.wakeFrom, 1.0 / 60.0, 1e-9);
}

TEST(FramePacer, ARateOfZeroCannotStopTheLoop) {
    FrameCap cap;
    cap.activeFps = 0.0;
    cap.idleFps = -5.0;
    FramePacer pacer(cap);
    const FramePacer::Wait w = pacer.afterFrame(0.0, true);
    EXPECT_GT(w.wakeFrom, 0.0);
    EXPECT_LE(w.until, 1.0 + 1e-9);
}
