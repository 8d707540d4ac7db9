#pragma once
// Behaviour of the engine demo scene (content/scenes/demo.json): a small scene, not part of
// the game, that shows the engine's pieces working together — an animated walker moved by a
// routine, a trigger contact that logs, a pulsing button that counts its clicks.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

#include <string>

namespace demo {

/// Walks its object between two x positions and back, forever, as a timed routine: one frame
/// at a time while walking, then a pause of `restSeconds` at each end. Sets the walker's
/// facing parameters on its Animator ("FRONT_RIGHT" going right, "FRONT_LEFT" going left).
class DemoWalker : public engine::Component {
public:
    float leftX = -4.0f;      ///< world units
    float rightX = 4.0f;      ///< world units
    float speed = 2.0f;       ///< world units per second
    float restSeconds = 0.5f; ///< scaled seconds at each end

    /// Starts the walking routine (when the object starts).
    void Start() override;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("leftX", &DemoWalker::leftX)
            .field("rightX", &DemoWalker::rightX)
            .field("speed", &DemoWalker::speed)
            .field("restSeconds", &DemoWalker::restSeconds);
    }

private:
    engine::Routine walk();
    void face(bool right);
};

/// Logs every trigger contact of its object and tints its sprite while something is inside.
class DemoTriggerLog : public engine::Component {
public:
    engine::Color insideColor{255, 170, 120, 255}; ///< tint while touched, 0..255

    /// Runs after the physics step in which another collider entered this object's trigger.
    void OnTriggerEnter(engine::Collider2D& other) override;
    /// Runs after the physics step in which that collider left (or was switched off).
    void OnTriggerExit(engine::Collider2D& other) override;

    int contacts() const { return inside_; }

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("insideColor", &DemoTriggerLog::insideColor);
    }

private:
    int inside_ = 0;
};

/// Counts the clicks of a button (its onClick calls "Count") into a text label, and pulses
/// the button with an endless back-and-forth tween.
class DemoClickCounter : public engine::Component {
public:
    std::string prefix = "Clicks: "; ///< text before the number
    float pulseScale = 1.08f;        ///< scale at the top of the pulse
    float pulseSeconds = 0.6f;       ///< seconds of one half of the pulse (unscaled time)

    /// Starts the pulse (when the object starts).
    void Start() override;
    /// Called by the button's onClick.
    void Count();

    int clicks() const { return clicks_; }

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("prefix", &DemoClickCounter::prefix)
            .field("pulseScale", &DemoClickCounter::pulseScale)
            .field("pulseSeconds", &DemoClickCounter::pulseSeconds);
        t.method("Count", &DemoClickCounter::Count);
    }

private:
    void show();
    int clicks_ = 0;
};

/// Registers the demo components (once; later calls do nothing).
void registerDemoTypes();

} // namespace demo
