/*
 * Finds or adds the shake on the renderer's camera and runs it as a routine that writes a fading
 * offset into the object's local position each frame. rest_ and applied_ together say where the
 * last write left the camera, which lets apply tell outside movement from its own. The routine
 * rereads the timing fields on each pass, so start can extend a running shake without a second
 * routine.
 */
#include "engine/render/CameraShake.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kTwoPi = 6.2831853f;
/// The vertical wobble is this share of the horizontal one (a blast shakes more sideways).
constexpr float kVerticalShare = 0.75f;
} // namespace

CameraShake* CameraShake::shake(float amplitude, float seconds) {
    if (!(amplitude > 0.0f) || !(seconds > 0.0f) || !Engine::exists())
        return nullptr;
    Camera* camera = Engine::current().renderer().camera();
    if (!camera)
        return nullptr;
    CameraShake* s = camera->gameObject().get<CameraShake>();
    if (!s)
        s = camera->gameObject().add<CameraShake>();
    s->start(amplitude, seconds);
    return s;
}

Vec2 CameraShake::offsetAt(float t, float amplitude, float seconds) {
    if (!(seconds > 0.0f) || t < 0.0f || t >= seconds)
        return {};
    // Squaring makes the fade steep at first and gentle at the end: halfway through a shake of
    // amplitude 0.08, the envelope is 0.5 and a is 0.02.
    const float envelope = 1.0f - t / seconds;
    const float a = amplitude * envelope * envelope;
    return Vec2{a * std::sin(kTwoPi * kFrequencyX * t),
                a * kVerticalShare * std::cos(kTwoPi * kFrequencyY * t)};
}

void CameraShake::start(float amplitude, float seconds) {
    const double now = Time::time();
    if (running_) {
        // A 0.4 s shake joined at 0.2 s by one of 0.1 s keeps its later end, so seconds_ becomes
        // 0.2 from now.
        const double end = std::max(startedAt_ + seconds_, now + seconds);
        amplitude_ = std::max(amplitude_ * (1.0f - float(now - startedAt_) / seconds_), amplitude);
        startedAt_ = now;
        seconds_ = float(end - now);
        return;
    }
    rest_ = transform().localPosition.xy();
    applied_ = {};
    amplitude_ = amplitude;
    seconds_ = seconds;
    startedAt_ = now;
    running_ = true;
    startRoutine(run());
}

void CameraShake::apply(Vec2 offset) {
    Vec3& p = transform().localPosition;
    // Whatever moved the camera since the last frame moves its place of rest too.
    const Vec2 expected = rest_ + applied_;
    // With rest 5 and applied 0.05, finding the camera at 5.25 moves rest to 5.2. An unmoved
    // camera leaves rest_ untouched, so no rounding builds up.
    if (p.xy() != expected)
        rest_ = rest_ + (p.xy() - expected);
    p = Vec3{rest_ + offset, p.z};
    applied_ = offset;
}

Routine CameraShake::run() {
    for (;;) {
        const float t = float(Time::time() - startedAt_);
        if (t >= seconds_)
            break;
        apply(offsetAt(t, amplitude_, seconds_));
        co_await NextFrame{};
    }
    apply({});
    running_ = false;
}

void CameraShake::OnDisable() {
    // The routine is stopped first so that it cannot push the camera off again after the reset.
    stopAllRoutines();
    apply({});
    running_ = false;
}

} // namespace engine
