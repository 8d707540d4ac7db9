// Cost of one physics step in a crowded level: 2 000 road enemies (box triggers walked by
// their transforms), 100 tower range triggers and 1 000 shots in flight, with the game's
// layer table (enemy-enemy, shot-shot and tower-tower pairs filtered out) and with every
// layer touching every other.
//
//   spaced:    enemies on a grid of 0.8-unit spacing (40 x 32 units), towers and shots
//              among them: closer to a real level
//   pile-up:   every enemy on one road across the screen (12.8 x 0.6 units), towers beside
//              it reaching into it, shots flying anywhere over the screen (12.8 x 7.2)
//   worst:     the pile-up with every shot inside the pile, each overlapping ~90 enemies
//
// The floor, from the same run: bare_box2d_ms is a plain Box2D world holding the same
// shapes as sensors on kinematic bodies, with the same layer filter, moved the same way
// (SetTransform; the movers on dynamic bodies, since Box2D pairs no two bodies that are not
// dynamic) and stepped with a contact listener that does nothing, timed over kBareSteps
// steps; bare_contacts its touching contacts, vs_bare the engine's step over that floor.

#include "engine/harness/Harness.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <benchmark/benchmark.h>
#include <chrono>
#include <random>

namespace {

constexpr int kEnemies = 2000;
constexpr int kTowers = 100;
constexpr int kShots = 1000;
constexpr float kRoadLength = 12.8f;  ///< world units, one screen across
constexpr float kRoadWidth = 0.6f;    ///< world units
constexpr float kSpacing = 0.8f;      ///< world units between enemies when spaced
constexpr float kEnemySpeed = 1.0f;   ///< world units per second
constexpr float kShotSpeed = 6.0f;    ///< world units per second
constexpr float kStep = 1.0f / 60.0f; ///< seconds
/// Steps of the bare Box2D floor timed (a crowded sensor world is slow in Box2D).
constexpr int kBareSteps = 5;

struct Level {
    std::vector<engine::GameObject*> enemies;
    std::vector<engine::GameObject*> shots;
    std::vector<engine::GameObject*> towers;
    float width = 0.0f; ///< x range the movers wrap around in
};

enum Layout { kSpaced = 0, kPileUp = 1, kWorst = 2 };

Level populate(engine::Scene& scene, Layout layout) {
    const bool packed = layout != kSpaced;
    std::mt19937 rng(7);
    Level level;
    const int columns = packed ? 0 : 50;
    level.width = packed ? kRoadLength : columns * kSpacing;
    const float height = packed ? kRoadWidth : (kEnemies / columns) * kSpacing;
    std::uniform_real_distribution<float> x(-level.width / 2, level.width / 2);
    std::uniform_real_distribution<float> y(-height / 2, height / 2);
    for (int i = 0; i < kEnemies; ++i) {
        engine::GameObject* o = scene.createObject("Enemy");
        o->transform.setPosition(packed ? engine::Vec2{x(rng), y(rng)}
                                        : engine::Vec2{(i % columns) * kSpacing - level.width / 2,
                                                       (i / columns) * kSpacing - height / 2});
        auto* box = o->add<engine::BoxCollider2D>();
        box->size = {0.4f, 0.4f};
        box->isTrigger = true;
        box->layer = "Enemy";
        level.enemies.push_back(o);
    }
    for (int i = 0; i < kTowers; ++i) {
        engine::GameObject* o = scene.createObject("Tower");
        o->transform.setPosition(engine::Vec2{x(rng), y(rng) + (i % 2 ? 1.5f : -1.5f)});
        auto* range = o->add<engine::CircleCollider2D>();
        range->radius = 1.5f;
        range->isTrigger = true;
        range->layer = "Tower";
        level.towers.push_back(o);
    }
    std::uniform_real_distribution<float> fieldY(-3.6f, 3.6f);
    for (int i = 0; i < kShots; ++i) {
        engine::GameObject* o = scene.createObject("Shot");
        o->transform.setPosition(engine::Vec2{x(rng), layout == kPileUp ? fieldY(rng) : y(rng)});
        auto* ball = o->add<engine::CircleCollider2D>();
        ball->radius = 0.1f;
        ball->isTrigger = true;
        ball->layer = "Projectile";
        level.shots.push_back(o);
    }
    return level;
}

/// Every layer touching every layer: what the world costs without the table.
engine::CollisionLayers unfiltered(const engine::CollisionLayers& game) {
    engine::CollisionLayers all = game;
    for (int a = 0; a < all.count(); ++a)
        for (int b = 0; b < all.count(); ++b)
            all.setTouches(all.name(a), all.name(b), true);
    return all;
}

void move(std::vector<engine::GameObject*>& movers, float speed, float width) {
    for (engine::GameObject* o : movers) {
        engine::Vec3& p = o->transform.localPosition;
        p.x += speed * kStep;
        if (p.x > width / 2)
            p.x -= width;
    }
}

/// Box2D alone with the shapes of the level's colliders (see the top of the file); returns
/// the milliseconds of one step and sets `touching` to its touching contacts.
double bareBox2dStepMs(const engine::CollisionLayers& layers, Level& level, long long& touching) {
    struct Listener : b2ContactListener {
        void BeginContact(b2Contact*) override {}
        void EndContact(b2Contact*) override {}
    } listener;
    b2World world(b2Vec2(0.0f, 0.0f));
    world.SetContactListener(&listener);
    std::vector<std::pair<engine::GameObject*, b2Body*>> movers;
    auto addBody = [&](engine::GameObject* o, engine::Collider2D& c, const b2Shape& shape,
                       bool moves) {
        b2BodyDef def;
        // (Box2D makes no contact between two bodies that are not dynamic.)
        def.type = moves ? b2_dynamicBody : b2_staticBody;
        def.fixedRotation = true;
        const engine::Vec3 p = o->transform.position();
        def.position.Set(p.x, p.y);
        b2Body* body = world.CreateBody(&def);
        b2FixtureDef f;
        f.shape = &shape;
        f.isSensor = true;
        const int at = layers.index(c.layer);
        f.filter.categoryBits = uint16(engine::LayerMask{1} << at);
        f.filter.maskBits = uint16(layers.touchMask(at));
        body->CreateFixture(&f);
        return body;
    };
    std::vector<engine::GameObject*> all = level.enemies;
    all.insert(all.end(), level.shots.begin(), level.shots.end());
    all.insert(all.end(), level.towers.begin(), level.towers.end());
    const std::size_t moving = level.enemies.size() + level.shots.size();
    for (std::size_t i = 0; i < all.size(); ++i) {
        engine::GameObject* o = all[i];
        b2Body* body = nullptr;
        if (auto* box = o->get<engine::BoxCollider2D>()) {
            b2PolygonShape shape;
            shape.SetAsBox(box->size.x / 2, box->size.y / 2);
            body = addBody(o, *box, shape, i < moving);
        } else if (auto* circle = o->get<engine::CircleCollider2D>()) {
            b2CircleShape shape;
            shape.m_radius = circle->radius;
            body = addBody(o, *circle, shape, i < moving);
        }
        if (body && i < moving)
            movers.emplace_back(o, body);
    }
    world.Step(kStep, 8, 3); // the first contacts
    double ms = 0.0;
    for (int i = 0; i < kBareSteps; ++i) {
        move(level.enemies, kEnemySpeed, level.width);
        move(level.shots, kShotSpeed, level.width);
        const auto t0 = std::chrono::steady_clock::now();
        for (auto& [o, body] : movers) {
            const engine::Vec3 p = o->transform.localPosition;
            body->SetTransform(b2Vec2(p.x, p.y), 0.0f);
        }
        world.Step(kStep, 8, 3);
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                  .count();
    }
    touching = 0;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext())
        touching += c->IsTouching() ? 1 : 0;
    return ms / kBareSteps;
}

/// Args: layout (Layout); filtered (1) or not (0).
void BM_PhysicsStep(benchmark::State& state) {
    const auto layout = static_cast<Layout>(state.range(0));
    const bool filtered = state.range(1) != 0;
    engine::Harness h;
    engine::PhysicsWorld& physics = h.engine().physics();
    if (!filtered)
        physics.setLayers(unfiltered(physics.layers()));
    Level level = populate(h.scene(), layout);
    physics.step(kStep); // builds every body and the first contacts
    physics.step(kStep);
    double engineMs = 0.0;
    for (auto _ : state) {
        move(level.enemies, kEnemySpeed, level.width);
        move(level.shots, kShotSpeed, level.width);
        const auto t0 = std::chrono::steady_clock::now();
        physics.step(kStep);
        engineMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count();
    }
    state.counters["contacts"] = physics.contactCount();
    long long bareContacts = 0;
    const double bare = bareBox2dStepMs(physics.layers(), level, bareContacts);
    state.counters["bare_contacts"] = double(bareContacts);
    const double mine = state.iterations() > 0 ? engineMs / double(state.iterations()) : 0.0;
    state.counters["step_ms"] = mine;
    state.counters["bare_box2d_ms"] = bare;
    state.counters["vs_bare"] = bare > 0.0 ? mine / bare : 0.0;
    const char* names[] = {"spaced", "pile-up", "worst"};
    state.SetLabel(std::string(names[layout]) + (filtered ? ", filtered" : ", unfiltered"));
}
BENCHMARK(BM_PhysicsStep)
    ->ArgsProduct({{kSpaced, kPileUp, kWorst}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace
