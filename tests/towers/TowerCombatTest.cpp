// Towers fighting road enemies of level 1: direct fire, volleys, fireballs, the slow and the
// poison aura. Enemies come from the enemy templates and stand or walk on the level's road.

#include "TowerFixture.h"

#include "towers/AttackTowerState.h"
#include "towers/Projectile.h"
#include "towers/ProjectileExplode.h"

namespace {
// Each pair is a tower kind and its upgrade level. The kinds are the same seven that the fixture's
// SetUp puts in ListIdTowers, so each kind the level allows is also owned; allKinds(1) gives {0,
// 1}, {1, 1}, {3, 1} and so on.
std::vector<UpgradePlayerData> allKinds(int level = 0) {
    return {{0, level}, {1, level}, {3, level}, {4, level}, {6, level}, {7, level}, {8, level}};
}
/// A point of road 0 below build site 2 (the road runs from (-3, -1.5) to (0.6, -1.5)).
const engine::Vec2 kRoadBelowSite2{-1.2f, -1.5f};

/// The attack strength a shot template carries.
float shotStrength(const engine::TemplateRef& shot) {
    // Reading the number from the template keeps the expected damage right when the tower data is
    // retuned. A template without a prototype or without a Projectile gives 0.
    const engine::Template& t = shot.get();
    const Projectile* p = t.prototype ? t.prototype->get<Projectile>() : nullptr;
    return p ? p->attackStrength : 0.0f;
}
} // namespace

using TowerCombat = TowerFixture;

// The loop stops at the first loss of health, so the final comparison covers exactly one ball
// however fast the cannon reloads.
TEST_F(TowerCombat, ACannonFiresAtAnEnemyInRangeAndTheBallHurtsIt) {
    own(allKinds());
    Tower* cannon = build(2, "cannon_1");
    ASSERT_NE(cannon, nullptr);
    EnemyDefense* e = spawn(0, 10.0f, &kRoadBelowSite2);
    hold(e);
    bool sawShot = false;
    for (int i = 0; i < 60 && e->health == 10.0f; ++i) {
        h.step();
        // Sampled after every step, because the ball exists only between its launch and its hit
        // and would be missed by a look at the end.
        sawShot = sawShot || !tagged("Projectile").empty();
    }
    EXPECT_TRUE(sawShot);
    EXPECT_FLOAT_EQ(e->health, 10.0f - shotStrength(cannon->projectile)) << "one cannon ball";
    h.step(2);
    EXPECT_TRUE(tagged("Projectile").empty()) << "the ball is gone after its hit";
}

// Level 1 multiplies the template's strength by 1.2: a shot of strength 2 would take 2.4 and leave
// 7.6 of the 10 health. The product is rounded, hence the tolerance in place of an exact
// comparison.
TEST_F(TowerCombat, UpgradeLevelOneAddsAFifthToEachShot) {
    own(allKinds(1));
    Tower* arrow = build(2, "arrow_1");
    ASSERT_NE(arrow, nullptr);
    EnemyDefense* e = spawn(0, 10.0f, &kRoadBelowSite2);
    hold(e);
    for (int i = 0; i < 60 && e->health == 10.0f; ++i)
        h.step();
    EXPECT_NEAR(e->health, 10.0f - shotStrength(arrow->projectile) * 1.2f, 1e-4f);
}

TEST_F(TowerCombat, AVolleyTowerFiresOneShotPerLaunchPoint) {
    own(allKinds());
    gm->setTotalLevelDataMoney(1000);
    ASSERT_NE(build(2, "arrow_1"), nullptr);
    // 0.6 above the site's centre is the tower's body, so this tap opens the upgrade menu and not
    // the build menu. A frame then passes before "up" is tapped.
    h.tapWorld(at(site(2)) + engine::Vec2{0, 0.6f});
    h.step();
    h.tapWorld(at(upButton())); // arrow tower 2: two arrows a shot
    EnemyDefense* e = spawn(0, 50.0f, &kRoadBelowSite2);
    hold(e);
    // The highest number of shots seen at once. Exactly 2 means that both arrows were in the air
    // together and that no later volley overlapped them within the 40 steps.
    std::size_t most = 0;
    for (int i = 0; i < 40; ++i) {
        h.step();
        most = std::max(most, tagged("Projectile").size());
    }
    EXPECT_EQ(most, 2u);
    EXPECT_LT(e->health, 50.0f);
}

TEST_F(TowerCombat, ATargetDestroyedMidFlightLeavesNoShotBehind) {
    own(allKinds());
    ASSERT_NE(build(2, "cannon_1"), nullptr);
    EnemyDefense* e = spawn(0, 10.0f, &kRoadBelowSite2);
    hold(e);
    // Stops on the first step that shows a ball, so the enemy is taken away while the shot is
    // still on its way. The enemy pointer isn't read after UnRegister.
    for (int i = 0; i < 60 && tagged("Projectile").empty(); ++i)
        h.step();
    ASSERT_FALSE(tagged("Projectile").empty());
    gm->UnRegister(e); // escapes (removed) while the ball flies
    h.step(3);
    EXPECT_TRUE(tagged("Projectile").empty());
    EXPECT_TRUE(gm->EnemyList.empty());
}

// Distance must not decide the target: the second enemy stands closer to the tower but arrives
// later, and it may be hurt only after the first has left the range.
TEST_F(TowerCombat, TheTowerKeepsItsFirstTargetUntilItLeaves) {
    own(allKinds());
    Tower* cannon = build(2, "cannon_1");
    EnemyDefense* first = spawn(0, 100.0f, &kRoadBelowSite2);
    hold(first);
    // These steps let the tower take the first enemy before the second one exists; spawned
    // together, their order of arrival would not be settled.
    h.step(3);
    // 0.6 above the first enemy's point on the road, which brings it nearer to build site 2.
    const engine::Vec2 nearer{-1.2f, -0.9f};
    EnemyDefense* second = spawn(0, 100.0f, &nearer);
    hold(second);
    h.run(3.0f);
    EXPECT_LT(first->health, 100.0f);
    EXPECT_FLOAT_EQ(second->health, 100.0f) << "the nearer newcomer waits its turn";
    first->transform().setPosition(engine::Vec2{6.0f, 3.2f}); // out of range
    h.run(2.5f);
    EXPECT_LT(second->health, 100.0f);
    (void)cannon;
}

TEST(TowerFacing, TheBearingChoosesTheFacing) {
    struct Row {
        float bearing;
        // Null marks a bearing for which no facing is named.
        const char* facing;
    };
    // The quadrants are open at 90, 180 and 270, where the result is null. The two ends differ: 0
    // counts as BACK_RIGHT and 360 as BACK_LEFT, so 360 is not wrapped round to 0. A bearing of
    // 300 lies between 270 and 360 and gives BACK_LEFT.
    const Row rows[] = {{0.0f, "BACK_RIGHT"},
                        {45.0f, "BACK_RIGHT"},
                        {90.0f, nullptr},
                        {135.0f, "FRONT_RIGHT"},
                        {180.0f, nullptr},
                        {225.0f, "FRONT_LEFT"},
                        {270.0f, nullptr},
                        {300.0f, "BACK_LEFT"},
                        {360.0f, "BACK_LEFT"},
                        // Either side of each boundary.
                        {89.99f, "BACK_RIGHT"},
                        {90.01f, "FRONT_RIGHT"},
                        {179.99f, "FRONT_RIGHT"},
                        {180.01f, "FRONT_LEFT"},
                        {269.99f, "FRONT_LEFT"},
                        {270.01f, "BACK_LEFT"},
                        {359.99f, "BACK_LEFT"},
                        {0.01f, "BACK_RIGHT"}};
    for (const Row& r : rows) {
        const char* got = AttackTowerState::facingForBearing(r.bearing);
        if (!r.facing)
            EXPECT_EQ(got, nullptr) << r.bearing;
        else
            EXPECT_STREQ(got, r.facing) << r.bearing;
    }
}

TEST_F(TowerCombat, AFireballBurstHurtsEveryEnemyInItsCircleOnce) {
    own(allKinds());
    Tower* lava = build(2, "lava");
    ASSERT_NE(lava, nullptr);
    const float blast = shotStrength(lava->projectile);
    // 0.3 along the road from the target, near enough for the same burst to reach it.
    const engine::Vec2 beside = kRoadBelowSite2 + engine::Vec2{0.3f, 0.0f};
    const engine::Vec2 far{-5.0f, 1.3f}; // on the road, out of the blast and the range
    EnemyDefense* target = spawn(0, 20.0f, &kRoadBelowSite2);
    hold(target);
    h.step(2); // the target comes into range first
    EnemyDefense* neighbour = spawn(0, 20.0f, &beside);
    EnemyDefense* away = spawn(0, 20.0f, &far);
    hold(target);
    hold(neighbour);
    hold(away);
    bool sawFireball = false;
    // Ends with the first damage to the target, so the checks below are about a single burst.
    for (int i = 0; i < 180 && target->health == 20.0f; ++i) {
        h.step();
        sawFireball = sawFireball || !tagged("ProjectileExplode").empty();
    }
    EXPECT_TRUE(sawFireball);
    h.step(30); // the explosion plays out
    // Still exactly one blast after 30 more steps: an explosion that stays on the field while it
    // plays must not charge the same enemy again.
    EXPECT_FLOAT_EQ(target->health, 20.0f - blast);
    EXPECT_FLOAT_EQ(neighbour->health, 20.0f - blast);
    EXPECT_FLOAT_EQ(away->health, 20.0f);
}

// The fireball must outlive its target, unlike the cannon ball above, which vanishes with it. It
// flies on to the last known position, bursts there and is then removed.
TEST_F(TowerCombat, AFireballWhoseTargetIsGoneBurstsWhereItWasLastSeen) {
    own(allKinds());
    ASSERT_NE(build(2, "lava"), nullptr);
    EnemyDefense* target = spawn(0, 20.0f, &kRoadBelowSite2);
    hold(target);
    ProjectileExplode* ball = nullptr;
    for (int i = 0; i < 120 && !ball; ++i) {
        h.step();
        auto shots = tagged("ProjectileExplode");
        if (!shots.empty())
            ball = shots.front()->get<ProjectileExplode>();
    }
    ASSERT_NE(ball, nullptr);
    // The ball can be removed during any step, which would leave the raw pointer dangling; the
    // handle can be asked whether the object still exists.
    engine::Handle<ProjectileExplode> fireball(ball);
    gm->UnRegister(target);
    // isValid turning false ends the flight, while the object itself must still be there for the
    // checks that follow.
    for (int i = 0; i < 120 && fireball.exists() && fireball->isValid; ++i)
        h.step();
    ASSERT_TRUE(fireball.exists());
    EXPECT_TRUE(fireball->mainTargetisDead);
    // Only x is compared: with the target at -1.2, the ball has to end between -1.31 and -1.09.
    EXPECT_NEAR(fireball->transform().position().x, kRoadBelowSite2.x, 0.11f);
    h.step(40);
    EXPECT_FALSE(fireball.exists()) << "the explosion removes it";
}

TEST_F(TowerCombat, TheSlowTowerSlowsInsideItsRangeAndRestoresOnExit) {
    own(allKinds(1)); // upgrade level 1: 30 % slower
    ASSERT_NE(build(2, "slow"), nullptr);
    // This enemy is not held. With a speed of 0, both the slowed and the full speed would be 0 and
    // the checks would prove nothing.
    EnemyDefense* e = spawn(0, 50.0f, &kRoadBelowSite2);
    h.step(3);
    EXPECT_NEAR(e->movementSpeed, 0.7f * e->initialMovementSpeed, 1e-5f);
    e->transform().setPosition(engine::Vec2{5.5f, 3.0f}); // far out of range
    h.step(2);
    EXPECT_FLOAT_EQ(e->movementSpeed, e->initialMovementSpeed);
}

TEST_F(TowerCombat, ASlowTowerWithoutAnUpgradeRecordSlowsNothing) {
    own({{0, 0}});
    // Kind 6 has to be owned while the tower is bought, as the menu does not sell a kind without a
    // record. Dropping the record afterwards leaves a standing slow tower with no level to look
    // up.
    gm->PlayerData().ListUpgradePlayerData.push_back({6, 0});
    ASSERT_NE(build(2, "slow"), nullptr);
    gm->PlayerData().ListUpgradePlayerData = {{0, 0}}; // the record is gone
    EnemyDefense* e = spawn(0, 50.0f, &kRoadBelowSite2);
    h.step(3);
    EXPECT_FLOAT_EQ(e->movementSpeed, e->initialMovementSpeed);
}

TEST_F(TowerCombat, PoisonTicksOnEachEnemysOwnCountdown) {
    own(allKinds());
    Tower* poison = build(2, "poison");
    ASSERT_NE(poison, nullptr);
    EnemyDefense* e = spawn(0, 10.0f, &kRoadBelowSite2);
    hold(e);
    e->shootInterval = 1.0f; // the first tick comes after the enemy's own interval
    // 0.9 s is short of the 1 s countdown. The next run reaches 1.15 s, past the tick due at 1.0,
    // so one point is gone.
    h.run(0.9f);
    EXPECT_FLOAT_EQ(e->health, 10.0f);
    h.run(0.25f);
    EXPECT_FLOAT_EQ(e->health, 9.0f);
    // Counted from the tick at 1.0, the next is due one tower interval later. This run ends at 1.2
    // s plus the interval, which is 0.2 s beyond it.
    h.run(poison->shootInterval + 0.05f); // then one tick per tower interval
    EXPECT_FLOAT_EQ(e->health, 8.0f);
}

// A scene for a screenshot: it checks no damage, only that the picture could be written.
TEST_F(TowerCombat, SeveralTowersFiringOnALevel) {
    own(allKinds());
    gm->setTotalLevelDataMoney(2000);
    build(2, "cannon_1");
    build(3, "arrow_1");
    build(4, "lava");
    build(6, "slow");
    build(1, "poison");
    h.tapWorld(at(site(2)) + engine::Vec2{0, 0.6f});
    h.step();
    h.tapWorld(at(upButton()));
    const engine::Vec2 points[] = {{-3.0f, -0.6f}, {-2.2f, -1.5f}, {-0.4f, -1.5f},
                                   {0.6f, -0.9f},  {0.6f, 0.2f},   {-1.6f, -1.5f}};
    for (const engine::Vec2& p : points)
        spawn(int(&p - points) % 3, 60.0f, &p);
    h.step(1);
    // spawn() switches the sprites off, so they are switched on here for the enemies to show in
    // the picture.
    for (EnemyDefense* e : h.scene().findObjectsOfType<EnemyDefense>())
        if (auto* s = e->get<engine::SpriteRenderer>())
            s->setEnabled(true);
    h.run(1.6f);
    shot("towers_firing");
}

// A tower bought while enemies already stand inside its range: the range touches them
// before the tower's first state is set, and the tower must still take them on.
struct AlreadyInRangeRow {
    // Becomes the last part of the test's name, so it must be unique among the rows and made of
    // letters, digits or underscores.
    const char* name;
    // The template's file name, as build() takes it.
    const char* tower;
};

class TowerBoughtBesideEnemies : public TowerFixture,
                                 public ::testing::WithParamInterface<AlreadyInRangeRow> {};

TEST_P(TowerBoughtBesideEnemies, TakesOnTheEnemiesAlreadyInItsRange) {
    own(allKinds());
    EnemyDefense* e = spawn(0, 1000.0f, &kRoadBelowSite2);
    hold(e);
    h.step(3); // the enemy stands on the road before the tower is bought
    Tower* tower = build(2, GetParam().tower);
    ASSERT_NE(tower, nullptr);
    // It walks on the spot, so the slow tower has a speed to lower.
    e->initialMovementSpeed = e->movementSpeed = 1.0f;
    // The lowest speed seen in any step, so a slow that lasts only part of the time still counts.
    float slowest = e->movementSpeed;
    for (int i = 0; i < 180; ++i) {
        h.step();
        slowest = std::min(slowest, e->movementSpeed);
        // Put back after every step, since at speed 1 the enemy would otherwise walk out of range.
        e->transform().setPosition(kRoadBelowSite2);
    }
    // The slow tower is judged by the enemy's speed, the other kinds by its health.
    if (tower->towerType == TowerType::SLOW_TOWER)
        EXPECT_LT(slowest, 1.0f) << "slowed";
    else
        EXPECT_LT(e->health, 1000.0f) << "hurt";
}

INSTANTIATE_TEST_SUITE_P(Towers, TowerBoughtBesideEnemies,
                         ::testing::Values(AlreadyInRangeRow{"Cannon", "cannon_1"},
                                           AlreadyInRangeRow{"Arrow", "arrow_1"},
                                           AlreadyInRangeRow{"Lava", "lava"},
                                           AlreadyInRangeRow{"Slow", "slow"},
                                           AlreadyInRangeRow{"Poison", "poison"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The enemy never leaves the range here, so its speed has to come back through the sale and not
// through the exit that the earlier slow test covers.
TEST_F(TowerCombat, SellingTheSlowTowerGivesTheEnemiesInItsRangeTheirFullSpeed) {
    own(allKinds());
    Tower* slow = build(2, "slow");
    ASSERT_NE(slow, nullptr);
    EnemyDefense* e = spawn(0, 50.0f, &kRoadBelowSite2);
    e->initialMovementSpeed = e->movementSpeed = 1.0f;
    for (int i = 0; i < 3; ++i) {
        h.step();
        e->transform().setPosition(kRoadBelowSite2); // it walks on the spot
    }
    ASSERT_LT(e->movementSpeed, 1.0f) << "slowed while the tower stands";
    h.tapWorld(at(site(2)) + engine::Vec2{0, 0.6f});
    h.step();
    ASSERT_TRUE(towers->listUpShellMenu->activeInHierarchy());
    h.tapWorld(at(sellButton()));
    for (int i = 0; i < 3; ++i) {
        h.step();
        e->transform().setPosition(kRoadBelowSite2);
    }
    EXPECT_EQ(site(2)->tag, "BuildSite") << "sold";
    EXPECT_FLOAT_EQ(e->movementSpeed, 1.0f) << "the aura went with the tower";
}

// Leaving the range gives up the enemy's place in the queue. The first target steps out and
// returns, and the cannon must now stay with the second.
TEST_F(TowerCombat, AnEnemyThatLeavesAndComesBackWaitsBehindTheOthers) {
    own(allKinds());
    ASSERT_NE(build(2, "cannon_1"), nullptr);
    EnemyDefense* first = spawn(0, 1000.0f, &kRoadBelowSite2);
    hold(first);
    h.step(3);
    const engine::Vec2 beside = kRoadBelowSite2 + engine::Vec2{0.5f, 0.0f};
    EnemyDefense* second = spawn(0, 1000.0f, &beside);
    hold(second);
    h.run(1.5f);
    ASSERT_LT(first->health, 1000.0f);
    ASSERT_FLOAT_EQ(second->health, 1000.0f);
    first->transform().setPosition(engine::Vec2{6.0f, 3.2f}); // out of range
    // Time has to pass while the enemy is outside; moved out and back between two steps, it would
    // never be seen to leave.
    h.run(0.2f);
    first->transform().setPosition(kRoadBelowSite2); // back, at the end of the list
    // Taken after the return, so that damage from its first stay does not count.
    const float firstBack = first->health;
    h.run(2.5f);
    EXPECT_LT(second->health, 1000.0f) << "the one that stayed is the target now";
    EXPECT_FLOAT_EQ(first->health, firstBack) << "the returner waits its turn";
}

// An enemy that steps out of the poison and back keeps its own countdown, which runs on
// while it is away.
struct PoisonReturnRow {
    const char* name;
    float leaveAt; ///< seconds after it came into range
    float backAt;
    // The later of the 1 s countdown and backAt: 1.0 for a return at 0.6, and 1.5 for a return at
    // 1.5.
    float firstTickAt; ///< seconds after it came into range
};

class PoisonReturn : public TowerFixture, public ::testing::WithParamInterface<PoisonReturnRow> {};

// The rows tell a running countdown from one that pauses or restarts. Away from 0.3 to 0.6, a
// paused one would tick at 1.3 and a restarted one at 1.6, both outside the tolerance around 1.0.
TEST_P(PoisonReturn, TheCountdownRunsOnWhileTheEnemyIsAway) {
    const PoisonReturnRow& r = GetParam();
    own(allKinds());
    ASSERT_NE(build(2, "poison"), nullptr);
    EnemyDefense* e = spawn(0, 100.0f, &kRoadBelowSite2);
    hold(e);
    e->shootInterval = 1.0f;
    const double start = engine::Time::time();
    double tick = -1.0;
    // The limit of 4 s of game time ends the loop if no tick comes; tick then stays at -1 and the
    // comparison fails.
    while (tick < 0.0 && engine::Time::time() - start < 4.0) {
        const double t = engine::Time::time() - start;
        const engine::Vec2 away{5.5f, 3.0f};
        // The position is set before the step so that this step already sees it. The enemy is away
        // from leaveAt up to, but not including, backAt.
        e->transform().setPosition(t >= r.leaveAt && t < r.backAt ? away : kRoadBelowSite2);
        const float before = e->health;
        h.step();
        if (e->health < before)
            tick = engine::Time::time() - start;
    }
    // Four frames at 60 a second, about 0.067 s, allow for ticks and range changes that fall on
    // whole steps.
    EXPECT_NEAR(tick, r.firstTickAt, 4.0 / 60.0);
}

INSTANTIATE_TEST_SUITE_P(
    Towers, PoisonReturn,
    ::testing::Values(PoisonReturnRow{"BackBeforeItsCountdownRanOut", 0.3f, 0.6f, 1.0f},
                      PoisonReturnRow{"BackAfterItsCountdownRanOut", 0.3f, 1.5f, 1.5f}),
    [](const auto& info) { return std::string(info.param.name); });
