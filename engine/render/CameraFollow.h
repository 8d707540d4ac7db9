#pragma once
// Keeps the camera on a target: put it on the camera's object, name the object to follow
// (the hero), and the camera glides after it, never showing anything outside the level's
// bounds.
//
// When it runs: in the routines phase of every frame (after the physics steps and every
// component's Update, before animation and drawing), so it sees where the game put the
// target in this frame. It follows on scaled time: a paused game (time scale 0) holds the
// camera, as it holds the target. In the first frame it snaps onto the target in its Update
// (after every Start of that frame, so parallax layers loaded with the scene take the camera
// where the scene put it as their origin), and glides from the next frame on. After each
// move it places every ParallaxLayer, so they never lag a frame behind the camera.
//
// Bounds: the camera's visible rectangle (orthographicSize high, the screen's shape wide)
// stays inside `bounds`; on an axis where the view is larger than the bounds it is centred
// on them. A side left at its default is unbounded.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <limits>
#include <nlohmann/json_fwd.hpp>

namespace engine {

/// A rectangle in world units (y up). In scene files: {"minX": 0, "minY": -2, "maxX": 120,
/// "maxY": 10}; a member left out keeps its default, which leaves that side open.
struct CameraBounds {
    static constexpr float kOpen = std::numeric_limits<float>::max();
    float minX = -kOpen; ///< world units
    float minY = -kOpen; ///< world units
    float maxX = kOpen;  ///< world units
    float maxY = kOpen;  ///< world units
    constexpr bool operator==(const CameraBounds&) const = default;
};

void to_json(nlohmann::json& j, const CameraBounds& b);
/// Throws (naming the member) when a member is not a number or min is above max.
void from_json(const nlohmann::json& j, CameraBounds& b);

class CameraFollow : public Component {
public:
    /// Half the visible height used when the object has no Camera (the Camera's default).
    static constexpr float kDefaultOrthographicSize = 3.6f;

    Handle<GameObject> target; ///< the object followed; none (or destroyed) holds the camera
    float smoothTime = 0.2f;   ///< seconds to catch up, critically damped; 0 snaps every frame
    Vec2 offset{};             ///< world units added to the target's position
    CameraBounds bounds;       ///< the visible rectangle never leaves it
    bool followY = true;       ///< false keeps the camera's own height (still kept in bounds)

    void Start() override;
    void Update() override;

    /// Puts the camera on its target (with the offset, inside the bounds) at once.
    void snap();
    /// One smoothing step of `seconds` toward the target, then inside the bounds.
    void follow(float seconds);
    /// Where the camera's centre wants to be: the target plus the offset (its own height when
    /// not following y), inside the bounds. The camera's position when there is no target.
    Vec2 desiredCenter() const;
    /// `center` moved the least so the visible rectangle lies inside the bounds.
    Vec2 clampToBounds(Vec2 center) const;
    /// Half the visible width and height, world units.
    Vec2 halfView() const;

    template <class T> static void reflect(TypeBuilder<T>& t) {
        t.field("target", &CameraFollow::target)
            .field("smoothTime", &CameraFollow::smoothTime)
            .field("offset", &CameraFollow::offset)
            .field("bounds", &CameraFollow::bounds)
            .field("followY", &CameraFollow::followY);
    }

private:
    Routine run();
    void moveTo(Vec2 center);

    Vec2 velocity_{}; ///< of the smoothing, world units per second
    bool snapped_ = false;
};

} // namespace engine
