#pragma once
// A figure of the scenery that walks a closed tour of points and rests at each one: a guard
// on the walls, a cart on the lane, a shepherd between the fields. It walks straight to the
// point it heads for at a steady pace, stops when it touches that point's trigger (any
// collider tagged "WayPoint" counts), stands for `delayNextMovement` seconds with its pose
// frozen, then walks on in the direction the point names; after the last point it heads for
// the first again, for ever.
//
// The walking animation is turned by the boolean parameters named after the directions
// ("FRONT_LEFT", "BLACK_LEFT", "BLACK_RIGHT", "FRONT_RIGHT", "NONE"): while walking the
// current direction's flag is set and the animator plays at speed 1; on arrival the flag is
// cleared and the animator's playback speed is 0. "ANIM_SPEED" is set from `_Speed` every
// frame (a float parameter the controller may use to pace its clips).
//
// Everything runs in scaled game time: a paused game freezes the figure, double speed
// doubles its pace. The figure's collider belongs on the "Scenery" layer, whose tour points
// are the only thing it meets (content/physics/layers.json).

#include "actors/AnimationWalkPosition.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

namespace engine {
class Animator;
class GameObject;
} // namespace engine

class ObjectAnimated : public engine::Component {
public:
    /// World units per second the figure walks, whatever `_Speed` says.
    static constexpr float kWalkSpeed = 2.0f;

    /// The tour: the points walked to, in order (their world positions count).
    std::vector<engine::Handle<engine::GameObject>> wayPoints;
    /// The direction the figure walks now; the first leg's comes from the content.
    AnimationWalkPosition currentAnimationWalkPosition = AnimationWalkPosition::FRONT_LEFT;
    /// The direction whose animation flag is set now.
    AnimationWalkPosition oldAnimationWalkPosition = AnimationWalkPosition::FRONT_LEFT;
    /// Seconds of rest at each point.
    float delayNextMovement = 3.0f;
    /// Seconds left of the current rest.
    float delayNextMovementAux = 0.0f;
    /// Index into `wayPoints` of the point walked to.
    int target = 0;
    /// Walking (true) or resting (false).
    bool active = true;
    /// Handed to the animator as "ANIM_SPEED" every frame; does not change the walking pace.
    float _Speed = 1.0f;

    /// When the figure starts: takes its animator and fills the rest timer.
    void Start() override;
    /// Every frame: "ANIM_SPEED", then one walking step or one tick of the rest.
    void Update() override;
    /// When the figure touches a collider: a "WayPoint" ends the leg (rest, next point).
    void OnTriggerEnter(engine::Collider2D& other) override;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("wayPoints", &ObjectAnimated::wayPoints)
            .field("currentAnimationWalkPosition", &ObjectAnimated::currentAnimationWalkPosition)
            .field("oldAnimationWalkPosition", &ObjectAnimated::oldAnimationWalkPosition)
            .field("delayNextMovement", &ObjectAnimated::delayNextMovement)
            .field("delayNextMovementAux", &ObjectAnimated::delayNextMovementAux)
            .field("target", &ObjectAnimated::target)
            .field("active", &ObjectAnimated::active)
            .field("_Speed", &ObjectAnimated::_Speed);
    }

private:
    /// Turns the walking flags to the current direction and plays the animation.
    void startWalkAnimation();
    /// One step of at most kWalkSpeed × dt towards the point walked to.
    void walk(float dt);
    /// The point walked to, or nullptr (no tour, or the point is gone).
    const engine::GameObject* targetPoint() const;

    engine::Handle<engine::Animator> animator_;
};
