// The stage hero as a player meets it: hits and invulnerability, falls off the stage,
// jumping from ledges and odd landings, ladders, the hammer swing.

#include "StageFixture.h"

#include <cmath>

using namespace stagetest;

namespace {

/// An object tagged with one of the hero's damage sources, a trigger at `at`.
engine::GameObject* hazard(engine::Scene& scene, engine::Vec2 at,
                           const std::string& tag = "inimigo") {
    engine::GameObject* o = scene.createObject("Spikes");
    o->tag = tag;
    o->transform.setPosition(at);
    auto* c = o->add<engine::BoxCollider2D>();
    c->size = {0.6f, 0.6f};
    c->isTrigger = true;
    c->layer = "StageEnemy";
    return o;
}

/// Whether the sprite is hidden at some frame of the next `frames` (the hero flashes).
bool flashes(engine::Harness& h, engine::SpriteRenderer& s, int frames) {
    for (int i = 0; i < frames; ++i) {
        h.step();
        if (!s.enabled())
            return true;
    }
    return false;
}

} // namespace

class PlayerTest : public StageFixture {};

TEST_F(PlayerTest, TemplateHeroStartsFacingRightWithItsNumbers) {
    Player* p = heroOnGround();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Player::Instance(), p);
    EXPECT_TRUE(p->facingRight);
    EXPECT_FLOAT_EQ(p->health, 3.0f);
    EXPECT_NEAR(p->startPos.y, 0.05f, 0.01f); // where its start-up found it
    ASSERT_TRUE(p->hammer.exists());
    EXPECT_EQ(p->hammer->tag, "hammer");
    EXPECT_FALSE(p->hammer->activeSelf());
    EXPECT_FALSE(p->isJumping);
    EXPECT_TRUE(animator(*p).isInState("Idle"));
    // standing on the ground, not falling through it
    EXPECT_NEAR(p->transform().position().y, 0.0f, 0.05f);
}

TEST_F(PlayerTest, HitsByTouch) {
    struct Case {
        const char* name;
        float health;      // before the hit
        bool immortal;     // invulnerable when hit
        float healthAfter; // after it
        bool hurt;         // damage animation, invulnerability and flashing
        bool dead;         // "deathBool" and the death animation
    };
    const Case cases[] = {
        {"ordinary hit", 3, false, 2, true, false},
        {"while invulnerable", 3, true, 3, false, false},
        {"killing hit", 1, false, 0, false, true},
        {"hit below zero", 0.5f, false, -0.5f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.scene().clear();
        Player* p = heroOnGround();
        p->health = c.health;
        p->immortal = c.immortal;
        hazard(h.scene(), {0, 0.5f});
        h.step(2);
        EXPECT_FLOAT_EQ(p->health, c.healthAfter);
        EXPECT_EQ(animator(*p).getBool("deathBool"), c.dead);
        EXPECT_EQ(animator(*p).isInState("Hurt"), c.hurt);
        if (c.dead) {
            EXPECT_TRUE(animator(*p).isInState("Death"));
        }
        EXPECT_EQ(p->immortal, c.hurt || c.immortal);
        EXPECT_EQ(flashes(h, sprite(*p), 20), c.hurt);
    }
}

TEST_F(PlayerTest, InvulnerabilityLastsImmortalTimeAndEndsWithTheSpriteShown) {
    Player* p = heroOnGround();
    p->immortalTime = 0.5f;
    engine::GameObject* spikes = hazard(h.scene(), {0, 0.5f});
    h.step(2);
    ASSERT_TRUE(p->immortal);
    spikes->destroy();
    h.step(int(0.45f * 60));
    EXPECT_TRUE(p->immortal);
    h.step(int(0.3f * 60));
    EXPECT_FALSE(p->immortal);
    EXPECT_TRUE(sprite(*p).enabled());
    // a new touch hurts again
    hazard(h.scene(), {0, 0.5f});
    h.step(2);
    EXPECT_FLOAT_EQ(p->health, 1.0f);
}

TEST_F(PlayerTest, FallBelowTheStageBringsTheHeroBack) {
    struct Case {
        const char* name;
        bool immortal;
        float healthAfter;
        bool flashes;
    };
    const Case cases[] = {
        {"not invulnerable: one life and the flashing", false, 2, true},
        {"invulnerable: put back for free", true, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.scene().clear();
        Player* p = heroOnGround();
        const engine::Vec2 start = p->startPos;
        p->immortal = c.immortal;
        // falling through a gap: below the stage and still falling
        p->transform().setPosition(engine::Vec2{8.0f, -0.5f});
        body(*p).velocity = {2.0f, -6.0f};
        h.step();
        EXPECT_NEAR(p->transform().position().x, start.x, 1e-4);
        EXPECT_NEAR(p->transform().position().y, start.y, 1e-4);
        EXPECT_EQ(body(*p).velocity, (engine::Vec2{0, 0}));
        EXPECT_FLOAT_EQ(p->health, c.healthAfter);
        EXPECT_EQ(flashes(h, sprite(*p), 20), c.flashes);
        // and stays on the stage
        h.step(30);
        EXPECT_GT(p->transform().position().y, -0.2f);
    }
}

TEST_F(PlayerTest, LastLifeLostInAFallEndsInTheDeathAnimation) {
    Player* p = heroOnGround();
    p->health = 1;
    p->transform().setPosition(engine::Vec2{0.0f, -1.0f});
    h.step(2);
    EXPECT_FLOAT_EQ(p->health, 0.0f);
    EXPECT_TRUE(animator(*p).isInState("Death"));
    // dead: the keys do nothing any more
    const float x = p->transform().position().x;
    holdKey(engine::Key::Right, 20);
    EXPECT_NEAR(p->transform().position().x, x, 1e-3);
}

TEST_F(PlayerTest, WalkingOffALedgeLeavesOneJumpInTheAir) {
    ground(-6, 0.5f, 3.0f); // a high ledge ending at x = 0.5
    Player* p = hero({-1, 3.05f});
    h.step(20);
    input().injectKeyDown(engine::Key::Right);
    ASSERT_TRUE(stepUntil([&] { return p->transform().position().y < 2.8f; }, 120));
    input().injectKeyUp(engine::Key::Right);
    EXPECT_FALSE(p->isJumping);
    EXPECT_LT(body(*p).velocity.y, 0.0f);
    h.pressKey(engine::Key::Space);
    h.step();
    EXPECT_TRUE(p->isJumping);
    EXPECT_GT(body(*p).velocity.y, 3.0f); // the air jump
    // and no second one
    const float vy = body(*p).velocity.y;
    h.pressKey(engine::Key::Space);
    h.step();
    EXPECT_LT(body(*p).velocity.y, vy);
}

TEST_F(PlayerTest, AHeroJumpingIntoAWallWhileRunningSlidesDownIt) {
    ground(-6, 6);
    box("Wall", {1.5f, 2.0f}, {1.0f, 4.0f}, "untagged"); // a step too high to jump onto
    Player* p = hero({0, 0.05f});
    h.step(10);
    input().injectKeyDown(engine::Key::Right);
    h.pressKey(engine::Key::Space);
    ASSERT_TRUE(stepUntil([&] { return body(*p).velocity.y < 0.0f; }, 120));
    // Still pushing right against the wall, the hero comes back down to the ground.
    EXPECT_TRUE(stepUntil([&] { return p->transform().position().y < 0.1f; }, 90))
        << "stuck at y " << p->transform().position().y;
    input().injectKeyUp(engine::Key::Right);
}

TEST_F(PlayerTest, OnlyPlatformsEndAJump) {
    struct Case {
        const char* name;
        const char* tag; // of the block the hero lands on
        bool jumpsAgain;
    };
    const Case cases[] = {
        {"a platform", "plataformas", true},
        {"a crate that is no platform", "Untagged", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.scene().clear();
        ground(-6, 6, 0.0f, "Untagged"); // the floor itself is no platform here
        box("Block", {1.2f, 0.25f}, {1.2f, 0.5f}, c.tag);
        Player* p = hero({0, 0.05f});
        h.step(20);
        p->isJumping = false; // as on a platform
        h.pressKey(engine::Key::Space);
        ASSERT_TRUE(p->isJumping);
        input().injectKeyDown(engine::Key::Right); // onto the block
        h.step(12);
        input().injectKeyUp(engine::Key::Right);
        h.step(120);
        ASSERT_NEAR(p->transform().position().y, 0.5f, 0.05f) << "not on the block";
        EXPECT_EQ(p->isJumping, !c.jumpsAgain);
        h.pressKey(engine::Key::Space);
        h.step();
        EXPECT_EQ(body(*p).velocity.y > 3.0f, c.jumpsAgain);
    }
}

TEST_F(PlayerTest, JumpIsAForceOfOnePhysicsStep) {
    Player* p = heroOnGround();
    h.pressKey(engine::Key::Space);
    // the force acts in the next physics step: velocity jumpForce / mass x step
    const float expected = p->jumpForce / body(*p).mass * kFrame;
    EXPECT_NEAR(body(*p).velocity.y, expected, 0.5f);
    EXPECT_TRUE(animator(*p).isInState("Jump"));
    // back on the platform it may jump again
    ASSERT_TRUE(stepUntil([&] { return !p->isJumping; }, 240));
    EXPECT_NEAR(p->transform().position().y, 0.0f, 0.05f);
}

TEST_F(PlayerTest, LadderHoldsTheHeroUntilItLeaves) {
    ground(-6, 6, -5.0f); // far below
    ladder({0, 2}, {0.8f, 3});
    Player* p = hero({0, 1.5f});
    h.step(3);
    ASSERT_TRUE(p->OnLadder);
    const float y = p->transform().position().y;
    h.step(60);
    EXPECT_NEAR(p->transform().position().y, y, 1e-3) << "hangs without vertical input";
    EXPECT_FLOAT_EQ(body(*p).gravityScale, 0.0f);
    // climbing
    holdKey(engine::Key::Up, 30);
    EXPECT_NEAR(p->transform().position().y, y + p->climpSpeed * 0.5f, 0.15f);
    // off the side: gravity is back at the next physics step
    input().injectKeyDown(engine::Key::Right);
    ASSERT_TRUE(stepUntil([&] { return !p->OnLadder; }, 60));
    h.step();
    input().injectKeyUp(engine::Key::Right);
    EXPECT_FLOAT_EQ(body(*p).gravityScale, 1.0f);
    EXPECT_LT(body(*p).velocity.y, 0.0f);
}

TEST_F(PlayerTest, HammerSwingShowsTheHammerOnTheFacingSide) {
    struct Case {
        const char* name;
        engine::Key turn; // tapped before the swing
        bool left;
    };
    const Case cases[] = {{"facing right", engine::Key::Right, false},
                          {"facing left", engine::Key::Left, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.scene().clear();
        Player* p = heroOnGround();
        holdKey(c.turn, 1);
        h.step(5);
        EXPECT_EQ(sprite(*p).flipX, c.left);
        h.pressKey(engine::Key::X);
        EXPECT_TRUE(p->isAttacking);
        ASSERT_TRUE(stepUntil([&] { return p->hammer->activeSelf(); }, 10));
        EXPECT_EQ(p->hammer->transform.localPosition.x < 0, c.left);
        EXPECT_TRUE(p->facingRight) << "the hero only mirrors its sprite";
        // a second press during the swing starts nothing new; the swing ends
        h.pressKey(engine::Key::X);
        ASSERT_TRUE(stepUntil([&] { return !p->isAttacking; }, 60));
        EXPECT_FALSE(p->hammer->activeSelf());
        EXPECT_TRUE(animator(*p).isInState("Idle"));
    }
}

TEST_F(PlayerTest, SwingBeforeAHitIsNeverCutShort) {
    // A hit during the swing waits for its end, so the attack always ends and the next
    // press swings again.
    Player* p = heroOnGround();
    h.pressKey(engine::Key::X);
    hazard(h.scene(), {0, 0.5f});
    ASSERT_TRUE(stepUntil([&] { return !p->isAttacking; }, 60));
    EXPECT_FLOAT_EQ(p->health, 2.0f);
    h.step(30);
    h.pressKey(engine::Key::X);
    EXPECT_TRUE(p->isAttacking);
    EXPECT_TRUE(stepUntil([&] { return !p->isAttacking; }, 60));
}

TEST_F(PlayerTest, KnifeLeavesToTheRightAndFlies) {
    Player* p = heroOnGround();
    holdKey(engine::Key::Left, 1);
    h.pressKey(engine::Key::Z);
    h.step(2);
    const auto knives = h.scene().findTagged("knife");
    ASSERT_EQ(knives.size(), 1u);
    const float x = knives[0]->transform.position().x;
    h.step(10);
    EXPECT_GT(knives[0]->transform.position().x, x + 1.0f);
    EXPECT_TRUE(p->facingRight);
}

TEST_F(PlayerTest, DeathAnimationEndsTheStage) {
    Player* p = heroOnGround();
    p->health = 1;
    hazard(h.scene(), {0, 0.5f});
    EXPECT_TRUE(stepUntil([&] { return h.scene().name() == "end"; }, 120));
}
