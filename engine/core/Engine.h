#pragma once
// The running engine: clock, scene, content, stored settings, input, audio, physics,
// animation, user interface and drawing, stepped one frame at a time.
//
// One frame (Engine::step), always in this order:
//   1. input      — platform events (or injected ones) update Input; pointer events are
//                   delivered to user-interface controls
//   2. physics    — fixed-rate steps for the scaled time that passed: FixedUpdate, bodies
//                   follow their transforms, the world steps, contacts are delivered
//   3. start-up   — Start on components created or activated since the last frame
//   4. update     — Update on every live, enabled, active component
//   5. routines   — routines waiting a frame or scaled seconds resume
//   6. animation  — animators (and their events), tweens, particle effects advance
//   7. draw       — world sprites, then user-interface canvases
//   8. end of frame routines resume
//   9. destruction — queued destruction is committed; a requested scene change happens
// Only one Engine exists at a time; Engine::current() reaches it.

#include "engine/core/FramePacer.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

union SDL_Event;

namespace engine {

class Resources;
class Settings;
class Input;
class AudioDevice;
class PhysicsWorld;
class AnimationSystem;
class UiSystem;
class Renderer;

struct EngineOptions {
    bool headless = false; ///< no window, no audio device, fixed time step
    std::filesystem::path contentRoot = GATEHOLD_CONTENT_DIR;
    std::filesystem::path dataDir; ///< stored settings folder; empty: SDL's preferences folder
    float fixedFrameSeconds = 1.0f / 60.0f; ///< frame length of headless runs
    int logicalWidth = 1280;                ///< logical screen, landscape 16:9
    int logicalHeight = 720;
    int windowWidth = 1280;
    int windowHeight = 720;
    bool drawEveryFrame = true; ///< headless runs may skip drawing until a capture
    /// The desktop window's own frame cap (frame() sleeps to it, vsync or not); a frame
    /// that would show the picture already on screen is not presented. Headless runs and
    /// the browser (stepped by its animation frames) never sleep.
    FrameCap frameCap;
    std::string windowTitle = "Gatehold";
};

class Engine {
public:
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    const EngineOptions& options() const { return options_; }
    Clock& clock() { return clock_; }
    Scene& scene() { return *scene_; }
    Resources& resources() { return *resources_; }
    TemplateLibrary& templates() { return *templates_; }
    Settings& settings() { return *settings_; }
    Input& input() { return *input_; }
    AudioDevice& audio() { return *audio_; }
    PhysicsWorld& physics() { return *physics_; }
    AnimationSystem& animation() { return *animation_; }
    UiSystem& ui() { return *ui_; }
    Renderer& renderer() { return *renderer_; }

    /// Loads a scene now when between frames, else at the end of the current frame.
    void loadScene(const std::string& name);
    /// Runs one frame of `realSeconds` (the fixed step when headless and not given).
    void step(std::optional<float> realSeconds = std::nullopt);
    /// Reads platform events into Input; false once the window was closed.
    bool pollEvents();
    /// One frame of a run as the loop of the executable drives it, desktop or browser alike:
    /// headless, one fixed step; otherwise platform events, then a step of the real time
    /// since the previous frame (the first frame: the fixed step). Runs once per pass of the
    /// desktop's while loop, or once per animation frame in the browser. On the desktop it
    /// then waits for the frame cap (options().frameCap): the active rate, or the idle rate
    /// once nothing new was shown for a while, when input ends the wait at once. False,
    /// without a step, once the window was closed or quit() was asked for.
    bool frame();

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    /// Draws the current scene and writes it as PNG; false (logged) on failure.
    bool captureScreen(const std::filesystem::path& file);
    /// Asks the system to open an address (a web page, a store page). False when it cannot:
    /// headless runs have no system to ask, a Linux desktop may have no program for the
    /// address's scheme ("market://" without a store), and SDL reports addresses it failed
    /// to hand over; the reason is logged.
    bool openUrl(const std::string& url);
    /// The device language as SDL reports it ("pt-BR", "en"), or "en".
    std::string deviceLanguage() const;

    bool inFrame() const { return inFrame_; }
    /// Draws the current scene (done by step() when drawEveryFrame is set).
    void drawFrame();

private:
    /// One platform event: a close, a window that must be drawn again, or input.
    void handleEvent(const SDL_Event& e);
    /// The desktop's wait for the frame cap after a frame.
    void waitForNextFrame();

    EngineOptions options_;
    Clock clock_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<TemplateLibrary> templates_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<AnimationSystem> animation_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<Scene> scene_;
    std::optional<std::string> pendingScene_;
    float physicsAccumulator_ = 0.0f;
    /// SDL_GetPerformanceCounter() at the previous frame(), 0 before the first.
    unsigned long long lastFrameCounter_ = 0;
    FramePacer pacer_;
    bool closeSeen_ = false; ///< the window was closed (seen while waiting for a frame)
    bool quitRequested_ = false;
    bool inFrame_ = false;
};

} // namespace engine
