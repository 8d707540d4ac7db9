#pragma once
// The countdown before every wave: the display shows countdownTime, countdownTime - 1, ...
// down to 1, one second of game time each, then hides, and the wave starts
// (GameManager::initCurrentWave). While it runs the settings and double-speed buttons
// cannot be pressed; the pause button can, and pausing holds the countdown. One per scene,
// reached through Singleton.
//
// Scene set-up (content), on the "GameManager" object:
//   { "type": "CountdownController", "countdownTime": 3, "countdownDisplay": "Canvas/Countdown" }

#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/singleton/Singleton.h"

class CountdownController : public Singleton<CountdownController> {
public:
    int countdownTime = 3;                         ///< seconds counted before a wave
    engine::Handle<engine::Text> countdownDisplay; ///< the number shown

    /// Starts the countdown (a countdown already running is replaced).
    void init();
    /// Ends a running countdown without starting the wave (the attempt was reset).
    void stop();
    /// A countdown is running.
    bool running() const { return running_; }
    /// How many countdowns have run to their end (each started a wave) since the scene
    /// started; the wave banner watches it.
    int finishedCount() const { return finished_; }

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("countdownTime", &CountdownController::countdownTime)
            .field("countdownDisplay", &CountdownController::countdownDisplay);
        t.method("init", &CountdownController::init);
    }

private:
    engine::Routine countdown();
    void finish();
    static void setControlsPressable(bool on);

    engine::RoutineId routine_ = 0;
    bool running_ = false;
    int finished_ = 0;
};
