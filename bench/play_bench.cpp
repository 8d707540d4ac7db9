// The worst frame of a level played by a script, as a player meets it: the main scene
// headless with the real content, level 9 (index 8) opened the way its map marker opens it,
// every tower kind owned and gold enough; once the first wave's countdown has ended one
// tower of every kind on the build menu is built by taps on a free site and on the menu's
// button, kBuildGapFrames apart, then a cannon and an arrow tower are raised twice each by
// taps on the tower and on "up", so every one of the nine tower kinds appears for the first
// time during the wave; then the level plays on to kPlaySeconds.
//
// Every frame (Engine::step and the drawing of the frame, as a phone runs it) is timed on
// its own; reported in milliseconds: worst_frame_ms (and when it came, worst_at_s, in
// seconds of play), median_frame_ms, and the count of frames over kHitchMs; open_ms is the
// time from the tap on the level's marker to the end of the first frame of the level shown
// (frames still making the level's pictures show the screen before it). builds counts
// the towers the script's taps built or raised (9 when every tap landed). Every frame over
// kHitchMs is also written to stderr with what the script did last.
//
// Each repetition must start a new process for its numbers to be a first session's
// (loaded pictures and templates are kept by the engine and the template store); run e.g.
//     for i in 1 2 3 4 5; do bench/gatehold_bench --benchmark_filter=ScriptedLevel; done

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/harness/Harness.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "game/CountdownController.h"
#include "game/GameManager.h"
#include "game/UpgradePlayerData.h"
#include "tests/support/MainScene.h"
#include "towers/Tower.h"
#include "towers/TowerManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

/// Level index played (three roads, level 9 on the map).
constexpr int kScriptLevel = 8;
/// Seconds of play timed, from the opening of the level.
constexpr float kPlaySeconds = 30.0f;
/// Frames between two builds of the script.
constexpr int kBuildGapFrames = 30;
/// A frame longer than this is a visible hitch (two frames at 60 Hz), milliseconds.
constexpr double kHitchMs = 33.0;
/// Gold given to the level so that every build of the script is paid.
constexpr int kScriptGold = 100000;
/// Frames in one second of play.
constexpr int kFramesPerSecond = 60;

/// The tower kinds of the build menu ("Button_" + name), in build order.
const std::vector<std::string> kMenuKinds = {"cannon_1", "arrow_1", "slow", "poison", "lava"};

using Clock = std::chrono::steady_clock;

/// The scripted player: one timed frame at a time, taps as a pointer press in one frame and
/// its release in the next.
class ScriptedPlay {
public:
    ScriptedPlay() {
        h_ = std::make_unique<engine::Harness>();
        startMainScene(*h_);
        gm_ = GameManager::Instance();
        tm_ = TowerManager::Instance();
        if (!gm_ || !tm_)
            throw std::runtime_error("the main scene has no GameManager or TowerManager");
        engine().clock().fixedDeltaTime = 1.0f / 60.0f;
    }

    engine::Engine& engine() { return h_->engine(); }
    const std::vector<double>& frames() const { return frames_; }
    double openMs() const { return openMs_; }
    int builds() const { return builds_; }

    /// The whole script; returns when kPlaySeconds of frames are timed.
    void play() {
        openLevel();
        // The countdown, then the wave.
        CountdownController* countdown = CountdownController::Instance();
        while (countdown && countdown->finishedCount() < 1 && playing())
            frame();
        for (const std::string& kind : kMenuKinds) {
            build(kind);
            wait(kBuildGapFrames);
        }
        for (const std::string& kind : {std::string("cannon_1"), std::string("arrow_1")})
            for (int up = 0; up < 2; ++up) {
                raise(kind);
                wait(kBuildGapFrames);
            }
        lastAction_ = "the last build";
        while (playing())
            frame();
    }

private:
    bool playing() const { return double(frames_.size()) < kPlaySeconds * kFramesPerSecond; }

    /// One frame as the game runs it, timed: the step, then its drawing.
    void frame() {
        const long long copies = engine().renderer().sizedRasters().made();
        const auto t0 = Clock::now();
        engine().step();
        const auto t1 = Clock::now();
        engine().drawFrame();
        const auto t2 = Clock::now();
        const double ms = std::chrono::duration<double, std::milli>(t2 - t0).count();
        if (ms > kHitchMs)
            std::fprintf(stderr,
                         "hitch: %.1f ms (step %.1f, draw %.1f, %lld pictures made) at "
                         "%.2f s, after %s\n",
                         ms, std::chrono::duration<double, std::milli>(t1 - t0).count(),
                         std::chrono::duration<double, std::milli>(t2 - t1).count(),
                         engine().renderer().sizedRasters().made() - copies,
                         double(frames_.size()) / kFramesPerSecond, lastAction_.c_str());
        frames_.push_back(ms);
    }

    void wait(int n) {
        for (int i = 0; i < n && playing(); ++i)
            frame();
    }

    void tapWorld(engine::Vec2 world) {
        const engine::Vec2 p = engine().renderer().worldToScreen(world);
        engine::Input& in = engine().input();
        in.injectPointerMove(p.x, p.y);
        in.injectPointerDown(p.x, p.y);
        frame();
        in.injectPointerUp(p.x, p.y);
        frame();
    }

    /// What the level's map marker does (screens/CanvasButtonClickTower), with every tower
    /// kind owned and buildable here.
    void openLevel() {
        lastAction_ = "opening the level";
        std::vector<UpgradePlayerData> owned;
        for (int id : {0, 1, 3, 4, 6, 7, 8})
            owned.push_back(UpgradePlayerData{id, 0});
        gm_->PlayerData().ListUpgradePlayerData = owned;
        gm_->ChangePanel(1);
        if (engine::GameObject* load = gm_->LoadPanel.get())
            load->setActive(true);
        gm_->PlayerData().IdWorldOpened = 0;
        gm_->PlayerData().IdLevelOpened = kScriptLevel;
        const auto tapped = Clock::now();
        if (engine::GameObject* page = gm_->LeveListPage.get())
            page->setActive(false);
        gm_->initLevel();
        if (!gm_->LevelSelected.exists())
            throw std::runtime_error("level " + std::to_string(kScriptLevel) + " did not start");
        gm_->LevelNow().MaxEnemyPass = INT_MAX;
        gm_->LevelNow().ListIdTowers = {0, 1, 3, 4, 6, 7, 8};
        gm_->setTotalLevelDataMoney(kScriptGold);
        do
            frame();
        while (!engine().renderer().lastFrameShown() && playing());
        openMs_ = std::chrono::duration<double, std::milli>(Clock::now() - tapped).count();
    }

    static engine::Vec2 at(const engine::GameObject* o) { return o->transform.position().xy(); }

    /// The free build sites of the level, in the level file's order.
    std::vector<engine::GameObject*> freeSites() {
        std::vector<engine::GameObject*> out;
        if (engine::GameObject* all = gm_->LevelSelected->find("BuildSites"))
            for (const auto& c : all->children())
                if (c->tag == TowerManager::kFreeSiteTag)
                    out.push_back(c.get());
        return out;
    }

    /// Taps free sites until the build menu opens on one, then the button of `kind`.
    void build(const std::string& kind) {
        lastAction_ = "building " + kind;
        for (engine::GameObject* site : freeSites()) {
            tapWorld(at(site));
            engine::GameObject* menu = tm_->listTowersOptions.get();
            engine::GameObject* button = menu ? menu->find("Button_" + kind) : nullptr;
            if (!menu || !menu->activeInHierarchy() || !button || !button->activeInHierarchy())
                continue;
            frame();
            tapWorld(at(button));
            if (site->tag != TowerManager::kFreeSiteTag)
                ++builds_;
            if (kind == "cannon_1" || kind == "arrow_1")
                built_[kind] = site;
            return;
        }
    }

    /// Taps the tower standing on the site `kind` was built on, then "up".
    void raise(const std::string& kind) {
        Tower* tower = towerOn(built_[kind]);
        if (!tower)
            return;
        lastAction_ = "raising " + tower->gameObject().name;
        engine::GameObject* body = tower->gameObject().find("TowerCollider");
        auto* collider = body ? body->get<engine::Collider2D>() : nullptr;
        if (!collider)
            return;
        const std::string before = tower->gameObject().name;
        tapWorld(collider->worldCenter());
        frame();
        engine::GameObject* menu = tm_->listUpShellMenu.get();
        engine::GameObject* up = menu ? menu->find("up") : nullptr;
        if (!up || !up->activeInHierarchy())
            return;
        tapWorld(at(up));
        Tower* now = towerOn(built_[kind]);
        if (now && (now != tower || now->gameObject().name != before))
            ++builds_;
    }

    Tower* towerOn(const engine::GameObject* site) {
        if (!site)
            return nullptr;
        for (const auto& t : tm_->BuyTowerList)
            if (t.exists())
                if (Tower* tower = t->get<Tower>(); tower && tower->_TileBuilded.get() == site)
                    return tower;
        return nullptr;
    }

    std::unique_ptr<engine::Harness> h_;
    GameManager* gm_ = nullptr;
    TowerManager* tm_ = nullptr;
    std::vector<double> frames_;
    std::map<std::string, engine::GameObject*> built_;
    int builds_ = 0;
    double openMs_ = 0.0;
    std::string lastAction_ = "the start"; ///< what the script did last, for the hitch lines
};

void BM_ScriptedLevelWorstFrame(benchmark::State& state) {
    for (auto _ : state) {
        ScriptedPlay play;
        const auto t0 = Clock::now();
        play.play();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());

        std::vector<double> f = play.frames();
        const auto worst = std::max_element(f.begin(), f.end());
        state.counters["worst_frame_ms"] = worst == f.end() ? 0.0 : *worst;
        state.counters["worst_at_s"] =
            worst == f.end() ? 0.0 : double(worst - f.begin()) / kFramesPerSecond;
        state.counters["frames_over_33ms"] =
            double(std::count_if(f.begin(), f.end(), [](double ms) { return ms > kHitchMs; }));
        std::nth_element(f.begin(), f.begin() + std::ptrdiff_t(f.size() / 2), f.end());
        state.counters["median_frame_ms"] = f.empty() ? 0.0 : f[f.size() / 2];
        state.counters["frames"] = double(f.size());
        state.counters["builds"] = double(play.builds());
        state.counters["open_ms"] = play.openMs();
    }
}
BENCHMARK(BM_ScriptedLevelWorstFrame)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
