#include "engine/core/FramePacer.h"

#include <algorithm>

namespace engine {

namespace {
/// The lowest rate a misconfigured FrameCap is taken as (frames per second), so a zero or
/// negative rate cannot stop the loop.
constexpr double kLowestFps = 1.0;

double frameSeconds(double fps) {
    return 1.0 / std::max(fps, kLowestFps);
}
} // namespace

FramePacer::FramePacer(FrameCap cap) : cap_(cap) {}

FramePacer::Wait FramePacer::afterFrame(double now, bool shownNewPicture) {
    if (!started_) {
        started_ = true;
        deadline_ = now;
        lastShown_ = now;
    }
    if (shownNewPicture)
        lastShown_ = now;
    idle_ = now - lastShown_ >= cap_.idleAfterSeconds;
    // One active frame after this frame's planned start; a frame that ran past that starts
    // the schedule again from now.
    const double planned = deadline_;
    Wait wait;
    wait.wakeFrom = std::max(planned + frameSeconds(cap_.activeFps), now);
    wait.until = wait.wakeFrom;
    if (idle_)
        wait.until = std::max(wait.wakeFrom, planned + frameSeconds(cap_.idleFps));
    deadline_ = wait.until;
    wakeFrom_ = wait.wakeFrom;
    return wait;
}

void FramePacer::wokenAt(double now) {
    deadline_ = std::clamp(now, wakeFrom_, deadline_);
}

} // namespace engine
