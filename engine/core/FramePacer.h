#pragma once
// The engine's own frame cap for a windowed run: a frame starts no sooner than the cap
// allows, with or without vsync, and a screen that showed nothing new for a while is
// stepped at a lower rate (input still wakes it at once, within the higher cap).
//
// The pacer only plans; the engine sleeps. Times are seconds on a steady clock, so the
// plan can be checked against a clock of a test's own.

namespace engine {

/// How often a windowed run may step and draw.
struct FrameCap {
    double activeFps = 60.0;       ///< frames per second at most while the picture changes
    double idleFps = 30.0;         ///< at most, once nothing new was shown for idleAfterSeconds
    double idleAfterSeconds = 0.5; ///< seconds without a new picture before idleFps applies
};

class FramePacer {
public:
    /// The wait before the next frame: unconditionally until `wakeFrom`, then until `until`
    /// unless input arrives (both seconds on the caller's steady clock; `until` >= `wakeFrom`).
    struct Wait {
        double wakeFrom = 0.0;
        double until = 0.0;
    };

    explicit FramePacer(FrameCap cap = {});

    /// Called when a frame is done at `now`, with whether it showed a new picture; the wait
    /// before the next frame. Planned starts are at least one active frame apart and spaced
    /// evenly (a sleep that overran a little does not lower the rate), and a slow frame is
    /// followed by the next one at once, not by a burst that catches up.
    Wait afterFrame(double now, bool shownNewPicture);
    /// Input ended the wait early at `now` (not before the wait's `wakeFrom`): the next frame
    /// starts now, and the cap counts from here.
    void wokenAt(double now);

    /// Whether the last planned wait was at the idle rate.
    bool idle() const { return idle_; }
    const FrameCap& cap() const { return cap_; }

private:
    FrameCap cap_;
    bool started_ = false;
    double deadline_ = 0.0;  ///< the planned start of the coming (or current) frame
    double wakeFrom_ = 0.0;  ///< the coming frame's earliest start at the active cap
    double lastShown_ = 0.0; ///< when a new picture was last shown
    bool idle_ = false;
};

} // namespace engine
