/*
 * Moves a figure along its tour by switching between walking and resting. Update takes a step
 * while active is true and otherwise counts the rest down. OnTriggerEnter ends a leg: it freezes
 * the pose, takes the next direction from the point touched, clears active and advances target.
 * The animation flags are turned only when Update next walks, so the figure rests in its old pose.
 */
#include "screens/ObjectAnimated.h"

#include "actors/WayPoint.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"

#include <spdlog/spdlog.h>

namespace {
constexpr const char* kWayPointTag = "WayPoint";
constexpr const char* kSpeedParameter = "ANIM_SPEED";
/// Playback speed of the walk, and of a rest (a frozen pose).
constexpr float kWalkPlayback = 1.0f;
constexpr float kRestPlayback = 0.0f;
} // namespace

void ObjectAnimated::Start() {
    animator_ = engine::Handle<engine::Animator>(gameObject().get<engine::Animator>());
    if (!animator_)
        spdlog::error("{}: the figure has no Animator, so it walks without turning; add one "
                      "whose controller has the booleans FRONT_LEFT, BLACK_LEFT, BLACK_RIGHT, "
                      "FRONT_RIGHT, NONE and the float ANIM_SPEED",
                      describe());
    delayNextMovementAux = delayNextMovement;
}

void ObjectAnimated::Update() {
    engine::Animator* anim = animator_.get();
    if (anim)
        anim->setFloat(kSpeedParameter, _Speed);
    const float dt = engine::Time::deltaTime();
    if (active) {
        // The flag test is needed besides the comparison: arrival clears the flag, and when the
        // next leg has the same direction both fields are equal although the animation still has
        // to be restarted.
        if (anim && (currentAnimationWalkPosition != oldAnimationWalkPosition ||
                     !anim->getBool(animationWalkPositionName(currentAnimationWalkPosition))))
            startWalkAnimation();
        walk(dt);
        return;
    }
    // Walking resumes in the frame after the timer falls below zero. With a rest of 3 s and steps
    // of 0.5 s, the sixth step reaches exactly 0 and the seventh sets active.
    delayNextMovementAux -= dt;
    if (delayNextMovementAux < 0.0f) {
        active = true;
        delayNextMovementAux = delayNextMovement;
    }
}

// Needs a live animator, which Update checks before calling.
void ObjectAnimated::startWalkAnimation() {
    engine::Animator* anim = animator_.get();
    // Clear first, then set: when both directions are the same, the reverse order would leave the
    // flag off.
    anim->setBool(animationWalkPositionName(oldAnimationWalkPosition), false);
    anim->setBool(animationWalkPositionName(currentAnimationWalkPosition), true);
    oldAnimationWalkPosition = currentAnimationWalkPosition;
    anim->speed = kWalkPlayback;
}

const engine::GameObject* ObjectAnimated::targetPoint() const {
    if (target < 0 || target >= static_cast<int>(wayPoints.size()))
        return nullptr;
    return wayPoints[static_cast<std::size_t>(target)].get();
}

void ObjectAnimated::walk(float dt) {
    const engine::GameObject* to = targetPoint();
    if (!to)
        return; // no tour (or its point is gone): the figure stays where it is
    // A step of 0.1 s covers 0.2 units, and moveTowards stops at the point instead of passing it.
    const engine::Vec2 at = engine::Vec2::moveTowards(
        transform().position().xy(), to->transform.position().xy(), kWalkSpeed * dt);
    transform().setPosition(engine::Vec3{at, 0.0f});
}

void ObjectAnimated::OnTriggerEnter(engine::Collider2D& other) {
    engine::GameObject& point = other.gameObject();
    if (point.tag != kWayPointTag)
        return;
    if (engine::Animator* anim = animator_.get()) {
        anim->setBool(animationWalkPositionName(currentAnimationWalkPosition), false);
        anim->speed = kRestPlayback;
    }
    if (const WayPoint* w = point.get<WayPoint>())
        currentAnimationWalkPosition = w->animationWalkPosition;
    else
        spdlog::error("{}: tour point {} has no WayPoint component, so the figure keeps its "
                      "direction; add one with the animationWalkPosition of the next leg",
                      describe(), point.path());
    active = false;
    const int count = static_cast<int>(wayPoints.size());
    // With three points, target goes 0, 1, 2, 0; an empty tour gives 0 and avoids a division by
    // zero.
    target = count > 0 ? (target + 1) % count : 0;
}
