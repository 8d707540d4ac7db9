// The stage's enemies as the hero meets them: patrols that turn at edges and fight when
// touched, runners that chase, throwers on their cooldown, the sight that finds the hero,
// and hits on enemies that are already dead.

#include "StageFixture.h"

#include "actors/PatrolState.h"
#include "actors/WalkWaypointState.h"
#include "stage/EnemySight.h"
#include "stage/MeleeState.h"
#include "stage/PatrolEnemy.h"
#include "stage/RangedEnemy.h"
#include "stage/RunEnemy.h"
#include "stage/RunState.h"
#include "stage/StaticRangedState.h"

#include <memory>
#include <vector>

using namespace stagetest;

namespace {

template <class S> bool inState(const Enemy& e) {
    return dynamic_cast<S*>(e.CurrentState()) != nullptr;
}

float x(const engine::Component& c) {
    return c.transform().position().x;
}

} // namespace

class EnemiesTest : public StageFixture {};

TEST_F(EnemiesTest, PatrolTurnsAtAnEdgeWithoutRestartingItsTimer) {
    auto* e = enemy<PatrolEnemy>("inimigo", {0, 1});
    ASSERT_TRUE(inState<PatrolState>(*e));
    EXPECT_FLOAT_EQ(static_cast<PatrolState*>(e->CurrentState())->patrolDuration, 2.0f);
    h.step(59); // a second walking right
    EXPECT_TRUE(e->facingRight);
    EXPECT_NEAR(x(*e), 1.0f, 0.05f);

    marker("Edge", {x(*e) + 0.3f, 1});
    h.step(2);
    ASSERT_TRUE(inState<PatrolState>(*e)) << "an edge is no fight";
    EXPECT_FALSE(e->facingRight);
    EXPECT_EQ(e->transform().localScale.x, -1.0f);
    auto* patrol = static_cast<PatrolState*>(e->CurrentState());
    EXPECT_GT(patrol->patrolTimer, 0.9f) << "the turn at the edge keeps the patrol's count";

    // so the timer turns it again about a second later, not two
    const bool turnedBack = stepUntil([&] { return e->facingRight; }, 70);
    EXPECT_TRUE(turnedBack);
    EXPECT_TRUE(inState<PatrolState>(*e));
}

TEST_F(EnemiesTest, AnyOtherContactStartsAFightThatEndsByTheEnemysTag) {
    struct Case {
        const char* enemyTag;
        const char* contactTag;
        const char* after; // the state one frame after the fight began, without a target
    };
    const Case cases[] = {
        {"inimigo", "escadas", "walk"},      // walks on, straight
        {"inimigo", "hammer", "walk"},       // the hero's swing
        {"inimigo_voador", "hammer", "run"}, // back to chasing
        {"guard", "hammer", "melee"},        // any other enemy waits in the fight
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.enemyTag) + " touched by " + c.contactTag);
        h.scene().clear();
        auto* e = enemy<PatrolEnemy>(c.enemyTag, {0, 1});
        marker(c.contactTag, {0, 1}, {0.4f, 0.4f});
        h.step(); // the contact arrives in this frame's physics step
        ASSERT_FALSE(inState<PatrolState>(*e));
        h.step();
        const std::string after = inState<WalkWaypointState>(*e) ? "walk"
                                  : inState<RunState>(*e)        ? "run"
                                  : inState<MeleeState>(*e)      ? "melee"
                                                                 : "other";
        EXPECT_EQ(after, c.after);
        EXPECT_TRUE(e->boxCollider->enabled());
    }
}

TEST_F(EnemiesTest, AWalkerAfterAFightWalksStraightOnPastEdgesAndTime) {
    auto* e = enemy<PatrolEnemy>("inimigo", {0, 1});
    marker("hammer", {0, 1}, {0.4f, 0.4f});
    h.step(2);
    ASSERT_TRUE(inState<WalkWaypointState>(*e));
    marker("Edge", {1.5f, 1});
    const float from = x(*e);
    h.step(180); // three seconds: past the edge and past a patrol's turn
    EXPECT_TRUE(e->facingRight);
    EXPECT_NEAR(x(*e) - from, 3.0f, 0.1f);
    EXPECT_TRUE(inState<WalkWaypointState>(*e));
}

TEST_F(EnemiesTest, RunEnemyStandsThenChasesUntilAContact) {
    // a runner whose tag neither walks nor chases after a fight, so the fight stays to see
    auto* e = enemy<RunEnemy>("guard", {0, 1});
    ASSERT_TRUE(inState<RunState>(*e));
    EXPECT_TRUE(takeTrigger(*e, "idle"));
    h.step(30);
    EXPECT_EQ(e->transform().position().xy(), (engine::Vec2{0, 1})) << "no target: it stands";

    // the target up and to the left: it turns and flies straight at it
    engine::GameObject* hero = dummy({-3, 5});
    e->Target = engine::Handle<engine::GameObject>(hero);
    h.step(60);
    EXPECT_FALSE(e->facingRight);
    const engine::Vec2 at = e->transform().position().xy();
    EXPECT_NEAR((at - engine::Vec2{0, 1}).length(), 1.0f, 0.05f);
    EXPECT_NEAR(at.x, -0.6f, 0.05f); // along the line to (-3, 5)
    EXPECT_NEAR(at.y, 1.8f, 0.05f);
    EXPECT_TRUE(inState<RunState>(*e));

    // a trigger on the way starts the fight
    marker("Edge", at + engine::Vec2{-0.3f, 0.4f}, {0.3f, 0.3f});
    const bool fights = stepUntil([&] { return !inState<RunState>(*e); }, 30);
    EXPECT_TRUE(fights);
    EXPECT_TRUE(inState<MeleeState>(*e));
    EXPECT_TRUE(e->facingRight) << "an edge turns it before the fight";
}

TEST_F(EnemiesTest, MeleeAttacksAtOnceThenEveryThreeSecondsWhileInReach) {
    auto* e = enemy<PatrolEnemy>("guard", {0, 1});
    e->atackRange = 1.0f;
    e->ChangeState(std::make_unique<MeleeState>());
    const float standsAt = x(*e);
    engine::GameObject* hero = dummy({-0.8f, 1});
    e->Target = engine::Handle<engine::GameObject>(hero);

    std::vector<int> attacks;
    std::vector<int> colliderOff;
    for (int f = 0; f < 400; ++f) {
        h.step();
        if (takeTrigger(*e, "attack"))
            attacks.push_back(f);
        if (!e->boxCollider->enabled())
            colliderOff.push_back(f);
    }
    ASSERT_EQ(attacks.size(), 3u);
    EXPECT_EQ(attacks[0], 0) << "the first attack comes in the first frame in reach";
    EXPECT_NEAR(attacks[1] - attacks[0], 180, 1);
    EXPECT_NEAR(attacks[2] - attacks[1], 180, 1);
    EXPECT_EQ(colliderOff, attacks) << "the box collider is off for the attack's frame only";
    EXPECT_FALSE(e->facingRight) << "it faces the target to strike";
    EXPECT_FLOAT_EQ(x(*e), standsAt) << "a fighter does not walk";

    // the target steps out of reach: a guard waits, with its collider on
    hero->transform.setPosition(engine::Vec2{-3, 1});
    h.step(200);
    EXPECT_FALSE(takeTrigger(*e, "attack"));
    EXPECT_TRUE(inState<MeleeState>(*e));
    EXPECT_TRUE(e->boxCollider->enabled());
}

TEST_F(EnemiesTest, RangedEnemyThrowsASecondAfterSeeingItsTargetAndCountsOnlyWithOne) {
    auto* e = enemy<RangedEnemy>("inimigo", {0, 1});
    ASSERT_TRUE(inState<StaticRangedState>(*e));
    EXPECT_TRUE(takeTrigger(*e, "idle"));
    engine::GameObject* hero = dummy({-4, 1});

    struct Phase {
        const char* what;
        bool target;
        int frames;
        std::vector<int> throws; // frames of the phase at which a throw starts (±2: the
                                 // seconds are counted in float frames)
    };
    const Phase phases[] = {
        {"no target: nothing counts", false, 120, {}},
        {"a target: first throw after a second, then every second", true, 150, {60, 121}},
        {"target gone: the count stands", false, 120, {}},
        {"target back: the half second left", true, 40, {31}},
    };
    for (const Phase& p : phases) {
        SCOPED_TRACE(p.what);
        if (p.target)
            e->Target = engine::Handle<engine::GameObject>(hero);
        else
            e->Target.reset();
        std::vector<int> throws;
        for (int f = 0; f < p.frames; ++f) {
            h.step();
            if (takeTrigger(*e, "attack"))
                throws.push_back(f);
        }
        ASSERT_EQ(throws.size(), p.throws.size());
        for (std::size_t i = 0; i < throws.size(); ++i)
            EXPECT_NEAR(throws[i], p.throws[i], 2);
    }
    EXPECT_TRUE(e->facingRight) << "a thrower never turns";
    EXPECT_EQ(e->transform().position().xy(), (engine::Vec2{0, 1})) << "nor moves";
    EXPECT_TRUE(inState<StaticRangedState>(*e));
}

TEST_F(EnemiesTest, HitsOnADeadEnemy) {
    struct Case {
        const char* what;
        bool runEnemy;            // a RunEnemy, else a PatrolEnemy (Enemy's own damage)
        int deathsAfterThreeHits; // "death" set by the hit that kills and the two after it
    };
    const Case cases[] = {
        {"run enemy: every hit sets death again", true, 3},
        {"patrol enemy: death once", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.scene().clear();
        Enemy* e = c.runEnemy ? static_cast<Enemy*>(enemy<RunEnemy>("inimigo", {0, 1}))
                              : enemy<PatrolEnemy>("inimigo", {0, 1});
        e->movementSpeed = 0.0f;
        e->health = 1.0f;
        e->damageSources = {"knife"};
        int deaths = 0;
        for (int hit = 0; hit < 3; ++hit) {
            engine::GameObject* knife = marker("knife", {0, 1}, {0.2f, 0.2f});
            h.step(2);
            EXPECT_FALSE(takeTrigger(*e, "damage")) << "a killing or later hit is no hurt";
            deaths += takeTrigger(*e, "death") ? 1 : 0;
            knife->destroy();
            h.step();
        }
        EXPECT_FLOAT_EQ(e->health, -2.0f);
        EXPECT_EQ(deaths, c.deathsAfterThreeHits);
    }
}

TEST_F(EnemiesTest, RunEnemyHurtButAliveTakesTheDamageAnimation) {
    auto* e = enemy<RunEnemy>("inimigo", {0, 1});
    e->health = 2.0f;
    e->damageSources = {"knife"};
    marker("knife", {0, 1}, {0.2f, 0.2f});
    h.step(2);
    EXPECT_FLOAT_EQ(e->health, 1.0f);
    EXPECT_TRUE(takeTrigger(*e, "damage"));
    EXPECT_FALSE(takeTrigger(*e, "death"));
}

TEST_F(EnemiesTest, SightFindsAndLosesOnlyTheHero) {
    struct Case {
        const char* tag;
        bool seen;
    };
    const Case cases[] = {{"Player", true}, {"hammer", false}, {"plataformas", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        h.scene().clear();
        auto* e = enemy<RangedEnemy>("inimigo", {0, 1});
        engine::GameObject* eyes = h.scene().createObject("Sight", &e->gameObject());
        auto* area = eyes->add<engine::BoxCollider2D>();
        area->size = {6, 2};
        area->isTrigger = true;
        area->layer = "StageEnemy";
        eyes->add<EnemySight>()->enemy = engine::Handle<Enemy>(e);

        engine::GameObject* other = dummy({10, 1}, c.tag);
        h.step(2);
        EXPECT_FALSE(e->Target.exists());
        other->transform.setPosition(engine::Vec2{2, 1}); // walks into sight
        h.step(2);
        EXPECT_EQ(e->Target.get() == other, c.seen);
        other->transform.setPosition(engine::Vec2{10, 1}); // and out again
        h.step(2);
        EXPECT_FALSE(e->Target.exists());
    }
}
