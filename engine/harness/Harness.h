#pragma once
// Drives the engine headless the way a player would: frames stepped at a fixed time step,
// taps on screen or world points, fingers on the screen, key presses, screenshots. Used by the
// tests and by the command line's --headless runs.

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

    // Fingers, for several touches at once. Each call takes effect in the next stepped frame
    // (call step() to deliver it; several calls before one step land in the same frame).
    // `finger` is 1 and up, and is also the pointer id the user interface reports for it
    // (PointerEvent::pointerId); the first finger down is the primary pointer, as on a phone.
    //
    //     h.touchDown(1, {100, 650});  // a thumb on "right"
    //     h.step(30);                  // held for half a second
    //     h.touchDown(2, {1180, 650}); // the other thumb taps "jump"
    //     h.step();
    //     h.touchUp(2);
    //     h.step();

    /// Finger `finger` touches the screen at a logical point (px, y down). Ignored while that
    /// finger is already down.
    void touchDown(int finger, Vec2 screen);
    /// Finger `finger`, already down, slides to a logical point.
    void touchMove(int finger, Vec2 screen);
    /// Finger `finger` is lifted where it last was. Ignored when it is not down.
    void touchUp(int finger);
    /// Key down in one frame, up in the next.
    void pressKey(Key key);
    /// Holds a key down from the next stepped frame on, until keyUp(); as a held key on a
    /// keyboard (Input::keyHeld and the axes) with its "down" in that first frame.
    ///
    ///     h.keyDown(Key::Right); // run right ...
    ///     h.run(1.5f);           // ... for a second and a half
    ///     h.keyUp(Key::Right);
    void keyDown(Key key);
    /// Lets a held key go in the next stepped frame ("up" in that frame). Ignored when the key
    /// is not held by the harness.
    void keyUp(Key key);
    /// Draws the frame and writes it as PNG.
    bool screenshot(const std::filesystem::path& file);

private:
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;
    std::unique_ptr<Engine> engine_;
};

} // namespace engine
