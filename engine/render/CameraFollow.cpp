/*
 * Works out a goal from the target, offset and bounds, and moves the camera there through moveTo.
 * Update snaps once; after that the routine begun in Start takes one smoothing step per frame,
 * with velocity_ carrying the speed between steps. Goal and stepped position both pass through
 * clampToBounds, which takes the size of the visible rectangle from halfView. The JSON functions
 * store the bounds, where a missing side means open.
 */
#include "engine/render/CameraFollow.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ParallaxLayer.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

/// One step of a critically damped spring from `current` toward `goal` that takes about
/// `smoothTime` seconds; `velocity` carries over between steps. It never overshoots.
float smoothDamp(float current, float goal, float& velocity, float smoothTime, float dt) {
    // smoothTime must be above zero, which follow ensures. From rest at 0 toward 1, with
    // smoothTime 0.2 and dt 0.02, omega is 10, x 0.2 and decay about 0.819, so out is about 0.017
    // and velocity about 1.64.
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - goal;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = goal + (change + temp) * decay;
    if ((goal - current > 0.0f) == (out > goal)) {
        out = goal; // would have passed the goal
        velocity = 0.0f;
    }
    return out;
}

/// `value` kept so [value - half, value + half] lies in [lo, hi]; the middle when it cannot.
float clampAxis(float value, float half, float lo, float hi) {
    const bool closed = lo > -CameraBounds::kOpen && hi < CameraBounds::kOpen;
    // With half 6.4, bounds 0 to 10 are narrower than the 12.8 view and give 5, while bounds 0 to
    // 50 turn a value of 2 into 6.4.
    if (closed && hi - lo <= 2.0f * half)
        return (lo + hi) * 0.5f;
    if (lo > -CameraBounds::kOpen)
        value = std::max(value, lo + half);
    if (hi < CameraBounds::kOpen)
        value = std::min(value, hi - half);
    return value;
}

} // namespace

void to_json(nlohmann::json& j, const CameraBounds& b) {
    j = nlohmann::json::object();
    // Open sides are left out; from_json resets to the defaults before reading, so they come back
    // as open.
    if (b.minX > -CameraBounds::kOpen)
        j["minX"] = b.minX;
    if (b.minY > -CameraBounds::kOpen)
        j["minY"] = b.minY;
    if (b.maxX < CameraBounds::kOpen)
        j["maxX"] = b.maxX;
    if (b.maxY < CameraBounds::kOpen)
        j["maxY"] = b.maxY;
}

void from_json(const nlohmann::json& j, CameraBounds& b) {
    if (!j.is_object())
        throw std::invalid_argument(
            "bounds must be an object like {\"minX\": 0, \"minY\": 0, \"maxX\": 50, \"maxY\": 10}");
    b = CameraBounds{};
    const auto read = [&j](const char* name, float& out) {
        if (!j.contains(name))
            return;
        if (!j[name].is_number())
            throw std::invalid_argument(std::string("bounds.") + name +
                                        " must be a number of world units");
        out = j[name].get<float>();
    };
    read("minX", b.minX);
    read("minY", b.minY);
    read("maxX", b.maxX);
    read("maxY", b.maxY);
    if (b.minX > b.maxX || b.minY > b.maxY)
        throw std::invalid_argument("bounds: minX must not exceed maxX, nor minY maxY");
    for (const auto& [key, value] : j.items())
        if (key != "minX" && key != "minY" && key != "maxX" && key != "maxY")
            throw std::invalid_argument("bounds has an unknown member \"" + key +
                                        "\" (use minX, minY, maxX, maxY)");
}

Vec2 CameraFollow::halfView() const {
    const Camera* camera = get<Camera>();
    float half = camera ? camera->orthographicSize : kDefaultOrthographicSize;
    // The negated test lets NaN take the fallback too.
    if (!(half > 0.0f))
        half = 1.0f; // the renderer's own fallback for a camera of no size
    float aspect = 16.0f / 9.0f;
    if (Engine::exists()) {
        const Renderer& r = Engine::current().renderer();
        if (r.logicalHeight() > 0)
            aspect = float(r.logicalWidth()) / float(r.logicalHeight());
    }
    return {half * aspect, half};
}

Vec2 CameraFollow::clampToBounds(Vec2 center) const {
    const Vec2 half = halfView();
    return {clampAxis(center.x, half.x, bounds.minX, bounds.maxX),
            clampAxis(center.y, half.y, bounds.minY, bounds.maxY)};
}

Vec2 CameraFollow::desiredCenter() const {
    const Vec2 here = transform().position().xy();
    const GameObject* followed = target.get();
    if (!followed || !followed->isLive())
        return clampToBounds(here);
    const Vec2 at = followed->transform.position().xy() + offset;
    // With followY off the goal takes the camera's present y, so only the bounds can shift its
    // height.
    return clampToBounds({at.x, followY ? at.y : here.y});
}

void CameraFollow::moveTo(Vec2 center) {
    // The depth z is kept, and the layers are placed even when the camera has not moved.
    const Vec3 now = transform().position();
    if (now.x != center.x || now.y != center.y)
        transform().setPosition(Vec3{center, now.z});
    ParallaxLayer::placeAll();
}

void CameraFollow::snap() {
    velocity_ = {};
    moveTo(desiredCenter());
}

void CameraFollow::follow(float seconds) {
    // A step of no time leaves position and velocity alone, so the glide resumes at the same
    // speed. A smoothTime of zero snaps instead, even then, and never reaches the division in
    // smoothDamp.
    if (smoothTime <= 0.0f || seconds <= 0.0f) {
        if (smoothTime <= 0.0f)
            snap();
        return;
    }
    const Vec2 goal = desiredCenter();
    const Vec2 here = transform().position().xy();
    const Vec2 next{smoothDamp(here.x, goal.x, velocity_.x, smoothTime, seconds),
                    smoothDamp(here.y, goal.y, velocity_.y, smoothTime, seconds)};
    // A step that still ends outside the bounds, as when the camera started far out, is pulled to
    // their edge at once.
    moveTo(clampToBounds(next));
}

void CameraFollow::Start() {
    startRoutine(run());
}

void CameraFollow::Update() {
    if (snapped_)
        return;
    snapped_ = true;
    snap();
}

Routine CameraFollow::run() {
    for (;;) {
        // Waiting before the first step leaves the first frame to the snap in Update.
        co_await NextFrame{};
        if (isActiveAndEnabled())
            follow(Time::deltaTime());
    }
}

} // namespace engine
