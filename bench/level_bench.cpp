// Cost of one frame of a crowded level: the main scene headless with the real content, level 9
// (index 8, three roads) started the way its map marker starts it, and a crowd of ordinary
// enemies spread along the three roads, placed and set up as the wave spawner places them.
//
// A frame is split into its three costs, each reported as a counter in milliseconds:
//   physics - the fixed step (FixedUpdate, trigger contacts, Box2D, contact delivery);
//             stepped here by the benchmark itself, once per 1/60 s frame, so that it can
//             be timed apart
//   update  - the rest of Engine::step: start-up, Update, routines, animators and tweens,
//             end-of-frame routines and destruction
//   draw    - Engine::drawFrame: world sprites and the canvases (headless software
//             drawing; a GPU renderer's cost is another matter and is not bounded by it)
//   refill  - the benchmark's own upkeep: enemies that reached the castle or died and
//             shots that hit are replaced (making and placing them; the new ones start
//             and meet the towers' ranges in the next frame, within its update and
//             physics, as enemies from the wave spawner do)
// and per frame: the sprites drawn and those skipped as wholly outside the screen, the
// pictures newly made at their drawn size (engine/render/SizedRasters; near 0 once warm:
// kWarmUpDraws frames are drawn before timing) and the contact begins and ends handled.
// The floor of the drawing, from the same run: bare_draw_ms is the last timed frame's
// sprite list (the same textures, places, colours and angles) drawn again on the same
// renderer by a plain SDL loop, with nothing of the engine around it.
// The benchmark's own time is the whole frame with its refill (manual time); kTimedFrames
// frames are timed, so a crowd that moves on keeps refilling within the timing.
//
// The battle case adds towers and shots: towers from templates/towers built on every build
// site of the level the way a tower button builds them, the rest standing beside the roads;
// shots from templates/shots flying at the enemies from the towers, moved every frame as a
// tower's shot flies. Shots that hit or lose their enemy are replaced between frames. The
// warm battle case plays kWarmPlayFrames whole frames before timing, so that the shots have
// flown at most of their angles: its copies_made is what a battle makes once warm.
// The crowd, towers and shots are game/LevelCrowd's, the same scene `gatehold --level-bench`
// plays in the game program, in a window, headless or in the browser.

#include "engine/core/Engine.h"
#include "engine/harness/Harness.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "game/GameManager.h"
#include "game/LevelCrowd.h"
#include "tests/support/MainScene.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

/// Level index with three roads ("Road0".."Road2").
constexpr int kThreeRoadLevel = 8;
/// Seconds of one frame (the headless fixed step).
constexpr float kFrameSeconds = 1.0f / 60.0f;
/// Frames run after the crowd is placed and before timing (start-up, first contacts).
constexpr int kWarmUpFrames = 30;
/// Frames drawn (only drawn) before timing: the renderer makes its copies of the pictures at
/// their drawn sizes and angles within a budget per frame, as in the first second of play.
constexpr int kWarmUpDraws = 60;
/// Frames timed per case (a second and a half of play).
constexpr int kTimedFrames = 90;
/// Bare SDL replays of the recorded sprite list timed for the floor.
constexpr int kBareDraws = 10;
/// Frames played whole (untimed) before the timing of the warm battle case: the shots have
/// flown at most angles and the crowd's pictures have their copies, as a few seconds into a
/// battle.
constexpr int kWarmPlayFrames = 300;

using Clock = std::chrono::steady_clock;

double millis(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

/// The level benchmark scene in a harness: the crowd of game/LevelCrowd on level 9.
class CrowdedLevel {
public:
    explicit CrowdedLevel(int enemiesWanted, int towersWanted = 0, int shotsWanted = 0) {
        h_ = std::make_unique<engine::Harness>();
        startMainScene(*h_); // a returning player in the harness's own data folder
        gm_ = GameManager::Instance();
        if (!gm_)
            throw std::runtime_error("the main scene has no GameManager");
        openLevel();
        h_->step(2);
        crowd_ = std::make_unique<LevelCrowd>(
            h_->engine(), LevelCrowdSize{enemiesWanted, towersWanted, shotsWanted});
        crowd_->placeMissing();
        h_->step(); // their Start: registration with GameManager, road, health bar
        crowd_->buildTowers();
        h_->step(kWarmUpFrames);
        refill();
    }

    int towers() const { return crowd_->towers(); }
    int shots() const { return crowd_->shots(); }

    engine::Engine& engine() { return h_->engine(); }
    int enemies() const { return crowd_->enemies(); }

    /// Places enemies until the crowd has its size again and fires shots until they are
    /// all in flight; returns how many enemies were placed. As the wave spawner's enemies,
    /// the new ones start (registration with GameManager, road, health bar) in the next
    /// frame, and their first contacts are that frame's.
    int refill() {
        const int placed = crowd_->placeMissing();
        crowd_->refillShots();
        return placed;
    }

    bool needsRefill() { return crowd_->needsRefill(); }

private:
    /// What the level's map marker does (screens/CanvasButtonClickTower).
    void openLevel() {
        gm_->ChangePanel(1);
        if (engine::GameObject* load = gm_->LoadPanel.get())
            load->setActive(true);
        gm_->PlayerData().IdWorldOpened = 0;
        gm_->PlayerData().IdLevelOpened = kThreeRoadLevel;
        if (engine::GameObject* page = gm_->LeveListPage.get())
            page->setActive(false);
        gm_->initLevel();
        if (!gm_->LevelSelected.exists())
            throw std::runtime_error("level " + std::to_string(kThreeRoadLevel) + " did not start");
    }

    std::unique_ptr<engine::Harness> h_;
    GameManager* gm_ = nullptr;
    std::unique_ptr<LevelCrowd> crowd_;
};

/// One frame of `level`, split into physics, update and draw, as counters of `state`;
/// `playedFirst` whole frames are played, untimed, before the timed ones.
void runFrames(benchmark::State& state, CrowdedLevel& level, int playedFirst = 0);

void BM_CrowdedLevelFrame(benchmark::State& state) {
    CrowdedLevel level(int(state.range(0)));
    runFrames(state, level);
}
BENCHMARK(BM_CrowdedLevelFrame)
    ->Arg(200)
    ->Arg(2000)
    ->Iterations(kTimedFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

/// The crowd under fire: enemies, towers and shots in flight (args: enemies, towers, shots).
void BM_BattleLevelFrame(benchmark::State& state) {
    CrowdedLevel level(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    runFrames(state, level);
    state.counters["towers"] = double(level.towers());
    state.counters["shots"] = double(level.shots());
}
BENCHMARK(BM_BattleLevelFrame)
    ->Args({250, 100, 1000})
    ->Args({1000, 100, 1000})
    ->Args({2000, 100, 1000})
    ->Args({4000, 100, 1000})
    ->Iterations(kTimedFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

/// The same battle a few seconds on (kWarmPlayFrames played first): what a battle's frames
/// cost once its pictures have their copies.
void BM_WarmBattleLevelFrame(benchmark::State& state) {
    CrowdedLevel level(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    runFrames(state, level, kWarmPlayFrames);
    state.counters["towers"] = double(level.towers());
    state.counters["shots"] = double(level.shots());
}
BENCHMARK(BM_WarmBattleLevelFrame)
    ->Args({2000, 100, 1000})
    ->Iterations(kTimedFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void runFrames(benchmark::State& state, CrowdedLevel& level, int playedFirst) {
    engine::Engine& e = level.engine();
    // The engine takes no fixed steps of its own; the loop steps physics once per frame.
    const float fixedStep = e.clock().fixedDeltaTime;
    e.clock().fixedDeltaTime = 1e30f;

    for (int i = 0; i < kWarmUpDraws; ++i)
        e.drawFrame();
    for (int i = 0; i < playedFirst; ++i) {
        e.scene().fixedUpdate();
        e.physics().step(kFrameSeconds);
        e.step(kFrameSeconds);
        e.drawFrame();
        if (level.needsRefill())
            level.refill();
    }
    double physicsMs = 0, updateMs = 0, drawMs = 0, refillMs = 0;
    long long frames = 0, placed = 0, drawn = 0, culled = 0;
    const long long copiesBefore = e.renderer().sizedRasters().made();
    const long long eventsBefore = e.physics().contactEvents();
    std::vector<engine::Renderer::DrawnCopy> lastFrame;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        e.scene().fixedUpdate();
        e.physics().step(kFrameSeconds);
        const auto t1 = Clock::now();
        e.step(kFrameSeconds);
        const auto t2 = Clock::now();
        lastFrame.clear();
        e.renderer().recordCopies(&lastFrame);
        e.drawFrame();
        e.renderer().recordCopies(nullptr);
        const auto t3 = Clock::now();
        if (level.needsRefill())
            placed += level.refill();
        const auto t4 = Clock::now();
        physicsMs += millis(t1 - t0);
        updateMs += millis(t2 - t1);
        drawMs += millis(t3 - t2);
        refillMs += millis(t4 - t3);
        drawn += e.renderer().drawCalls();
        culled += e.renderer().culledCalls();
        ++frames;
        state.SetIterationTime(std::chrono::duration<double>(t4 - t0).count());
    }
    e.clock().fixedDeltaTime = fixedStep;

    // The floor: the last frame's sprites drawn by a bare SDL loop on the same renderer.
    double bareMs = 0;
    for (int i = 0; i < kBareDraws; ++i) {
        const auto b0 = Clock::now();
        SDL_SetRenderDrawColor(e.renderer().sdlRenderer(), 0, 0, 0, 255);
        SDL_RenderClear(e.renderer().sdlRenderer());
        e.renderer().replayCopies(lastFrame);
        bareMs += millis(Clock::now() - b0);
    }

    const double n = frames > 0 ? double(frames) : 1.0;
    state.counters["physics_ms"] = physicsMs / n;
    state.counters["update_ms"] = updateMs / n;
    state.counters["draw_ms"] = drawMs / n;
    state.counters["refill_ms"] = refillMs / n;
    state.counters["frame_ms"] = (physicsMs + updateMs + drawMs + refillMs) / n;
    state.counters["bare_draw_ms"] = bareMs / kBareDraws;
    state.counters["contact_events"] = double(e.physics().contactEvents() - eventsBefore) / n;
    state.counters["enemies"] = double(level.enemies());
    state.counters["colliders"] = double(e.physics().colliderCount());
    state.counters["contacts"] = double(e.physics().contactCount());
    state.counters["refilled"] = double(placed);
    state.counters["sprites_drawn"] = double(drawn) / n;
    state.counters["sprites_culled"] = double(culled) / n;
    state.counters["copies_made"] = double(e.renderer().sizedRasters().made() - copiesBefore) / n;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace
