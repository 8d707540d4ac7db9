// Cost of drawing sprites the ways the game draws them, headless on the software renderer
// (the slowest case: there scaling, mirroring, tinting and turning each cost per pixel):
//   empty     - a frame with no sprite: clearing and filling the screen with the camera's
//               background colour
//   native    - each sprite at its picture's own size (1:1 copies)
//   scaled    - each sprite at 0.75 of its size, as the enemies' health bars are drawn
//   flipped   - mirrored in x, as enemies walking left are drawn
//   tinted    - with a colour, as a damage flash
//   rotated   - turned by an angle that changes every frame, as flying shots are drawn
//   offscreen - every sprite wholly outside the view
// Each frame draws state.range(0) sprites of one enemy picture spread over the screen. One
// frame is drawn before timing, so the renderer's copies for the look exist (for the turned
// case only those of the first angle: the others are made within the frames' budget).

#include "engine/core/Engine.h"
#include "engine/harness/Harness.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr const char* kPicture = "art/enemies/enemy_00_goblin_front_left_0.svg";

enum class Kind { Native, Scaled, Flipped, Tinted, Rotated, Offscreen };

void drawSprites(benchmark::State& state, Kind kind) {
    engine::Harness h;
    std::vector<engine::SpriteRenderer*> sprites;
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::GameObject* o = h.scene().createObject("Sprite");
        o->transform.localPosition = {float(i % 100) * 0.12f - 6.0f, float(i / 100) * 0.3f - 3.0f,
                                      0};
        if (kind == Kind::Offscreen)
            o->transform.localPosition.x += 20.0f;
        if (kind == Kind::Scaled)
            o->transform.localScale = {0.75f, 0.75f, 1.0f};
        auto* s = o->add<engine::SpriteRenderer>();
        s->sprite = kPicture;
        s->flipX = kind == Kind::Flipped;
        if (kind == Kind::Tinted)
            s->color = engine::Color{255, 120, 120, 255};
        sprites.push_back(s);
    }
    h.step(2);
    engine::Renderer& r = h.engine().renderer();
    r.drawFrame(); // pictures made at their drawn sizes before timing
    float angle = 0;
    for (auto _ : state) {
        if (kind == Kind::Rotated) {
            angle += 7.0f;
            for (engine::SpriteRenderer* s : sprites)
                s->transform().localRotation = angle;
        }
        r.drawFrame();
    }
    state.counters["drawn"] = double(r.drawCalls());
    state.counters["culled"] = double(r.culledCalls());
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_DrawEmptyFrame(benchmark::State& state) {
    engine::Harness h;
    h.step(2);
    for (auto _ : state)
        h.engine().renderer().drawFrame();
}
BENCHMARK(BM_DrawEmptyFrame)->Unit(benchmark::kMillisecond);

void BM_DrawNative(benchmark::State& s) {
    drawSprites(s, Kind::Native);
}
void BM_DrawScaled(benchmark::State& s) {
    drawSprites(s, Kind::Scaled);
}
void BM_DrawFlipped(benchmark::State& s) {
    drawSprites(s, Kind::Flipped);
}
void BM_DrawTinted(benchmark::State& s) {
    drawSprites(s, Kind::Tinted);
}
void BM_DrawRotated(benchmark::State& s) {
    drawSprites(s, Kind::Rotated);
}
void BM_DrawOffscreen(benchmark::State& s) {
    drawSprites(s, Kind::Offscreen);
}
BENCHMARK(BM_DrawNative)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawScaled)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawFlipped)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawTinted)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawRotated)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawOffscreen)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
