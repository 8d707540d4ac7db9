// Cost of what makes a level feel alive, in a level frame: the main scene headless with the
// real content, level 9 (index 8) started as its map marker starts it, then
//   BM_LevelFrameScenery - the frame with its figures and interval piece at work, and with the
//                          level's "Scenery" switched off;
//   BM_LevelFrameEffects - the frame with a busy battle's worth of feedback made every second
//                          (shots landing, cannon rings, kills with their poof, "+gold" and
//                          coins, an escape, and a bomb blast with its scorch every few seconds)
//                          against the same frame with none.
// Counters: frame_ms (step and draw of one 1/60 s frame) and the scene's root objects (the
// effects are roots). GATEHOLD_SCENERY_CONTENT points the run at another content folder.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/harness/Harness.h"
#include "game/GameManager.h"
#include "screens/SceneryEffects.h"
#include "screens/SceneryTypes.h"
#include "tests/support/MainScene.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

constexpr int kLevel = 8;
constexpr float kFrameSeconds = 1.0f / 60.0f;
/// Frames run before timing: the first rests are over, pictures are made.
constexpr int kWarmUpFrames = 240;
/// Shots landing per second of game time in the battle case; every second one a cannon
/// ball, every fifth a kill, every fortieth an escape, every hundredth a bomb.
constexpr int kShotsPerSecond = 20;

engine::EngineOptions options() {
    engine::EngineOptions o;
    if (const char* root = std::getenv("GATEHOLD_SCENERY_CONTENT"))
        o.contentRoot = root;
    return o;
}

/// Level 9 started from the map, its scenery on or off, warmed up.
struct FeelLevel {
    std::unique_ptr<engine::Harness> h;

    explicit FeelLevel(bool scenery) {
        prepareGameRun();
        registerSceneryTypes();
        h = std::make_unique<engine::Harness>(std::filesystem::path{}, options());
        skipTutorial(*h);
        loadMainScene(*h);
        GameManager* gm = GameManager::Instance();
        if (!gm)
            throw std::runtime_error("the main scene has no GameManager");
        gm->ChangePanel(1);
        gm->PlayerData().IdWorldOpened = 0;
        gm->PlayerData().IdLevelOpened = kLevel;
        if (engine::GameObject* page = gm->LeveListPage.get())
            page->setActive(false);
        gm->initLevel();
        engine::GameObject* level = gm->LevelSelected.get();
        if (!level)
            throw std::runtime_error("level did not start");
        if (engine::GameObject* s = level->find("Scenery"))
            s->setActive(scenery);
        h->step(kWarmUpFrames);
    }
};

/// The feedback of the `n`th landing shot of the battle case.
void feedback(int n) {
    const engine::Vec2 at{-4.0f + float(n % 9), -1.5f + float(n % 4)};
    SceneryEffects::shotLanded(n % 2 ? SceneryEffects::Shot::Arrow : SceneryEffects::Shot::Cannon,
                               at);
    if (n % 5 == 0) {
        SceneryEffects::coins(at);
        SceneryEffects::kill(at, 12);
    }
    if (n % 40 == 0)
        SceneryEffects::escape(at);
    if (n % 100 == 0)
        SceneryEffects::bombBlast(at, 1.2f);
}

/// Times frames of `level` with `perSecond` landing shots (and their feedback) a second.
void runFrames(benchmark::State& state, FeelLevel& level, int perSecond) {
    using Clock = std::chrono::steady_clock;
    engine::Engine& e = level.h->engine();
    double ms = 0;
    long long frames = 0;
    float owed = 0;
    int made = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        owed += float(perSecond) * kFrameSeconds;
        for (; owed >= 1.0f; owed -= 1.0f)
            feedback(made++);
        level.h->step(1);
        e.drawFrame();
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        ms += s * 1000.0;
        ++frames;
        state.SetIterationTime(s);
    }
    state.counters["frame_ms"] = frames ? ms / double(frames) : 0.0;
    state.counters["roots"] = double(e.scene().roots().size());
}

void BM_LevelFrameScenery(benchmark::State& state) {
    FeelLevel level(state.range(0) != 0);
    runFrames(state, level, 0);
}
BENCHMARK(BM_LevelFrameScenery)
    ->ArgNames({"scenery"})
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

void BM_LevelFrameEffects(benchmark::State& state) {
    FeelLevel level(true);
    runFrames(state, level, int(state.range(0)));
}
BENCHMARK(BM_LevelFrameEffects)
    ->ArgNames({"shots_per_s"})
    ->Arg(0)
    ->Arg(kShotsPerSecond / 2)
    ->Arg(kShotsPerSecond)
    ->UseManualTime()
    ->Iterations(900)
    ->Unit(benchmark::kMillisecond);

} // namespace
