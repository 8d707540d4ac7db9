#pragma once
// Game time. One time scale for everything: 1 normal, 2 double speed, 0 paused. Scaled
// time drives movement, timers, routines, physics, animators and tweens; unscaled time is
// what passed on the wall clock (or the fixed headless step).

namespace engine {

struct Clock {
    float timeScale = 1.0f;              ///< 0 pauses, 2 doubles
    float deltaTime = 0.0f;              ///< scaled seconds of this frame
    float unscaledDeltaTime = 0.0f;      ///< real seconds of this frame
    double time = 0.0;                   ///< scaled seconds since the start
    double unscaledTime = 0.0;           ///< real seconds since the start
    long long frameCount = 0;            ///< frames begun since the start
    float fixedDeltaTime = 1.0f / 60.0f; ///< scaled seconds per physics step
    float maximumDeltaTime = 0.1f;       ///< a longer real frame is clamped to this

    /// Starts a frame that lasted `realSeconds`.
    void beginFrame(float realSeconds) {
        unscaledDeltaTime = realSeconds > maximumDeltaTime ? maximumDeltaTime : realSeconds;
        deltaTime = unscaledDeltaTime * timeScale;
        time += deltaTime;
        unscaledTime += unscaledDeltaTime;
        ++frameCount;
    }
};

/// Access to the running engine's clock, for game code: Time::deltaTime() etc.
class Time {
public:
    static float deltaTime() { return clock().deltaTime; }
    static float unscaledDeltaTime() { return clock().unscaledDeltaTime; }
    static double time() { return clock().time; }
    static double unscaledTime() { return clock().unscaledTime; }
    static long long frameCount() { return clock().frameCount; }
    static float timeScale() { return clock().timeScale; }
    static void setTimeScale(float s) { clock().timeScale = s < 0 ? 0 : s; }
    static float fixedDeltaTime() { return clock().fixedDeltaTime; }

    static Clock& clock();
};

} // namespace engine
