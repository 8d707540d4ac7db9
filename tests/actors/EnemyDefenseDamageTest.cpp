// Damage to a road enemy: health and its bar fall, the killing hit counts, scores, pays and
// removes the enemy once, and nothing reaches it after it was killed or has escaped.

#include "RoadFixture.h"

#include "actors/HealthBar.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace {
const std::vector<engine::Vec2> kStraight = {{-4, 0}, {0, 0}, {4, 0}};
}

class EnemyDamageTest : public RoadFixture {
protected:
    /// An enemy of template 3 (scoreToKill 40) with `health`, started and walking.
    EnemyDefense* walkingEnemy(float health, int reward = 7) {
        addRoad("Road0", kStraight);
        EnemyDefense* e = spawn(3, 0, health, reward);
        walk(2);
        return e;
    }
    // The bar is drawn by scaling it along x, so this scale is the share of health left: 1 when
    // full, 0.75 at 7.5 of 10. The bar is there only after the enemy has started up.
    float barShare(EnemyDefense* e) {
        return e->gameObject().find("HealthBar/Bar")->transform.localScale.x;
    }
};

TEST_F(EnemyDamageTest, DamageLowersHealthAndTheBarFollows) {
    EnemyDefense* e = walkingEnemy(10.0f);
    struct Hit {
        float points;
        float healthAfter;
    };
    // The hits add up: 10 falls to 7.5, 7 and 3, so the bar shows 0.75, 0.7 and 0.3. The enemy and
    // its health system each hold a health value, and both must agree after every hit.
    for (const Hit hit : {Hit{2.5f, 7.5f}, Hit{0.5f, 7.0f}, Hit{4.0f, 3.0f}}) {
        e->TakeDamage(hit.points);
        EXPECT_FLOAT_EQ(e->health, hit.healthAfter);
        EXPECT_FLOAT_EQ(e->healthSystem->health, hit.healthAfter);
        EXPECT_FLOAT_EQ(barShare(e), hit.healthAfter / 10.0f);
    }
    EXPECT_EQ(gm->LevelNow().TotalKilled, 0);
    EXPECT_EQ(gm->EnemyList.size(), 1u);
}

TEST_F(EnemyDamageTest, AHitFlashesTheSpriteForAMoment) {
    EnemyDefense* e = walkingEnemy(10.0f);
    auto* sprite = e->gameObject().get<engine::SpriteRenderer>();
    const engine::Color normal = sprite->color;
    e->TakeDamage(1.0f);
    EXPECT_NE(sprite->color, normal);
    engine::Time::setTimeScale(0.0f);
    walk(60);
    EXPECT_NE(sprite->color, normal) << "the paused game holds the flash";
    engine::Time::setTimeScale(1.0f);
    walk(30);
    EXPECT_EQ(sprite->color, normal);
}

TEST_F(EnemyDamageTest, TheKillingHitCountsScoresPaysAndRemovesTheEnemyOnce) {
    EnemyDefense* e = walkingEnemy(5.0f, 7);
    // The raw pointer dangles once the frame has ended; the handle can still be asked whether the
    // enemy exists.
    engine::Handle<EnemyDefense> enemy(e);
    gm->setTotalLevelDataMoney(100);
    const int score = gm->LevelNow().TotalScoreLevel;

    e->TakeDamage(5.0f); // exactly 0 left: killed
    EXPECT_TRUE(e->IsDead());
    EXPECT_FLOAT_EQ(e->health, 0.0f);
    // No earlier hit has touched the bar, so it still shows the full 1 although the health is 0.
    EXPECT_FLOAT_EQ(barShare(e), 1.0f) << "a killed enemy's bar is not redrawn";
    // Both calls are legal because the enemy stays in memory until the frame ends; neither may
    // count, score or pay again.
    e->TakeDamage(3.0f); // a second shot in the same frame
    e->Death();          // and a stray call of the kill bookkeeping

    EXPECT_EQ(gm->LevelNow().TotalKilled, 1);
    // 40 is the scoreToKill of template 3; the reward of 7 on top of 100 gives the 107 below.
    EXPECT_EQ(gm->LevelNow().TotalScoreLevel, score + 40);
    EXPECT_EQ(gm->TotalLevelDataMoney(), 107);
    EXPECT_TRUE(gm->EnemyList.empty());
    ASSERT_TRUE(e->boxCollider.exists());
    EXPECT_FALSE(e->boxCollider->enabled()) << "nothing touches a killed enemy";
    EXPECT_TRUE(enemy.exists()) << "removed at the end of the frame";
    walk(1);
    EXPECT_FALSE(enemy.exists());
    EXPECT_EQ(gm->LevelNow().TotalKilled, 1);
    EXPECT_EQ(gm->TotalLevelDataMoney(), 107);
    EXPECT_EQ(gm->TotalEscaped(), 0);
}

TEST_F(EnemyDamageTest, AHitThatLeavesAnyHealthIsNotAKill) {
    EnemyDefense* e = walkingEnemy(5.0f);
    // Leaves about 0.01 health, which must not be rounded down to a kill. The next hit, far larger
    // than what is left, still counts as one kill.
    e->TakeDamage(4.99f);
    EXPECT_FALSE(e->IsDead());
    EXPECT_EQ(gm->LevelNow().TotalKilled, 0);
    e->TakeDamage(100.0f);
    EXPECT_EQ(gm->LevelNow().TotalKilled, 1);
}

TEST_F(EnemyDamageTest, AKilledEnemyNeitherWalksNorEscapes) {
    EnemyDefense* e = walkingEnemy(5.0f);
    const engine::Vec3 at = e->transform().position();
    e->TakeDamage(5.0f);
    auto* state = dynamic_cast<WalkWaypointState*>(e->CurrentState());
    ASSERT_NE(state, nullptr);
    // Reports the contact directly, with no physics step, so only the state's own rules decide
    // whether it counts.
    state->contactEntered(*level->find("Road0/Road0Finish"));
    EXPECT_EQ(gm->TotalEscaped(), 0);
    e->Move();
    EXPECT_EQ(e->transform().position(), at);
}

TEST_F(EnemyDamageTest, AnEscapedEnemyIsNotKilledByAShotInTheSameFrame) {
    EnemyDefense* e = walkingEnemy(5.0f);
    gm->setTotalLevelDataMoney(50);
    auto* state = dynamic_cast<WalkWaypointState*>(e->CurrentState());
    ASSERT_NE(state, nullptr);
    // The exit rule needs the exit as the enemy's target.
    e->target = int(e->wayPoints.size()) - 1;
    // The index names the last waypoint, 0 here because this road has one between its ends, and
    // this call moves on from it to the exit.
    e->updateTarget();
    state->contactEntered(*level->find("Road0/Road0Finish"));
    state->contactEntered(*level->find("Road0/Road0Finish")); // touched twice in one frame
    // Ten points would kill an enemy with 5 health, but it has already escaped: no kill is counted
    // and the money stays at 50.
    e->TakeDamage(10.0f);
    EXPECT_EQ(gm->TotalEscaped(), 1);
    EXPECT_EQ(gm->LevelNow().TotalKilled, 0);
    EXPECT_EQ(gm->TotalLevelDataMoney(), 50);
    EXPECT_TRUE(gm->EnemyList.empty());
}

TEST_F(EnemyDamageTest, ShotRulesInstalledForATagReachOnlyRoadEnemiesAfterTheRoadRules) {
    EnemyDefense* e = walkingEnemy(10.0f);
    int hits = 0;
    // The rule belongs to the class, not to this enemy, and holds a reference to the local `hits`.
    // It has to be taken out before the test ends, which the empty rule below does.
    WalkWaypointState::setContactRule("Projectile",
                                      [&hits](EnemyDefense& enemy, engine::GameObject&) {
                                          ++hits;
                                          enemy.TakeDamage(3.0f);
                                      });
    // Needs no collider, as the contact is reported by hand; the tag alone picks the rule.
    engine::GameObject* shot = h.scene().createObject("Arrow");
    shot->tag = "Projectile";
    auto* state = dynamic_cast<WalkWaypointState*>(e->CurrentState());
    ASSERT_NE(state, nullptr);
    state->contactEntered(*shot);
    EXPECT_EQ(hits, 1);
    EXPECT_FLOAT_EQ(e->health, 7.0f);
    WalkWaypointState::setContactRule("Projectile", {});
    state->contactEntered(*shot);
    EXPECT_EQ(hits, 1);
}

TEST_F(EnemyDamageTest, AShotThatKillsThroughItsTriggerRemovesTheEnemyOnce) {
    EnemyDefense* e = walkingEnemy(2.0f, 9);
    engine::Handle<EnemyDefense> enemy(e);
    int hits = 0;
    WalkWaypointState::setContactRule("Projectile",
                                      [&hits](EnemyDefense& target, engine::GameObject& shot) {
                                          ++hits;
                                          target.TakeDamage(5.0f);
                                          // A shot that hits removes itself, so the one
                                          // "Projectile" left at the end is the shot that never
                                          // met the enemy.
                                          shot.destroy();
                                      });
    for (int i = 0; i < 2; ++i) { // two shots arrive in the same step
        engine::GameObject* shot = h.scene().createObject("Shot" + std::to_string(i));
        shot->tag = "Projectile";
        // Both shots sit on the enemy, so the physics step finds them together, and only the order
        // of handling decides which one hits.
        shot->transform.setPosition(e->transform().position() + engine::Vec3{0, 0.2f, 0});
        auto* c = shot->add<engine::CircleCollider2D>();
        c->radius = 0.1f;
        c->isTrigger = true;
        c->layer = "Projectile";
    }
    walk(2);
    WalkWaypointState::setContactRule("Projectile", {});
    // The killed enemy's box goes off at once, so the second shot does not meet it (it
    // is left to fly on after a target that is gone).
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(enemy.exists());
    EXPECT_EQ(gm->LevelNow().TotalKilled, 1);
    // The reward of 9 is paid once; a second kill would have made it 18.
    EXPECT_EQ(gm->TotalLevelDataMoney(), 9);
    EXPECT_EQ(h.scene().findTagged("Projectile").size(), 1u);
}
