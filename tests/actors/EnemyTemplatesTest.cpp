// The fifteen road enemy templates: each one loads and is a walking, hittable road enemy
// with its pictures, walking animation, trigger box, sounds and health bar; 8 to 14 are
// the much larger bosses.

#include "actors/ActorTypes.h"
#include "actors/EnemyDefense.h"
#include "actors/PlayAudioPlayer.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/harness/Harness.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>
#include <string>

namespace {
// Ids run from 0 to 14. The parameter range and the loop over speeds and scores both stop at this
// count, so a template with a higher id is not loaded by either test until it is raised.
constexpr int kEnemyTemplates = 15;
// The split between the two kinds: id 7 is tested as an ordinary enemy, id 8 as a boss.
constexpr int kFirstBoss = 8;
} // namespace

class EnemyTemplatesTest : public ::testing::TestWithParam<int> {
protected:
    engine::Harness h;
    void SetUp() override { registerActorTypes(); }
};

TEST_P(EnemyTemplatesTest, IsACompleteRoadEnemy) {
    const int id = GetParam();
    const bool boss = id >= kFirstBoss;
    engine::GameObject* o = h.scene().instantiate(
        engine::TemplateRef("templates/enemies/enemy_" + std::to_string(id)), engine::Vec3{});
    // Fatal, because the next lines dereference the object. It ends the test for this id only; the
    // other ids still run.
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->tag, "Enemy");

    auto* e = o->get<EnemyDefense>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->isBoss, boss);
    EXPECT_GT(e->movementSpeed, 0.0f);
    // Compared before a single frame is stepped, so the two speeds have to agree as soon as the
    // enemy is instantiated.
    EXPECT_EQ(e->initialMovementSpeed, e->movementSpeed);
    EXPECT_GT(e->scoreToKill, 0);
    EXPECT_GT(e->health, 0.0f);
    EXPECT_TRUE(e->damageSources.empty()) << "road enemies are hurt by TakeDamage(float) only";
    EXPECT_EQ(e->pfHealthBar.path(), "templates/actors/HealthBar");

    auto* sprite = o->get<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    // The component holds only the picture's name; the renderer turns it into the picture whose
    // width is checked, and a null result fails with that name in the message.
    const engine::Sprite* picture = h.engine().renderer().sprite(sprite->sprite);
    ASSERT_NE(picture, nullptr) << sprite->sprite;
    EXPECT_EQ(picture->width, boss ? 160 : 64) << sprite->sprite;

    auto* animator = o->get<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    const engine::AnimatorController* ctrl = animator->controllerData();
    ASSERT_NE(ctrl, nullptr) << animator->controller;
    // Names must match the controller exactly as spelled here, and a negative index means the
    // parameter is absent. EXPECT keeps the loop going, so one run lists every absent name.
    for (const char* p : {"FRONT_LEFT", "BLACK_LEFT", "BLACK_RIGHT", "FRONT_RIGHT", "NONE", "walk",
                          "damage", "death"})
        EXPECT_GE(ctrl->parameterIndex(p), 0) << p;

    auto* box = o->get<engine::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->layer, "Enemy");
    auto* body = o->get<engine::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->bodyType, engine::BodyType::Kinematic);

    auto* sound = o->get<PlayAudioPlayer>();
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->damage.exists());
    EXPECT_EQ(sound->damage->clip, "sounds/damage.ogg");
}

// Range leaves out its end, so this makes one test for each id from 0 to 14.
INSTANTIATE_TEST_SUITE_P(EveryEnemyId, EnemyTemplatesTest, ::testing::Range(0, kEnemyTemplates));

TEST(EnemyTemplatesOrderTest, BossesAreSlowerAndScoreMoreThanEveryOrdinaryEnemy) {
    engine::Harness h;
    registerActorTypes();
    // The minima start far too high and the maxima at zero, so the first enemy of each kind
    // replaces them. 1 << 30 still fits a 32-bit int.
    float slowestOrdinary = 1e9f;
    int bestOrdinaryScore = 0;
    float fastestBoss = 0.0f;
    int leastBossScore = 1 << 30;
    for (int id = 0; id < kEnemyTemplates; ++id) {
        engine::GameObject* o = h.scene().instantiate(
            engine::TemplateRef("templates/enemies/enemy_" + std::to_string(id)), engine::Vec3{});
        auto* e = o->get<EnemyDefense>();
        if (id < kFirstBoss) {
            slowestOrdinary = std::min(slowestOrdinary, e->movementSpeed);
            bestOrdinaryScore = std::max(bestOrdinaryScore, e->scoreToKill);
        } else {
            fastestBoss = std::max(fastestBoss, e->movementSpeed);
            leastBossScore = std::min(leastBossScore, e->scoreToKill);
        }
    }
    // Comparing the extremes covers every pair: if the fastest boss is slower than the slowest
    // ordinary enemy, no boss can match any of them. Both comparisons are strict, so a tie fails.
    EXPECT_LT(fastestBoss, slowestOrdinary);
    EXPECT_GT(leastBossScore, bestOrdinaryScore);
}
