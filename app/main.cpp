// The game's executable: opens the window (or runs headless) and plays a scene.
//
//   gatehold [--scene NAME] [--data-dir DIR] [--headless] [--frames N] [--screenshot FILE]
//   gatehold --level N [--data-dir DIR] [--headless] [--frames N] [--screenshot FILE]
//   gatehold --version
//   gatehold generate-save OUT [--test-mode]   (development: writes a fresh save record)

#include "app/demo/DemoComponents.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/settings/Settings.h"
#include "game/GameManager.h"
#include "game/GameTypes.h"
#include "game/PlayerDataStore.h"
#include "game/SaveGenerator.h"

#include <CLI/CLI.hpp>
#include <SDL.h>
#include <chrono>
#include <iostream>
#include <optional>
#include <spdlog/spdlog.h>

namespace {

constexpr const char* kDefaultScene = "main";
constexpr const char* kFallbackScene = "demo";
/// Levels of the first world that --level can start (0 .. kLevelCount - 1).
constexpr int kLevelCount = 15;
/// The world map shows the levels of this world.
constexpr int kLevelWorld = 0;

struct Options {
    std::string dataDir;
    std::string scene;
    bool headless = false;
    long long frames = 0;
    std::string screenshot;
    bool version = false;
    std::optional<int> level; ///< level to start at once, as if tapped on the level map
};

/// Starts `level` the way a player reaches it: "Play" on the main menu opens the level list
/// (ChangePanel(1)), then the marker tap shows the loading panel, clicks, remembers the world
/// and level, hides the list and builds the level (initLevel). The tutorial question is
/// skipped for this start only: the player's stored "skipTutorial" answer is put back right
/// after the level has read it. The level starts even when the save still has it locked.
bool startLevel(engine::Engine& engine, int level) {
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        spdlog::error("--level {}: the scene has no GameManager, so no level can start; drop "
                      "--scene to play the main scene",
                      level);
        return false;
    }
    ::PlayerData& record = gm->PlayerData();
    const auto& worlds = record.GameWorlds.ListWorlds;
    if (worlds.size() <= std::size_t(kLevelWorld) ||
        worlds[kLevelWorld].ListLevels.size() <= std::size_t(level)) {
        spdlog::error("--level {}: the save record in the data folder has no level {} in world "
                      "{}; start with a fresh --data-dir",
                      level, level, kLevelWorld);
        return false;
    }
    if (worlds[kLevelWorld].ListLevels[std::size_t(level)].Locked)
        spdlog::info("--level {}: the level is still locked in this save; started anyway", level);

    engine::Settings& settings = engine.settings();
    const char* key = PlayerDataStore::kSkipTutorialKey;
    const bool hadAnswer = settings.has(key);
    const int answer = settings.getInt(key);
    settings.setInt(key, 1);

    gm->ChangePanel(1);
    if (engine::GameObject* load = gm->LoadPanel.get())
        load->setActive(true);
    gm->playClick();
    record.IdWorldOpened = kLevelWorld;
    record.IdLevelOpened = level;
    if (engine::GameObject* page = gm->LeveListPage.get())
        page->setActive(false);
    gm->initLevel();

    if (hadAnswer)
        settings.setInt(key, answer);
    else
        settings.remove(key);
    return true;
}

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
        // The level starts after the scene's first frame, once every Start has run.
        if (frame == 0 && o.level && !startLevel(engine, *o.level))
            return 1;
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
    app.add_option("--level", o.level,
                   "Start this level (0-14) at once, as if chosen on the level map, without "
                   "the tutorial question")
        ->check(CLI::Range(0, kLevelCount - 1));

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
