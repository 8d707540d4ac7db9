// The game's executable: opens the window (or runs headless) and plays a scene.
//
//   gatehold [--scene NAME] [--data-dir DIR] [--headless] [--frames N] [--screenshot FILE]
//   gatehold --level N [--build SITE:KIND,...] [--data-dir DIR] [--headless] [--frames N]
//            [--screenshot FILE]
//   gatehold --opened-by-notification ID [...]  (the player chose the reminder ID)
//   gatehold --level-bench ENEMIES[:TOWERS[:SHOTS]] [--headless] [--screenshot FILE]
//                                              (development: frame cost of a crowded level)
//   gatehold --version
//   gatehold generate-save OUT [--test-mode]   (development: writes a fresh save record)
//   gatehold balance [--level N|--all] [--owned PLAN] [--only KIND] ...
//                                              (development: the balance bot, app/balance)

#include "app/LevelBench.h"
#include "app/LevelStart.h"
#include "app/balance/BalanceCommand.h"
#include "app/demo/DemoComponents.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/settings/Settings.h"
#include "game/GameManager.h"
#include "game/GameTypes.h"
#include "game/PlayerDataStore.h"
#include "game/SaveGenerator.h"
#include "services/notifications/LocalNotificationService.h"
#include "stage/StageTypes.h"
#include "towers/BuildTile.h"
#include "towers/Tower.h"
#include "towers/TowerButton.h"
#include "towers/TowerManager.h"
#include "towers/TowerType.h"

#include <CLI/CLI.hpp>
#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <spdlog/spdlog.h>

#ifdef __EMSCRIPTEN__
#include "app/WebPage.h"

#include <emscripten.h>
#endif

namespace {

constexpr const char* kDefaultScene = "main";
constexpr const char* kFallbackScene = "demo";
/// Folder of the tower templates --build chooses from, by their tower kind.
constexpr const char* kTowerTemplates = "templates/towers";

/// One tower of --build: the index of a build site of the level and the tower kind on it.
struct BuildOrder {
    int site = 0;
    TowerType kind = TowerType::CANNON_TOWER;
};

struct Options {
    std::string dataDir;
    std::string scene;
    bool headless = false;
    long long frames = 0;
    std::string screenshot;
    bool version = false;
    std::optional<int> level;      ///< level to start at once, as if tapped on the level map
    std::vector<BuildOrder> build; ///< towers to build once the level has started
    std::optional<int> openedByNotification;  ///< the reminder the player opened the game by
    std::optional<LevelCrowdSize> levelBench; ///< play the level benchmark scene and time it
};

std::string towerKindNames() {
    std::string names;
    for (const auto& [kind, name] : GameEnumNames<TowerType>::values)
        names += (names.empty() ? "" : ", ") + std::string(name);
    return names;
}

std::string towerKindName(TowerType kind) {
    for (const auto& [value, name] : GameEnumNames<TowerType>::values)
        if (value == kind)
            return name;
    return std::to_string(int(kind));
}

/// Reads "SITE:KIND,SITE:KIND,..."; a bad item is reported by name with the allowed values.
std::optional<std::vector<BuildOrder>> parseBuildOrders(const std::string& text,
                                                        std::string& error) {
    std::vector<BuildOrder> orders;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(',', start), text.size());
        const std::string item = text.substr(start, end - start);
        start = end + 1;
        const std::size_t colon = item.find(':');
        if (colon == std::string::npos) {
            error = "--build item '" + item + "' is not SITE:KIND (for example 0:CANNON_TOWER)";
            return std::nullopt;
        }
        const std::string site = item.substr(0, colon);
        const std::string kind = item.substr(colon + 1);
        BuildOrder order;
        if (site.empty() || site.size() > 6 ||
            !std::all_of(site.begin(), site.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            error = "--build item '" + item + "': site '" + site +
                    "' is not a build site index (0, 1, 2, ...)";
            return std::nullopt;
        }
        order.site = std::stoi(site);
        bool known = false;
        for (const auto& [value, name] : GameEnumNames<TowerType>::values)
            if (kind == name) {
                order.kind = value;
                known = true;
            }
        if (!known) {
            error = "--build item '" + item + "': unknown tower kind '" + kind +
                    "'; allowed kinds: " + towerKindNames();
            return std::nullopt;
        }
        orders.push_back(order);
    }
    return orders;
}

/// The tower template of every kind found in templates/towers (menus have no Tower).
std::map<TowerType, engine::TemplateRef> towerTemplatesByKind(engine::Engine& engine) {
    std::map<TowerType, engine::TemplateRef> byKind;
    const std::filesystem::path dir = engine.resources().root() / kTowerTemplates;
    std::error_code ec;
    std::vector<std::string> stems;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".json")
            stems.push_back(entry.path().stem().string());
    std::sort(stems.begin(), stems.end());
    for (const std::string& stem : stems) {
        engine::TemplateRef ref(std::string(kTowerTemplates) + "/" + stem);
        if (const Tower* t = towerOfTemplate(ref))
            byKind.emplace(t->towerType, ref);
    }
    return byKind;
}

/// Builds the --build towers on the started level as a tower button builds them: the site
/// becomes "BuildSiteFull", the tower stands on it drawn in the site's order, is registered
/// and paid. The price is added to the level gold first, so the towers are free and a demo
/// works whatever the save holds.
bool buildTowers(engine::Engine& engine, const std::vector<BuildOrder>& orders, int level) {
    GameManager* gm = GameManager::Instance();
    TowerManager* towers = TowerManager::Instance();
    engine::GameObject* root = gm ? gm->LevelSelected.get() : nullptr;
    if (!towers || !root) {
        spdlog::error("--build: level {} has no started level object or the scene has no "
                      "TowerManager; no tower can be built",
                      level);
        return false;
    }
    // Every site of the level, free or already built by an earlier item, in hierarchy order.
    std::vector<engine::GameObject*> sites =
        gm->FindObjectsInChilds(TowerManager::kFreeSiteTag, root);
    const auto byKind = towerTemplatesByKind(engine);
    for (const BuildOrder& order : orders) {
        const std::string kindName = towerKindName(order.kind);
        if (order.site >= int(sites.size())) {
            spdlog::error("--build {}:{}: level {} has {} build sites; allowed sites: 0 to {}",
                          order.site, kindName, level, sites.size(), int(sites.size()) - 1);
            return false;
        }
        engine::GameObject* site = sites[std::size_t(order.site)];
        if (site->tag != TowerManager::kFreeSiteTag) {
            spdlog::error("--build {}:{}: build site {} ('{}') already has a tower; name each "
                          "site once",
                          order.site, kindName, order.site, site->name);
            return false;
        }
        const auto found = byKind.find(order.kind);
        const Tower* proto = found != byKind.end() ? towerOfTemplate(found->second) : nullptr;
        if (!proto) {
            spdlog::error("--build {}:{}: no tower template in content/{} is of kind {}",
                          order.site, kindName, kTowerTemplates, kindName);
            return false;
        }
        gm->addMoney(proto->towerPrice);
        towers->buildTowerOnSite(found->second, *site, proto->towerPrice);
        spdlog::info("--build: {} on build site {} ('{}')", kindName, order.site, site->name);
    }
    towers->_TowerSelected = {};
    return true;
}

/// One run of the game, stepped a frame at a time by the desktop's while loop or by the
/// browser's animation frames. Lives on the heap for the whole run: in the browser it stays
/// alive for the page's life, after main() has returned to the browser.
struct PlayRun {
    Options options;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<LevelBench> levelBench;
    long long frame = 0;
    int exitCode = 0;
};

/// Starts the engine and the first scene; false (logged, exit code set) when it cannot.
bool startPlay(PlayRun& run) {
    const Options& o = run.options;
    engine::EngineOptions eo;
    eo.headless = o.headless;
    eo.dataDir = o.dataDir;
    // The level benchmark times step and draw together, headless too.
    eo.drawEveryFrame = !o.headless || o.levelBench.has_value();
    if (o.levelBench)
        eo.frameCap.activeFps = eo.frameCap.idleFps = LevelBench::kUncappedFps;
    run.engine = std::make_unique<engine::Engine>(eo);
    engine::Engine& engine = *run.engine;
    registerGameTypes();
    registerStageTypes();
    if (o.openedByNotification)
        LocalNotificationService::SetOpenedBy(*o.openedByNotification);
    demo::registerDemoTypes();
    if (o.levelBench)
        run.levelBench = std::make_unique<LevelBench>(*o.levelBench);

    std::string scene = o.scene;
    if (scene.empty())
        scene = engine.resources().exists(std::string("scenes/") + kDefaultScene + ".json")
                    ? kDefaultScene
                    : kFallbackScene;
    try {
        engine.loadScene(scene);
    } catch (const std::exception& e) {
        spdlog::error("{}", e.what());
        run.exitCode = 1;
        return false;
    }
    return true;
}

/// One frame of the run; false once the run is over (window closed, quit, --frames reached
/// or a failed --level/--build), with its exit code set.
bool playFrame(PlayRun& run) {
    const Options& o = run.options;
    if (o.frames != 0 && run.frame >= o.frames)
        return false;
    engine::Engine& engine = *run.engine;
    if (run.levelBench) {
        const LevelBench::Outcome outcome = run.levelBench->frame(engine);
        if (outcome == LevelBench::Outcome::failed)
            run.exitCode = 1;
        ++run.frame;
        return outcome == LevelBench::Outcome::goesOn && !engine.quitRequested();
    }
    if (!engine.frame())
        return false;
    // The level starts after the scene's first frame, once every Start has run.
    if (run.frame == 0 && o.level &&
        (!startLevelFromMap(engine, *o.level) ||
         (!o.build.empty() && !buildTowers(engine, o.build, *o.level)))) {
        run.exitCode = 1;
        return false;
    }
    ++run.frame;
    return !engine.quitRequested();
}

/// After the last frame: the --screenshot; the run's exit code.
int finishPlay(PlayRun& run) {
    if (run.exitCode == 0 && !run.options.screenshot.empty() &&
        !run.engine->captureScreen(run.options.screenshot))
        run.exitCode = 1;
    return run.exitCode;
}

#ifdef __EMSCRIPTEN__
/// The browser calls this once per animation frame for the page's life.
void browserFrame(void* arg) {
    auto* run = static_cast<PlayRun*>(arg);
    try {
        const bool goesOn = playFrame(*run);
        // The page's loading screen and its tests watch the frames go by.
        EM_ASM({ Module['gateholdFrames'] = (Module['gateholdFrames'] || 0) + 1; });
        if (goesOn)
            return;
        finishPlay(*run);
    } catch (const std::exception& e) {
        spdlog::error("{}", e.what());
    }
    emscripten_cancel_main_loop();
}
#endif

int play(const Options& o) {
#ifdef __EMSCRIPTEN__
    // Kept for the page's life: the browser's animation frames step it after main() returns
    // (the runtime stays alive without exiting).
    auto* run = new PlayRun{o};
    if (!startPlay(*run))
        return run->exitCode;
    // After the engine's window: SDL sets up its own page events with it.
    WebPage::install();
    emscripten_set_main_loop_arg(browserFrame, run, 0, false);
    return 0;
#else
    PlayRun run{o};
    if (!startPlay(run))
        return run.exitCode;
    while (playFrame(run)) {
    }
    return finishPlay(run);
#endif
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
        ->check(CLI::Range(0, kStartableLevels - 1));
    app.add_option("--opened-by-notification", o.openedByNotification,
                   "The game was opened by the reminder with this identifier (the command a "
                   "desktop reminder shows): it opens on the level list")
        ->check(CLI::Range(1, std::numeric_limits<int>::max()));
    std::string build;
    app.add_option("--build", build,
                   "With --level: build towers on the level's build sites once it has "
                   "started, SITE:KIND,SITE:KIND,... (SITE: index of the level's build site, "
                   "KIND: " +
                       towerKindNames() +
                       "). The towers are free: their price is added to the level gold first")
        ->needs("--level");

    std::string levelBench;
    CLI::Option* levelBenchOption =
        app.add_option("--level-bench", levelBench,
                       "Play the level benchmark scene and log its frame times: level 9 with "
                       "towers on every build site (or TOWERS of them, then beside the roads), "
                       "SHOTS shots in flight and ENEMIES enemies kept on the roads; "
                       "ENEMIES[:TOWERS[:SHOTS]]")
            ->excludes("--level", "--scene", "--opened-by-notification");

    std::string saveOut;
    bool saveTestMode = false;
    CLI::App* generateSave = app.add_subcommand(
        "generate-save", "Write a fresh save record (the initial record content/quorInit.json) "
                         "to OUT; the player's own settings are not touched");
    generateSave->add_option("OUT", saveOut, "File to write the record to")->required();
    generateSave->add_flag("--test-mode", saveTestMode,
                           "A test record: every level open, every tower bought, more gold");
    BalanceOptions balance;
    CLI::App* balanceCommand = BalanceCommand::addTo(app, balance);
    CLI11_PARSE(app, argc, argv);
    if (!build.empty()) {
        std::string error;
        auto orders = parseBuildOrders(build, error);
        if (!orders) {
            std::cerr << error << "\n";
            return 1;
        }
        o.build = std::move(*orders);
    }
    if (*levelBenchOption) {
        std::string error;
        o.levelBench = parseLevelBench(levelBench, error);
        if (!o.levelBench) {
            std::cerr << error << "\n";
            return 1;
        }
    }

    if (*generateSave)
        return runGenerateSave(saveOut, saveTestMode);
    if (*balanceCommand)
        return BalanceCommand::run(balance);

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
