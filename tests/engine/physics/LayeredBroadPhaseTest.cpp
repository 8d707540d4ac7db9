// The layered broad phase against Box2D's own: the same random sequences of creating,
// moving, touching, re-layering and destroying proxies run on both must give the same
// proxy ids, the same fat boxes, the same tree shape and, searched after every step, the
// pairs of meeting layers in exactly Box2D's order (duplicates included), since the order
// of contacts decides which enemy a tower aims at.

#include "engine/physics/LayeredBroadPhase.h"

#include <box2d/b2_broad_phase.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

using PairList = std::vector<std::pair<int, int>>;

/// Five layers: 0 meets 1 and 2, 1 meets 3, 3 meets itself, 2 meets only 0, 4 nothing.
constexpr int kLayers = 5;
constexpr std::uint16_t kTouches[kLayers] = {0b0110, 0b1001, 0b0001, 0b1010, 0};

BroadPhaseLayers layersOf(int layer) {
    return {std::uint16_t(1u << layer), kTouches[layer]};
}

bool meet(BroadPhaseLayers a, BroadPhaseLayers b) {
    return (a.mask & b.category) != 0 && (b.mask & a.category) != 0;
}

void* token(int t) {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(t));
}
int fromToken(void* p) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(p));
}

/// b2BroadPhase's pairs, as its user data.
struct Recorder {
    PairList pairs;
    void AddPair(void* a, void* b) { pairs.emplace_back(fromToken(a), fromToken(b)); }
};

/// How the proxies of a run move.
enum class Motion {
    Walk,  ///< small steps every step (a crowd on a road)
    Jump,  ///< now and then far away, no prediction (placed)
    Churn, ///< many created and destroyed per step
};

struct SequenceCase {
    const char* name;
    unsigned seed;
    int proxies; ///< alive at the start
    int steps;
    Motion motion;
    float world; ///< side of the square they live in, world units
};

struct Live {
    int proxy = 0;
    int token = 0;
    b2AABB box{};
    BroadPhaseLayers layers;
};

/// Runs `c` on both broad phases and compares them after every operation and step.
void runSequence(const SequenceCase& c) {
    SCOPED_TRACE(c.name);
    std::mt19937 rng(c.seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto uniform = [&](float lo, float hi) { return lo + (hi - lo) * unit(rng); };
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };

    b2BroadPhase theirs;
    LayeredBroadPhase ours;
    std::vector<Live> live;
    std::vector<BroadPhaseLayers> layersByToken;
    int nextToken = 0;

    auto randomBox = [&] {
        const b2Vec2 p(uniform(0.0f, c.world), uniform(0.0f, c.world));
        // Mostly small boxes, some as wide as a tower's range.
        const float h = unit(rng) < 0.1f ? uniform(0.5f, 3.0f) : uniform(0.05f, 0.4f);
        b2AABB box;
        box.lowerBound = p - b2Vec2(h, h * uniform(0.5f, 1.5f));
        box.upperBound = p + b2Vec2(h, h);
        return box;
    };
    auto create = [&] {
        Live l;
        l.box = randomBox();
        l.layers = layersOf(pick(kLayers));
        l.token = nextToken++;
        layersByToken.push_back(l.layers);
        l.proxy = ours.createProxy(l.box, l.layers, l.token);
        ASSERT_EQ(theirs.CreateProxy(l.box, token(l.token)), l.proxy);
        live.push_back(l);
    };
    auto destroy = [&](std::size_t i) {
        theirs.DestroyProxy(live[i].proxy);
        ours.destroyProxy(live[i].proxy);
        live[i] = live.back();
        live.pop_back();
    };
    auto move = [&](Live& l, b2Vec2 d) {
        l.box.lowerBound += d;
        l.box.upperBound += d;
        theirs.MoveProxy(l.proxy, l.box, d);
        ours.moveProxy(l.proxy, l.box, d);
    };
    auto sameShape = [&] {
        for (const Live& l : live) {
            const b2AABB& a = theirs.GetFatAABB(l.proxy);
            const b2AABB& b = ours.fatAABB(l.proxy);
            ASSERT_TRUE(a.lowerBound == b.lowerBound && a.upperBound == b.upperBound)
                << "fat box of proxy " << l.proxy;
            ASSERT_EQ(ours.userData(l.proxy), l.token);
        }
        ASSERT_EQ(ours.proxyCount(), theirs.GetProxyCount());
        ASSERT_EQ(ours.height(), theirs.GetTreeHeight());
        ASSERT_EQ(ours.maxBalance(), theirs.GetTreeBalance());
        ASSERT_EQ(ours.areaRatio(), theirs.GetTreeQuality());
    };

    for (int i = 0; i < c.proxies; ++i)
        create();
    long long pairsSeen = 0;
    for (int step = 0; step < c.steps; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        for (Live& l : live) {
            switch (c.motion) {
            case Motion::Walk:
                if (unit(rng) < 0.8f)
                    move(l, {uniform(-0.05f, 0.05f), uniform(-0.02f, 0.03f)});
                break;
            case Motion::Jump:
                if (unit(rng) < 0.05f) {
                    const b2AABB to = randomBox();
                    const b2Vec2 d = to.lowerBound - l.box.lowerBound;
                    l.box.lowerBound += d;
                    l.box.upperBound += d;
                    theirs.MoveProxy(l.proxy, l.box, b2Vec2_zero);
                    ours.moveProxy(l.proxy, l.box, b2Vec2_zero);
                } else if (unit(rng) < 0.3f) {
                    move(l, {uniform(-0.2f, 0.2f), uniform(-0.2f, 0.2f)});
                }
                break;
            case Motion::Churn:
                if (unit(rng) < 0.5f)
                    move(l, {uniform(-0.1f, 0.1f), uniform(-0.1f, 0.1f)});
                break;
            }
        }
        // Touches (sometimes twice) and new layers.
        for (int k = 0; k < 3 && !live.empty(); ++k) {
            Live& l = live[std::size_t(pick(int(live.size())))];
            if (unit(rng) < 0.5f) {
                l.layers = layersOf(pick(kLayers));
                layersByToken[std::size_t(l.token)] = l.layers;
                ours.setLayers(l.proxy, l.layers);
            }
            theirs.TouchProxy(l.proxy);
            ours.touchProxy(l.proxy);
        }
        // Destroyed and created, some of them after moving this step.
        const int churn = c.motion == Motion::Churn ? std::max(2, int(live.size()) / 5) : 2;
        for (int k = 0; k < churn && !live.empty(); ++k)
            destroy(std::size_t(pick(int(live.size()))));
        for (int k = 0; k < churn; ++k)
            create();
        ASSERT_NO_FATAL_FAILURE(sameShape());

        Recorder box2d;
        theirs.UpdatePairs(&box2d);
        PairList expected;
        for (const auto& p : box2d.pairs)
            if (meet(layersByToken[std::size_t(p.first)], layersByToken[std::size_t(p.second)]))
                expected.push_back(p);
        PairList found;
        ours.updatePairs([&](int a, int b) { found.emplace_back(a, b); });
        ASSERT_EQ(found, expected);
        pairsSeen += static_cast<long long>(found.size());
    }
    // The run met pairs at all (a run with none would show nothing).
    EXPECT_GT(pairsSeen, 0);
}

} // namespace

TEST(LayeredBroadPhase, FindsBox2DsPairsInBox2DsOrder) {
    for (const SequenceCase& c : {
             SequenceCase{"a few, walking", 1, 12, 40, Motion::Walk, 4.0f},
             SequenceCase{"a crowd walking", 2, 400, 30, Motion::Walk, 12.0f},
             SequenceCase{"a dense crowd walking", 3, 600, 20, Motion::Walk, 5.0f},
             SequenceCase{"placed and jumping", 4, 300, 40, Motion::Jump, 10.0f},
             SequenceCase{"created and destroyed", 5, 250, 40, Motion::Churn, 8.0f},
             SequenceCase{"from nothing", 6, 0, 60, Motion::Churn, 3.0f},
             SequenceCase{"growing the pool", 7, 1500, 6, Motion::Walk, 20.0f},
         })
        runSequence(c);
}

TEST(LayeredBroadPhase, NewLayersTakeEffectAtTheNextSearch) {
    LayeredBroadPhase bp;
    b2AABB box;
    box.lowerBound = {0.0f, 0.0f};
    box.upperBound = {1.0f, 1.0f};
    const int a = bp.createProxy(box, layersOf(0), 10);
    const int b = bp.createProxy(box, layersOf(3), 11); // 0 and 3 do not meet
    PairList found;
    auto record = [&](int x, int y) { found.emplace_back(x, y); };
    bp.updatePairs(record);
    EXPECT_TRUE(found.empty());

    bp.setLayers(b, layersOf(1)); // 0 meets 1
    bp.touchProxy(b);
    bp.updatePairs(record);
    EXPECT_EQ(found, (PairList{{10, 11}}));

    found.clear();
    bp.setLayers(a, layersOf(3)); // 3 meets 1
    bp.setLayers(b, layersOf(2)); // but 2 meets only 0
    bp.touchProxy(a);
    bp.updatePairs(record);
    EXPECT_TRUE(found.empty());
}
