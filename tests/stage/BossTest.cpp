// The stage's boss in a small arena: its run that turns only at the left end, the rise with
// its fan of seven shots, the trap walk, its traps, hits after its death and the end of the
// stage.

#include "StageFixture.h"

#include "engine/core/Engine.h"
#include "engine/settings/Settings.h"
#include "stage/Boss1Enemy.h"
#include "stage/BossRunState.h"
#include "stage/BossShootState.h"
#include "stage/BossTrap.h"
#include "stage/BossTrapState.h"
#include "stage/Bullet.h"
#include "stage/Heart.h"

#include <memory>
#include <vector>

using namespace stagetest;

namespace {

constexpr const char* kShotTemplate = "templates/stage/Bullet";
/// Any template stands in for the content's trap: only where it is put and how long it
/// lasts are the boss's.
constexpr const char* kTrapTemplate = "templates/stage/Heart";

template <class S> S* stateOf(const Enemy& e) {
    return dynamic_cast<S*>(e.CurrentState());
}

} // namespace

class BossTest : public StageFixture {
protected:
    /// The boss at `at`, facing left (as it starts in the arena), shooting bullets from a
    /// point just below it.
    Boss1Enemy* boss(engine::Vec2 at, float speed = 2.0f) {
        auto* b = enemy<Boss1Enemy>("boss", at, "Boss");
        engine::GameObject* knife = h.scene().createObject("KnifePos", &b->gameObject());
        knife->transform.localPosition = engine::Vec3{0, -0.4f, 0};
        b->knifePos = engine::Handle<engine::GameObject>(knife);
        b->thrownObject = engine::TemplateRef(kShotTemplate);
        b->trap = engine::TemplateRef(kTrapTemplate);
        b->movementSpeed = speed;
        b->ChangeDirection();
        return b;
    }
    void aimAt(Enemy& e, engine::GameObject* target) {
        e.Target = engine::Handle<engine::GameObject>(target);
    }
    float y(const Enemy& e) const { return e.transform().position().y; }
};

TEST_F(BossTest, RunStateTurnsOnlyAtTheLeftEnd) {
    struct Case {
        const char* marker;
        bool facingRight; // before the contact
        bool turned;
        bool hitLeft;
    };
    const Case cases[] = {
        {"rightColider", true, false, false},
        {"centerColider", true, false, false}, // the left end not reached yet
        {"centerTopColider", true, false, false},
        {"leftColider", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker);
        h.scene().clear();
        Boss1Enemy* b = boss({0, 0});
        if (c.facingRight)
            b->ChangeDirection();
        aimAt(*b, dummy({0, -20}));
        h.step(5);
        marker(c.marker, b->transform().position().xy(), {0.3f, 0.3f});
        h.step(2);
        BossRunState* run = stateOf<BossRunState>(*b);
        ASSERT_NE(run, nullptr) << "still running";
        EXPECT_EQ(b->facingRight, c.facingRight != c.turned);
        EXPECT_EQ(run->hitLeft, c.hitLeft);
    }
}

TEST_F(BossTest, WithoutATargetItStandsInTheRunState) {
    Boss1Enemy* b = boss({0, 0});
    ASSERT_NE(stateOf<BossRunState>(*b), nullptr);
    const engine::Vec2 at = b->transform().position().xy();
    h.step(60);
    EXPECT_EQ(b->transform().position().xy(), at);
}

TEST_F(BossTest, OneRoundOfThePattern) {
    marker("leftColider", {-3, 0});
    marker("centerColider", {0, 0});
    marker("rightColider", {3, 0});
    marker("centerTopColider", {0, 3});
    engine::GameObject* hero = dummy({2, -3});
    Boss1Enemy* b = boss({1.5f, 0});
    aimAt(*b, hero);

    // run: past the middle to the left end, and back to the middle, where it rises
    ASSERT_TRUE(stepUntil([&] { return stateOf<BossShootState>(*b) != nullptr; }, 240));
    EXPECT_TRUE(b->facingRight);
    EXPECT_LT(b->transform().position().x, 0.0f) << "came back from the left";

    // rise: the fan is fired once, in order, when it meets the upper marker
    ASSERT_TRUE(stepUntil([&] { return stateOf<BossShootState>(*b)->haveShooted; }, 120));
    const std::vector<Bullet*> shots = h.scene().findObjectsOfType<Bullet>();
    ASSERT_EQ(shots.size(), 7u);
    for (std::size_t i = 0; i < shots.size(); ++i)
        EXPECT_FLOAT_EQ(shots[i]->transform().rotation(), BossShootState::kFanAngles[i]);
    EXPECT_TRUE(takeTrigger(*b, "attack"));

    // it hangs a second, then sinks
    const float top = y(*b);
    int hung = 0;
    while (hung < 90 && y(*b) >= top - 1e-4f) {
        h.step();
        ++hung;
    }
    EXPECT_NEAR(hung, 61, 2);
    EXPECT_EQ(h.scene().findObjectsOfType<Bullet>().size(), 7u) << "no second fan";

    // back at the middle: the trap walk, with a trap above the hero
    ASSERT_TRUE(stepUntil([&] { return stateOf<BossTrapState>(*b) != nullptr; }, 120));
    h.step();
    ASSERT_TRUE(b->instance.exists());
    EXPECT_NEAR(b->instance->transform.position().x, 2.0f, 1e-4);
    EXPECT_NEAR(b->instance->transform.position().y, -2.0f, 1e-4);
    EXPECT_FLOAT_EQ(b->instance->transform.rotation(), 270.0f);

    // to the right end, where it turns and runs again
    ASSERT_TRUE(stepUntil([&] { return stateOf<BossRunState>(*b) != nullptr; }, 240));
    EXPECT_FALSE(b->facingRight);
    EXPECT_FALSE(stateOf<BossRunState>(*b)->hitLeft);
    EXPECT_GT(b->transform().position().x, 2.0f);
}

TEST_F(BossTest, TrapStateWithoutATargetWalksOnAndMakesNoTrap) {
    marker("rightColider", {2, 0});
    Boss1Enemy* b = boss({0, 0});
    b->ChangeDirection(); // facing right, towards the right end
    b->ChangeState(std::make_unique<BossTrapState>());
    ASSERT_TRUE(stepUntil([&] { return stateOf<BossRunState>(*b) != nullptr; }, 120));
    EXPECT_FALSE(b->instance.exists());
    EXPECT_EQ(h.scene().findObjectsOfType<Heart>().size(), 0u);
    EXPECT_FALSE(b->facingRight);
}

TEST_F(BossTest, ATrapLastsThreeSeconds) {
    Boss1Enemy* b = boss({0, 0});
    aimAt(*b, dummy({4, 0}));
    b->createTrap();
    engine::Handle<engine::GameObject> trap = b->instance;
    ASSERT_TRUE(trap.exists());
    h.step(int(2.9f * 60));
    EXPECT_TRUE(trap.exists());
    h.step(int(0.2f * 60));
    EXPECT_FALSE(trap.exists());
}

TEST_F(BossTest, ATrapDropsItsOneShotHalfASecondAfterItIsMade) {
    engine::GameObject* trap = h.scene().createObject("Trap");
    trap->transform.setPosition(engine::Vec2{0, 4});
    engine::GameObject* from = h.scene().createObject("ShootPos", trap);
    from->transform.localPosition = engine::Vec3{0, -0.3f, 0};
    auto* t = trap->add<BossTrap>();
    t->shoot = engine::TemplateRef(kShotTemplate);
    t->shootPos = engine::Handle<engine::GameObject>(from);

    std::vector<int> drops;
    std::size_t seen = 0;
    for (int f = 0; f < 110; ++f) { // bullets live 2 s: count before the first goes
        h.step();
        const auto shots = h.scene().findObjectsOfType<Bullet>();
        if (shots.size() > seen)
            drops.push_back(f);
        seen = std::max(seen, shots.size());
    }
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_NEAR(drops[0], 30, 2);
    EXPECT_FALSE(t->canThrow);
    EXPECT_FLOAT_EQ(t->instance->transform.rotation(), 270.0f) << "pointing down";
}

TEST_F(BossTest, EveryHitAfterItsDeathSetsDeathAgain) {
    Boss1Enemy* b = boss({0, 0});
    b->health = 2.0f;
    b->damageSources = {"knife"};
    std::vector<bool> deaths;
    for (int hit = 0; hit < 4; ++hit) {
        engine::GameObject* knife = marker("knife", b->transform().position().xy(), {0.2f, 0.2f});
        h.step(2);
        deaths.push_back(takeTrigger(*b, "death"));
        knife->destroy();
        h.step();
    }
    EXPECT_EQ(deaths, (std::vector<bool>{false, true, true, true}));
    EXPECT_FLOAT_EQ(b->health, -2.0f);
}

TEST_F(BossTest, OnlyTheBossesDeathMarksTheStageFinished) {
    struct Case {
        const char* who;
        bool boss;
    };
    const Case cases[] = {{"the boss", true}, {"the hero", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        h.engine().settings().remove(Boss1Enemy::kFinishedKey);
        ASSERT_TRUE(h.engine().settings().flush());
        h.engine().loadScene("intro");
        ASSERT_EQ(h.scene().name(), "intro");
        if (c.boss)
            boss({0, 0})->Death();
        else
            hero({0, 0})->Death();
        ASSERT_TRUE(stepUntil([&] { return h.scene().name() == "end"; }, 10));
        EXPECT_EQ(h.engine().settings().getInt(Boss1Enemy::kFinishedKey, 0), c.boss ? 1 : 0);
        // already on disk, as a store build killed right after would keep it
        const engine::Settings stored(h.dataDir());
        EXPECT_EQ(stored.getInt(Boss1Enemy::kFinishedKey, 0), c.boss ? 1 : 0);
    }
}
