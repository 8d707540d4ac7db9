#pragma once
// A short shake of the camera (a blast): the camera's object is pushed off its place by a
// small offset that wobbles and dies away, then put back exactly where it was.
//
//     engine::CameraShake::shake(0.08f, 0.35f); // 0.08 world units, for 0.35 s
//
// When it runs: a routine of the CameraShake component on the camera's object (added the
// first time a shake is asked for), resumed in the routines phase of every frame. It runs on
// scaled game time: a paused game holds the shake where it stands, double speed shortens it.
// Each frame it removes the offset it applied the frame before and applies the new one, so
// whatever else moves the camera in the meantime (CameraFollow) keeps its own position, and
// the camera ends exactly where it would stand without the shake. A
// shake asked for while one runs takes the stronger amplitude and the later end. Without a
// camera nothing happens. The pattern is fixed (no random numbers), so a replay is the same.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class CameraShake : public Component {
public:
    /// Wobbles per second of the horizontal and the vertical offset (different, so the
    /// camera does not move along one line).
    static constexpr float kFrequencyX = 23.0f;
    static constexpr float kFrequencyY = 17.0f;

    /// Shakes the renderer's camera by up to `amplitude` world units for `seconds` of game
    /// time. Returns the shake that runs, or nullptr without a camera (or for a shake of
    /// nothing).
    static CameraShake* shake(float amplitude, float seconds);

    /// Starts (or strengthens and lengthens) the shake of this camera.
    void start(float amplitude, float seconds);
    /// True while the camera is off its place.
    bool shaking() const { return running_; }
    /// The offset applied now, world units.
    Vec2 offset() const { return applied_; }
    /// The offset `t` seconds into a shake of `amplitude` lasting `seconds`: the wobble times
    /// an envelope that falls from 1 to 0 (zero at and after the end).
    static Vec2 offsetAt(float t, float amplitude, float seconds);

    /// When the object goes: the camera is put back.
    void OnDisable() override;

    template <class T> static void reflect(TypeBuilder<T>&) {}

private:
    Routine run();
    void apply(Vec2 offset);

    bool running_ = false;
    float amplitude_ = 0.0f; ///< world units
    float seconds_ = 0.0f;   ///< length of the running shake
    double startedAt_ = 0.0; ///< scaled game time of its start
    Vec2 applied_{};         ///< offset the camera carries now
    Vec2 rest_{};            ///< where the camera stands without the shake (exactly)
};

} // namespace engine
