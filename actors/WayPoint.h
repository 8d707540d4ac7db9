#pragma once
// A point of a road: the spawn point (tagged "Respawn") and every waypoint (tagged
// "WayPoint", with a trigger collider) carry one. An enemy that reaches it walks on in its
// direction.

#include "actors/AnimationWalkPosition.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class WayPoint : public engine::Component {
public:
    /// The direction in which an enemy walks after reaching this point.
    AnimationWalkPosition animationWalkPosition = AnimationWalkPosition::FRONT_LEFT;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("animationWalkPosition", &WayPoint::animationWalkPosition);
    }
};
