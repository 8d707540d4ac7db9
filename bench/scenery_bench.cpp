// Cost of the living scenery in a level frame: the main scene headless with the real content,
// level 9 (index 8) started as its map marker starts it, timed once with its figures and its
// interval piece at work and once with the level's "Scenery" switched off; and the same frame
// with a shower of hit sparks and coins (kEffectsPerSecond made every second, each living its
// 3 s) as a busy battle makes them. Counters: frame_ms (step and draw of one 1/60 s frame) and
// the scene's root objects (the effects are roots). GATEHOLD_SCENERY_CONTENT points the run at
// another content folder.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/harness/Harness.h"
#include "game/GameManager.h"
#include "screens/SceneryEffects.h"
#include "screens/SceneryTypes.h"
#include "tests/support/MainScene.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

constexpr int kLevel = 8;
constexpr float kFrameSeconds = 1.0f / 60.0f;
/// Frames run before timing: the first rests are over, pictures are made.
constexpr int kWarmUpFrames = 240;
/// Effects made per second of game time in the battle case (sparks; every fourth also coins).
constexpr int kEffectsPerSecond = 20;

engine::EngineOptions options() {
    engine::EngineOptions o;
    if (const char* root = std::getenv("GATEHOLD_SCENERY_CONTENT"))
        o.contentRoot = root;
    return o;
}

struct SceneryLevel {
    std::unique_ptr<engine::Harness> h;
    GameManager* gm = nullptr;

    explicit SceneryLevel(bool scenery) {
        prepareGameRun();
        registerSceneryTypes();
        h = std::make_unique<engine::Harness>(std::filesystem::path{}, options());
        skipTutorial(*h);
        loadMainScene(*h);
        gm = GameManager::Instance();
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

void runFrames(benchmark::State& state, SceneryLevel& level, int effectsPerSecond) {
    using Clock = std::chrono::steady_clock;
    engine::Engine& e = level.h->engine();
    double ms = 0;
    long long frames = 0;
    float owed = 0;
    int made = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        owed += effectsPerSecond * kFrameSeconds;
        for (; owed >= 1.0f; owed -= 1.0f, ++made) {
            const engine::Vec2 at{-4.0f + float(made % 9), -1.5f + float(made % 4)};
            SceneryEffects::hitSparks(at);
            if (made % 4 == 0)
                SceneryEffects::coins(at);
        }
        level.h->step(1);
        e.drawFrame();
        const auto t1 = Clock::now();
        const double s = std::chrono::duration<double>(t1 - t0).count();
        ms += s * 1000.0;
        ++frames;
        state.SetIterationTime(s);
    }
    state.counters["frame_ms"] = frames ? ms / double(frames) : 0.0;
    state.counters["roots"] = double(e.scene().roots().size());
}

void BM_LevelFrameScenery(benchmark::State& state) {
    SceneryLevel level(state.range(0) != 0);
    runFrames(state, level, int(state.range(1)));
}
BENCHMARK(BM_LevelFrameScenery)
    ->ArgNames({"scenery", "effects_per_s"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, kEffectsPerSecond})
    ->UseManualTime()
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

} // namespace
