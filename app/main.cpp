// The game's executable: opens the window (or runs headless) and plays a scene.
//
//   gatehold [--scene NAME] [--data-dir DIR] [--headless] [--frames N] [--screenshot FILE]
//   gatehold --version
//   gatehold generate-save OUT [--test-mode]   (development: writes a fresh save record)

#include "app/demo/DemoComponents.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "game/GameTypes.h"
#include "game/SaveGenerator.h"

#include <CLI/CLI.hpp>
#include <SDL.h>
#include <chrono>
#include <iostream>
#include <spdlog/spdlog.h>

namespace {

constexpr const char* kDefaultScene = "main";
constexpr const char* kFallbackScene = "demo";

struct Options {
    std::string dataDir;
    std::string scene;
    bool headless = false;
    long long frames = 0;
    std::string screenshot;
    bool version = false;
};

int play(const Options& o) {
    engine::EngineOptions eo;
    eo.headless = o.headless;
    eo.dataDir = o.dataDir;
    eo.drawEveryFrame = !o.headless;
    engine::Engine engine(eo);
    registerGameTypes();
    demo::registerDemoTypes();

    std::string scene = o.scene;
    if (scene.empty())
        scene = engine.resources().exists(std::string("scenes/") + kDefaultScene + ".json")
                    ? kDefaultScene
                    : kFallbackScene;
    try {
        engine.loadScene(scene);
    } catch (const std::exception& e) {
        spdlog::error("{}", e.what());
        return 1;
    }

    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    for (long long frame = 0; o.frames == 0 || frame < o.frames; ++frame) {
        if (!o.headless) {
            if (!engine.pollEvents())
                break;
            const auto now = clock::now();
            const float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            engine.step(dt);
        } else {
            engine.step();
        }
        if (engine.quitRequested())
            break;
    }
    if (!o.screenshot.empty() && !engine.captureScreen(o.screenshot))
        return 1;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Gatehold - a tower-defence game"};
    Options o;
    app.add_option("--data-dir", o.dataDir, "Folder of the stored settings and logs");
    app.add_option("--scene", o.scene, "Scene to start in (default: the main menu)");
    app.add_flag("--headless", o.headless, "No window and no sound; fixed 1/60 s frames");
    app.add_option("--frames", o.frames, "Quit after this many frames")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--screenshot", o.screenshot, "Write the last frame to this PNG file");
    app.add_flag("--version", o.version, "Print the version and quit");

    std::string saveOut;
    bool saveTestMode = false;
    CLI::App* generateSave = app.add_subcommand(
        "generate-save", "Write a fresh save record (the initial record content/quorInit.json) "
                         "to OUT; the player's own settings are not touched");
    generateSave->add_option("OUT", saveOut, "File to write the record to")->required();
    generateSave->add_flag("--test-mode", saveTestMode,
                           "A test record: every level open, every tower bought, more gold");
    CLI11_PARSE(app, argc, argv);

    if (*generateSave)
        return runGenerateSave(saveOut, saveTestMode);

    if (o.version) {
        std::cout << "gatehold " << GATEHOLD_VERSION << "\n";
        return 0;
    }
    try {
        return play(o);
    } catch (const std::exception& e) {
        spdlog::error("{}", e.what());
        return 1;
    }
}
