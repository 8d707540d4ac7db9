#pragma once
// Drives the engine headless the way a player would: frames stepped at a fixed time step,
// taps on screen or world points, key presses, screenshots. Used by the tests and by the
// command line's --headless runs.

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

#include <filesystem>
#include <memory>

namespace engine {

class Harness {
public:
    /// A headless engine; `dataDir` empty makes a fresh temporary folder (removed at the end).
    explicit Harness(std::filesystem::path dataDir = {}, EngineOptions options = {});
    ~Harness();

    Engine& engine() { return *engine_; }
    Scene& scene() { return engine_->scene(); }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    /// Runs `frames` frames of the fixed step.
    void step(int frames = 1);
    /// Runs frames until `seconds` of unscaled time have passed.
    void run(float seconds);
    /// Pointer down in one frame, up in the next, at a logical screen point (px, y down).
    void tapScreen(Vec2 screen);
    /// The same at a world point, through the current camera.
    void tapWorld(Vec2 world);
    /// Key down in one frame, up in the next.
    void pressKey(Key key);
    /// Draws the frame and writes it as PNG.
    bool screenshot(const std::filesystem::path& file);

private:
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;
    std::unique_ptr<Engine> engine_;
};

} // namespace engine
