// Whether fase1 is fair, played as a player plays it: a scripted run from the intro's Play
// button through every enemy of the level to the boss's death (tests/stage/data/fase1_boss.txt),
// with lives left when the closing scene loads; the boss walks its pattern between the
// arena's four markers while it fights; and a hero that stands still before a melee enemy
// loses its lives at the rhythm of the enemy's swings, not all at once.

#include "ScriptRunner.h"

#include "actors/Enemy.h"
#include "engine/settings/Settings.h"
#include "stage/BossRunState.h"
#include "stage/BossShootState.h"
#include "stage/BossTrapState.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <vector>

using namespace stagetest;

namespace {

/// Seconds between two swings of a melee enemy that keeps its target in reach.
constexpr float kMeleeRhythm = 3.0f;
/// How far a hit may land from the rhythm, seconds (the swing's animation decides the frame).
constexpr float kRhythmTolerance = 0.3f;
/// Frames the standing-still run may take, at 60 per second.
constexpr int kStandingFrames = 60 * 12;
/// How close to a marker the boss must come to have reached it, world units.
constexpr float kMarkerReach = 0.8f;
/// The boss's hurt box reaches this far above its feet, and an arena marker this far above
/// and below its middle, world units.
constexpr float kBossHeight = 2.1f;
constexpr float kMarkerHalfHeight = 0.6f;
/// How far the boss may push a hero standing in its way, world units.
constexpr float kShoveTolerance = 0.3f;

/// What the boss did while the run went on: how far it went each way and which states it ran.
struct BossWalk {
    float left = 1e9f, right = -1e9f, lowest = 1e9f, highest = -1e9f; ///< world units
    bool ran = false, rose = false, trapped = false; ///< each state seen at least once
    int frames = 0;                                  ///< frames the boss was in the scene
};

} // namespace

class StageFairnessTest : public StageFixture {
protected:
    ScriptRunner runner{h.engine()};
    BossWalk walk;

    void watchTheBoss() {
        runner.onFrame = [this] {
            Boss1Enemy* b = runner.boss();
            if (!b)
                return;
            const engine::Vec2 at = b->transform().position().xy();
            walk.left = std::min(walk.left, at.x);
            walk.right = std::max(walk.right, at.x);
            walk.lowest = std::min(walk.lowest, at.y);
            walk.highest = std::max(walk.highest, at.y);
            walk.ran |= dynamic_cast<BossRunState*>(b->CurrentState()) != nullptr;
            walk.rose |= dynamic_cast<BossShootState*>(b->CurrentState()) != nullptr;
            walk.trapped |= dynamic_cast<BossTrapState*>(b->CurrentState()) != nullptr;
            ++walk.frames;
        };
    }
    /// The x of the arena marker tagged `tag` (and its height in `y`).
    engine::Vec2 markerAt(const std::string& tag) {
        engine::GameObject* o = h.scene().find("BossArena/" + tag);
        EXPECT_NE(o, nullptr) << "no arena marker " << tag;
        return o ? o->transform.position().xy() : engine::Vec2{};
    }
};

TEST_F(StageFairnessTest, FromTheIntroToTheBossDeathWithLivesLeft) {
    watchTheBoss();
    runner.startAtTheIntro();
    runner.frame();
    ASSERT_TRUE(runner.play("fase1_boss.txt"));
    EXPECT_EQ(h.scene().name(), "end");
    EXPECT_EQ(runner.scenesSeen, (std::vector<std::string>{"intro", "fase1", "end"}));
    EXPECT_GT(runner.healthWhenLeft, 0.0f) << "the boss fell with the hero's lives left";
    EXPECT_EQ(h.engine().settings().getInt("stageFinished", 0), 1);
}

TEST_F(StageFairnessTest, TheBossWalksItsPatternBetweenTheArenaMarkers) {
    h.scene().load("fase1");
    h.step(2);
    const engine::Vec2 left = markerAt("leftColider"), right = markerAt("rightColider"),
                       middle = markerAt("centerColider"), top = markerAt("centerTopColider");
    Boss1Enemy* b = h.scene().findObjectOfType<Boss1Enemy>();
    ASSERT_NE(b, nullptr);
    const engine::Vec2 start = b->transform().position().xy();
    EXPECT_GT(start.x, left.x);
    EXPECT_LT(start.x, right.x) << "the boss starts inside its arena";

    // The hero stands in the arena's far corner under no marker, with lives to spare, and
    // watches two rounds of the pattern.
    Player* p = Player::Instance();
    ASSERT_NE(p, nullptr);
    p->health = 100;
    watchTheBoss();
    p->transform().setPosition(engine::Vec2{middle.x - 3.5f, 2.05f});
    p->get<engine::Rigidbody2D>()->velocity = {};
    for (int n = 0; n < 60 * 40 && !(walk.ran && walk.rose && walk.trapped &&
                                     walk.right >= right.x - kMarkerReach);
         ++n) {
        runner.frame();
        if (std::getenv("GATEHOLD_TRACE_BOSS") && n % 30 == 0)
            std::cout << runner.state() << " target " << b->Target.exists() << "\n";
    }
    EXPECT_TRUE(walk.ran && walk.rose && walk.trapped) << "every state of the pattern ran";
    EXPECT_LE(walk.left, left.x + kMarkerReach) << "reaches the left end";
    EXPECT_GE(walk.right, right.x - kMarkerReach) << "reaches the right end";
    EXPECT_GE(walk.highest + kBossHeight, top.y - kMarkerHalfHeight - 0.1f)
        << "rises until its head meets the upper marker";
    EXPECT_GE(walk.lowest, start.y - 0.05f) << "never sinks below the floor";
    EXPECT_GT(walk.lowest, 1.5f) << "stands on the arena's floor, not fallen through";
    // The boss walked through the hero instead of shoving it to the arena's edge, and hurt
    // it on the way; its sight, sweeping the arena, left the approach's hearts alone.
    EXPECT_NEAR(p->transform().position().x, middle.x - 3.5f, kShoveTolerance);
    EXPECT_LT(p->health, 100.0f) << "touching the boss hurts";
    for (const char* heart : {"Heart_4", "Heart_5"})
        EXPECT_NE(h.scene().find(heart), nullptr) << heart << " was taken by the boss's sight";
}

TEST_F(StageFairnessTest, StandingStillBeforeAPatrolCostsOneLifeEachSwing) {
    h.scene().load("fase1");
    h.step(2);
    Player* p = Player::Instance();
    ASSERT_NE(p, nullptr);
    engine::GameObject* patrol = h.scene().find("Enemies/PatrolEnemy_0");
    ASSERT_NE(patrol, nullptr);
    // Put down on the meadow a step ahead of the patrol, which walks towards the hero.
    const float x = patrol->transform.position().x + 1.6f;
    p->transform().setPosition(engine::Vec2{x, 1.05f});
    p->get<engine::Rigidbody2D>()->velocity = {};
    ASSERT_EQ(p->health, 3.0f);

    std::vector<float> hits; // seconds since the hero was put down
    float health = p->health;
    for (int n = 1; n <= kStandingFrames && hits.size() < 2; ++n) {
        h.step();
        if (p->health < health) {
            EXPECT_EQ(p->health, health - 1.0f) << "one life a hit";
            hits.push_back(float(n) / 60.0f);
            health = p->health;
        }
        EXPECT_GT(p->transform().position().y, 0.5f) << "not shoved into a pit";
    }
    ASSERT_EQ(hits.size(), 2u) << "3 -> 2 -> 1 within " << kStandingFrames / 60 << " s";
    EXPECT_LT(hits[0], 2.0f) << "the first swing comes as soon as the patrol reaches the hero";
    EXPECT_NEAR(hits[1] - hits[0], kMeleeRhythm, kRhythmTolerance);
    EXPECT_EQ(p->health, 1.0f);
    EXPECT_LT(p->immortalTime, kMeleeRhythm) << "invulnerability is shorter than the rhythm";
    // and the third swing, the same rhythm later, takes the last life
    float third = 0.0f;
    for (int n = 1; n <= 60 * 4 && p->health > 0.0f; ++n) {
        h.step();
        third = float(n) / 60.0f;
    }
    EXPECT_EQ(p->health, 0.0f);
    EXPECT_NEAR(third, kMeleeRhythm, kRhythmTolerance);
}
