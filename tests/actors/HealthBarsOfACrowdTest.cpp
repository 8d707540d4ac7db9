// Health bars read per enemy: the green fill stands inside its bar's dark frame, so every bar
// keeps a rim of its own, and goblins leaving the spawn point one after the other (as the
// wave spawner sends them, half a second apart) show bars with a gap between them instead of
// one long green line.

#include "RoadFixture.h"

#include "engine/render/SpriteRenderer.h"

namespace {
constexpr int kEnemyTemplates = 15;
/// Seconds between two spawns of a wave (the spawner's pause for an ordinary enemy).
constexpr float kSpawnPause = 0.5f;
constexpr int kGoblin = 0;
/// The least rim of dark frame around the fill, world units (2 px on the screen).
constexpr float kRim = 0.02f;

struct Box {
    engine::Vec2 min;
    engine::Vec2 max;
};

/// The bar object of an enemy (its child with a "Bar"), or nullptr.
engine::GameObject* barOf(EnemyDefense& e) {
    for (const auto& c : e.gameObject().children())
        if (c->find("Bar"))
            return c.get();
    return nullptr;
}

/// The world rectangles of an enemy's bar frame and of its fill ("Bar").
bool barBoxes(EnemyDefense& e, Box& frame, Box& fill) {
    engine::GameObject* bar = barOf(e);
    if (!bar)
        return false;
    auto* frameSprite = bar->get<engine::SpriteRenderer>();
    auto* fillSprite = bar->find("Bar")->get<engine::SpriteRenderer>();
    return frameSprite && fillSprite && frameSprite->worldBounds(frame.min, frame.max) &&
           fillSprite->worldBounds(fill.min, fill.max);
}
} // namespace

class HealthBarOfEveryEnemy : public RoadFixture, public ::testing::WithParamInterface<int> {};

TEST_P(HealthBarOfEveryEnemy, KeepsItsFillInsideTheDarkFrameAboveTheEnemy) {
    loadLevel(1); // a level with a boss road
    EnemyDefense* e = spawn(GetParam(), 0, 10.0f);
    walk(2);
    Box frame, fill;
    ASSERT_TRUE(barBoxes(*e, frame, fill));
    EXPECT_GE(fill.min.x - frame.min.x, kRim) << "the frame's rim shows left of the fill";
    EXPECT_GE(frame.max.x - fill.max.x, kRim) << "and right of it";
    EXPECT_GE(fill.min.y - frame.min.y, kRim) << "below it";
    EXPECT_GE(frame.max.y - fill.max.y, kRim) << "and above it";
    EXPECT_GT(frame.min.y, e->transform().position().y) << "the bar floats above the feet";
    // Frame and fill in one place of the drawing order, so each bar is drawn whole (frame,
    // then its fill) before the next enemy's: with the fills above every frame the fills of
    // a crowd would run together over the frames.
    auto* frameSprite = barOf(*e)->get<engine::SpriteRenderer>();
    auto* fillSprite = barOf(*e)->find("Bar")->get<engine::SpriteRenderer>();
    EXPECT_EQ(fillSprite->sortingLayer, frameSprite->sortingLayer);
    EXPECT_EQ(fillSprite->order, frameSprite->order);
}

INSTANTIATE_TEST_SUITE_P(EveryEnemyId, HealthBarOfEveryEnemy, ::testing::Range(0, kEnemyTemplates));

using HealthBarsOfACrowd = RoadFixture;

TEST_F(HealthBarsOfACrowd, GoblinsLeavingTheSpawnOneAfterTheOtherShowBarsApart) {
    loadLevel(0);
    std::vector<EnemyDefense*> crowd;
    const int pauseFrames = int(kSpawnPause * 60.0f + 0.5f);
    for (int i = 0; i < 4; ++i) {
        crowd.push_back(spawn(kGoblin, 0, 10.0f));
        walk(pauseFrames);
    }
    int pairs = 0;
    for (std::size_t i = 1; i < crowd.size(); ++i) {
        Box a, b, fillA, fillB;
        ASSERT_TRUE(barBoxes(*crowd[i - 1], a, fillA));
        ASSERT_TRUE(barBoxes(*crowd[i], b, fillB));
        if (std::abs(a.min.y - b.min.y) > 0.05f)
            continue; // not side by side (the road turned between them)
        ++pairs;
        const bool apart = a.max.x < b.min.x || b.max.x < a.min.x;
        EXPECT_TRUE(apart) << "bars of goblins " << i - 1 << " and " << i << " overlap: ["
                           << a.min.x << ", " << a.max.x << "] and [" << b.min.x << ", " << b.max.x
                           << "]";
    }
    EXPECT_GT(pairs, 0) << "the goblins walk side by side out of the spawn";
}
