// Cost of one engine frame with many moving, drawn objects (headless software drawing, so
// the draw figure is an upper bound of what a GPU renderer costs).

#include "engine/core/Engine.h"
#include "engine/harness/Harness.h"
#include "engine/render/SpriteRenderer.h"

#include <benchmark/benchmark.h>

namespace {

/// Walks back and forth like a road enemy, reading the frame time.
class Walker : public engine::Component {
public:
    float speed = 1.0f;
    void Update() override {
        auto& t = transform();
        t.localPosition.x += speed * engine::Time::deltaTime();
        if (t.localPosition.x > 6 || t.localPosition.x < -6)
            speed = -speed;
    }
};

void populate(engine::Scene& scene, int count) {
    for (int i = 0; i < count; ++i) {
        engine::GameObject* o = scene.createObject("Walker");
        o->transform.localPosition = {float(i % 100) * 0.12f - 6.0f, float(i / 100) * 0.3f - 3.0f,
                                      0};
        o->add<Walker>()->speed = 0.5f + float(i % 7) * 0.1f;
        auto* s = o->add<engine::SpriteRenderer>();
        s->sprite = "art/enemies/enemy_00_goblin_front_left_0.svg";
        s->order = i % 5;
    }
}

void BM_FrameUpdateOnly(benchmark::State& state) {
    engine::Harness h;
    populate(h.scene(), int(state.range(0)));
    h.step(2);
    for (auto _ : state)
        h.engine().step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameUpdateOnly)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_FrameWithDraw(benchmark::State& state) {
    engine::Harness h;
    populate(h.scene(), int(state.range(0)));
    h.step(2);
    for (auto _ : state) {
        h.engine().step();
        h.engine().drawFrame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithDraw)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
