// The stage's enemies and boss as they come from their templates: what each carries for its
// code, a patrol that meets a hero standing still and strikes on its rhythm, a thrower whose
// knife reaches the hero, the boss's fan and trap over a hero below, and the boss's health
// bar on the overlay.

#include "StageFixture.h"

#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "stage/AttackArea.h"
#include "stage/Boss1Enemy.h"
#include "stage/BossHealthBar.h"
#include "stage/BossShootState.h"
#include "stage/BossTrap.h"
#include "stage/BossTrapState.h"
#include "stage/Bullet.h"
#include "stage/EnemyAnimation.h"
#include "stage/EnemySight.h"
#include "stage/MeleeReach.h"
#include "stage/PatrolEnemy.h"
#include "stage/RangedEnemy.h"
#include "stage/RunEnemy.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

using namespace stagetest;

namespace {

// These paths are wrapped in engine::TemplateRef, either directly by a test or through spawn, so
// each must match a template by its exact text.
constexpr const char* kPatrol = "templates/stage/PatrolEnemy";
constexpr const char* kRun = "templates/stage/RunEnemy";
constexpr const char* kRanged = "templates/stage/RangedEnemy";
constexpr const char* kBoss = "templates/stage/Boss";
constexpr const char* kShot = "templates/stage/EnemyShot";

// The result points into c.states, so it is good only while the controller keeps that list
// unchanged. A negative index, meaning no such state, becomes nullptr, which callsOnEnd and
// callsEvent accept.
const engine::AnimatorState* state(const engine::AnimatorController& c, const std::string& name) {
    const int i = c.stateIndex(name);
    return i < 0 ? nullptr : &c.states[std::size_t(i)];
}

// A missing state, or one without an end call, gives false instead of a crash, so the caller's
// EXPECT_TRUE reports it. Only the function's name is compared.
bool callsOnEnd(const engine::AnimatorState* s, const std::string& fn) {
    return s && s->onEnd && s->onEnd->function == fn;
}

// One matching event anywhere in the animation is enough; its moment is not checked. A null state
// gives false.
bool callsEvent(const engine::AnimatorState* s, const std::string& fn) {
    return s && std::any_of(s->events.begin(), s->events.end(),
                            [&](const engine::AnimationEvent& e) { return e.call.function == fn; });
}

// Looks at direct children only and returns the first with that name, whether active or not: the
// switched-off AttackArea is found this way too. Gives nullptr if there is none.
engine::GameObject* child(engine::GameObject& o, const std::string& name) {
    for (const auto& c : o.children())
        if (c->name == name)
            return c.get();
    return nullptr;
}

} // namespace

class EnemyTemplatesTest : public StageFixture {
protected:
    // T must sit on the template's root object. One frame runs before the turn, so callers start
    // counting a frame after the enemy appeared. faceLeft turns only an enemy that still faces
    // right; one that already faces left, as the boss does, stays as it is.
    template <class T> T* spawn(const char* tmpl, engine::Vec2 at, bool faceLeft = false) {
        engine::GameObject* o =
            h.scene().instantiate(engine::TemplateRef(tmpl), engine::Vec3{at, 0});
        T* e = o->get<T>();
        h.step();
        if (faceLeft && e->facingRight)
            e->ChangeDirection();
        return e;
    }
    /// Writes a picture of the frame for review when the screenshots folder exists.
    void shot(const std::string& name) {
        // The folder is made on demand. The screenshot's result is not asserted, so a picture that
        // fails to be written does not fail the test.
        std::filesystem::create_directories(GATEHOLD_STAGE_SHOTS_DIR);
        h.screenshot(std::filesystem::path(GATEHOLD_STAGE_SHOTS_DIR) / (name + ".png"));
    }
    /// Frames (from now) at which the hero loses a life, over `frames` frames.
    std::vector<int> hitsOn(Player& hero, int frames, std::size_t stopAfter = 99) {
        // A hit is a frame that ends with less health than the one before, so two losses within
        // one frame count once. The level is taken anew every frame: 3, 2, 3, 2 gives two hits,
        // the heal between them none. Reaching stopAfter ends the loop before another step,
        // leaving the scene in the frame of the last hit.
        std::vector<int> hits;
        float lives = hero.health;
        for (int f = 0; f < frames && hits.size() < stopAfter; ++f) {
            h.step();
            if (hero.health < lives)
                hits.push_back(f);
            lives = hero.health;
        }
        return hits;
    }
};

TEST_F(EnemyTemplatesTest, EveryEnemyCarriesWhatItsCodeNeeds) {
    struct Case {
        const char* tmpl;
        const char* tag;
        bool melee;  // a reach and a hurting area for the swing
        bool ranged; // throws a "bullet_enemy" shot from its attack animation
        bool boss;
        bool solid; // a body that stops the hero; the boss's body is a trigger, so that it
                    // walks through a hero in its way instead of shoving it out of its sight
    };
    const Case cases[] = {
        {kPatrol, "guarda", true, false, false, true},
        {kRun, "inimigo_voador", true, false, false, true},
        {kRanged, "inimigo", false, true, false, true},
        {kBoss, "boss", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tmpl);
        // Each template is checked alone, so nothing from the row before can touch it or be found
        // in its place. A failed ASSERT ends the whole test, and the rows after it are then not
        // checked.
        h.scene().clear();
        engine::GameObject* o = h.scene().instantiate(engine::TemplateRef(c.tmpl), engine::Vec3{});
        h.step();
        auto* e = o->get<Enemy>();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(o->tag, c.tag);
        auto* box = o->get<engine::BoxCollider2D>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->isTrigger, !c.solid) << "the body is solid, or the boss's a trigger";
        EXPECT_EQ(box->layer, "StageEnemy");
        EXPECT_EQ(e->boxCollider.get(), box);
        ASSERT_NE(o->get<engine::Rigidbody2D>(), nullptr);
        EXPECT_EQ(o->get<engine::Rigidbody2D>()->bodyType, engine::BodyType::Kinematic);
        EXPECT_NE(e->MySound.get(), nullptr);
        EXPECT_GT(e->health, 0.0f);
        EXPECT_EQ(std::count(e->damageSources.begin(), e->damageSources.end(), "bullet_enemy"), 0)
            << "its own shots never hurt it";
        // Counting to exactly 1 fails on a second "hammer" entry as well as on a missing one.
        EXPECT_EQ(std::count(e->damageSources.begin(), e->damageSources.end(), "hammer"), 1);

        engine::GameObject* sight = child(*o, "Sight");
        ASSERT_NE(sight, nullptr);
        ASSERT_NE(sight->get<EnemySight>(), nullptr);
        EXPECT_EQ(sight->get<EnemySight>()->enemy.get(), e);
        EXPECT_TRUE(sight->get<engine::BoxCollider2D>()->isTrigger);
        EXPECT_EQ(sight->get<engine::BoxCollider2D>()->layer, "StageEnemy");

        const engine::AnimatorController* ctrl = e->animator->controllerData();
        ASSERT_NE(ctrl, nullptr);
        for (const char* t : {"attack", "damage", "death"})
            EXPECT_TRUE(EnemyAnimation::hasTrigger(*e, t)) << t;
        // Taken with the next check, this says that the parameter exists and is no trigger. The
        // index alone would also accept a trigger named "walk".
        EXPECT_FALSE(EnemyAnimation::hasTrigger(*e, "walk")) << "walk is the boolean";
        EXPECT_GE(ctrl->parameterIndex("walk"), 0);
        EXPECT_TRUE(callsOnEnd(state(*ctrl, "Death"), "Death"));

        if (c.melee) {
            engine::GameObject* reach = child(*o, "Reach");
            ASSERT_NE(reach, nullptr);
            EXPECT_EQ(reach->get<MeleeReach>()->enemy.get(), e);
            engine::GameObject* area = child(*o, "AttackArea");
            ASSERT_NE(area, nullptr);
            EXPECT_EQ(area->tag, "inimigo") << "a tag the hero lists among its damage sources";
            EXPECT_FALSE(area->activeSelf()) << "it hurts only while swinging";
            EXPECT_EQ(o->get<AttackArea>()->area.get(), area);
            EXPECT_TRUE(callsEvent(state(*ctrl, "Attack"), "Open"));
            EXPECT_TRUE(callsOnEnd(state(*ctrl, "Attack"), "Close"));
            // wider than the body, but within the melee range of a hero touching it
            const float reachHalf = reach->get<engine::BoxCollider2D>()->size.x / 2;
            // The reach is bounded on both sides. With a reach 1.2 wide, the half is 0.6: the body
            // must then be narrower than 1.2 and atackRange more than 0.83.
            EXPECT_GT(reachHalf, box->size.x / 2);
            EXPECT_LT(reachHalf + 0.23f, e->atackRange);
        }
        if (c.ranged || c.boss) {
            EXPECT_NE(e->knifePos.get(), nullptr);
            ASSERT_FALSE(e->thrownObject.empty());
            // Made far below the enemy at the origin. No frame runs after this within the case, so
            // the shot is read just as its template sets it up and cannot fly or hit anything.
            engine::GameObject* shotObj =
                h.scene().instantiate(e->thrownObject, engine::Vec3{0, -20, 0});
            EXPECT_EQ(shotObj->tag, "bullet_enemy");
            EXPECT_EQ(shotObj->get<engine::Collider2D>()->layer, "Projectile");
            EXPECT_EQ(shotObj->get<engine::Rigidbody2D>()->bodyType, engine::BodyType::Kinematic);
            EXPECT_NE(shotObj->get<Bullet>(), nullptr);
        }
        if (c.ranged) {
            const engine::AnimatorState* attack = state(*ctrl, "Attack");
            ASSERT_NE(attack, nullptr);
            ASSERT_TRUE(callsEvent(attack, "attack"));
        }
        if (c.boss) {
            // The cast is unchecked and rests on the table: only the kBoss row sets the boss flag.
            auto* b = static_cast<Boss1Enemy*>(e);
            // The facing flag and the mirrored scale are stored separately, so both are checked;
            // if they disagreed, the boss would be drawn looking away from where its code thinks
            // it faces.
            EXPECT_FALSE(b->facingRight) << "it starts facing the arena's left end";
            EXPECT_EQ(o->transform.localScale.x, -1.0f);
            const int jump = ctrl->parameterIndex("jump");
            ASSERT_GE(jump, 0);
            EXPECT_EQ(ctrl->parameters[std::size_t(jump)].type, engine::ParameterType::Bool);
            engine::GameObject* hurt = child(*o, "Hurt");
            ASSERT_NE(hurt, nullptr);
            EXPECT_EQ(hurt->tag, "boss");
            engine::GameObject* trap = h.scene().instantiate(b->trap, engine::Vec3{0, -20, 0});
            ASSERT_NE(trap->get<BossTrap>(), nullptr);
            EXPECT_NE(trap->get<BossTrap>()->shootPos.get(), nullptr);
            EXPECT_EQ(trap->get<engine::Collider2D>(), nullptr) << "a trap has no collider";
            EXPECT_FALSE(trap->get<BossTrap>()->shoot.empty());
        }
    }
}

TEST_F(EnemyTemplatesTest, APatrolMeetingAHeroStandingStillStrikesEveryThreeSeconds) {
    Player* hero = heroOnGround();
    hero->health = 5; // to count three blows without the stage ending
    auto* e = spawn<PatrolEnemy>(kPatrol, {2.5f, 0}, true);
    camera({0.5f, 1.5f});

    // The 540 frames leave room for the slowest run that still passes: a first blow at frame 149
    // and two gaps of 186 end at 521. Stopping at the third blow is what makes the exact health of
    // 5 - 3 = 2 hold below.
    const std::vector<int> hits = hitsOn(*hero, 60 * 9, 3);
    ASSERT_EQ(hits.size(), 3u) << "lives left " << hero->health;
    EXPECT_LT(hits[0], 150) << "it walks up and strikes at once";
    EXPECT_NEAR(hits[1] - hits[0], 180, 6);
    EXPECT_NEAR(hits[2] - hits[1], 180, 6);
    EXPECT_FLOAT_EQ(hero->health, 2.0f);
    EXPECT_GT(e->transform().position().x, hero->transform().position().x + 0.5f)
        << "it stopped in front of the hero instead of shoving it along";
}

TEST_F(EnemyTemplatesTest, AnIdlePatrolOutOfReachHurtsNobody) {
    Player* hero = heroOnGround();
    auto* e = spawn<PatrolEnemy>(kPatrol, {3.5f, 0}, true);
    e->movementSpeed = 0; // a patrol standing still, a step out of reach
    // Five seconds is longer than the three between a patrol's strikes, so even one that began
    // late in its rhythm would show up here.
    EXPECT_TRUE(hitsOn(*hero, 60 * 5).empty());
    EXPECT_FLOAT_EQ(hero->health, 3.0f);
}

TEST_F(EnemyTemplatesTest, ARunnerChasesTheHeroItSeesAndStrikes) {
    Player* hero = heroOnGround();
    auto* e = spawn<RunEnemy>(kRun, {4.0f, 0}, true);
    camera({1.5f, 1.5f});
    h.step(30);
    // A runner without a target stands still, so any move to the left shows that its sight has
    // found the hero.
    EXPECT_LT(e->transform().position().x, 4.0f) << "it saw the hero and ran";
    shot("enemy_runner_chasing");
    const std::vector<int> hits = hitsOn(*hero, 60 * 3, 1);
    EXPECT_EQ(hits.size(), 1u);
}

TEST_F(EnemyTemplatesTest, AThrowersKnifeReachesTheHero) {
    Player* hero = heroOnGround();
    auto* e = spawn<RangedEnemy>(kRanged, {4.5f, 0}, true);
    camera({2.0f, 1.5f});
    bool pictured = false;
    std::vector<int> hits;
    float lives = hero->health;
    for (int f = 0; f < 60 * 3 && hits.empty(); ++f) {
        h.step();
        // The eight extra frames let the knife fly clear of the hand for the picture. They are not
        // counted in f, so a hit at f = 61 comes after 70 stepped frames; the recorded number can
        // only be too low, which keeps the check for more than 60 strict. A hit during those eight
        // frames is still noticed by the health comparison below.
        if (!pictured && !h.scene().findObjectsOfType<Bullet>().empty()) {
            h.step(8);
            shot("enemy_thrower_throwing");
            pictured = true;
        }
        if (hero->health < lives)
            hits.push_back(f);
    }
    ASSERT_EQ(hits.size(), 1u) << "the knife never reached the hero";
    EXPECT_GT(hits[0], 60) << "the first throw comes a second after it saw the hero";
    EXPECT_FLOAT_EQ(e->transform().position().x, 4.5f) << "a thrower never moves";
}

// Tests of this fixture get spawn, shot and hitsOn from the base; the base's own tests are not run
// again for it.
class BossTemplateTest : public EnemyTemplatesTest {
protected:
    /// A small arena: ground from -10 to 10, the four markers, the boss at `at` facing left.
    Boss1Enemy* arena(float at) {
        // The markers come before the boss because spawn already runs a frame, and the boss should
        // have all four around it from its first one. The ground is not laid here: callers do that
        // beforehand.
        marker("leftColider", {-8, 0.6f}, {0.4f, 1.2f});
        marker("rightColider", {8, 0.6f}, {0.4f, 1.2f});
        marker("centerColider", {0, 0.6f}, {0.4f, 1.2f});
        marker("centerTopColider", {0, 4.2f}, {0.4f, 1.2f});
        return spawn<Boss1Enemy>(kBoss, {at, 0});
    }
};

TEST_F(BossTemplateTest, TheFanFromTheTopHurtsAHeroStandingBelow) {
    ground(-10, 10);
    // The qualification is needed: inside its own initializer the new variable hero already hides
    // the fixture's method of the same name.
    Player* hero = StageFixture::hero({-1.2f, 0.05f});
    // The hero starts slightly above the ground, and these frames let it settle before there is a
    // boss to disturb it.
    h.step(30);
    Boss1Enemy* b = arena(0);
    // Puts the boss straight into shooting, so the test does not depend on how or when it would
    // get there by itself.
    b->ChangeState(std::make_unique<BossShootState>());
    camera({0, 2.5f});
    std::vector<int> hits;
    float lives = hero->health;
    bool pictured = false;
    for (int f = 0; f < 150; ++f) {
        h.step();
        // Waits for the frame in which all seven shots exist together. The six frames stepped for
        // the picture are not counted in f, and losses within them show up as a single hit in the
        // comparison below.
        if (!pictured && h.scene().findObjectsOfType<Bullet>().size() == 7) {
            h.step(6);
            shot("boss_fan");
            pictured = true;
        }
        if (hero->health < lives)
            hits.push_back(f);
        lives = hero->health;
    }
    EXPECT_TRUE(pictured) << "the boss never fired its fan";
    EXPECT_EQ(hits.size(), 1u) << "one life lost to the fan";
}

TEST_F(BossTemplateTest, ATrapDropsItsShotOnTheHeroBelow) {
    ground(-10, 10);
    Player* hero = StageFixture::hero({-3.0f, 0.05f});
    h.step(30);
    Boss1Enemy* b = arena(0);
    // The target is given by hand and before the state change, so the trap state has it from the
    // moment it is entered, whatever the boss's sight has found.
    b->Target = engine::Handle<engine::GameObject>(&hero->gameObject());
    b->ChangeState(std::make_unique<BossTrapState>());
    camera({-1, 2.5f});
    h.step(20);
    // An ASSERT, since the trap is dereferenced just below and a missing one must end the test
    // here.
    ASSERT_TRUE(b->instance.exists()) << "a trap was hung";
    shot("boss_trap_hanging");
    EXPECT_GT(b->instance->transform.position().y, hero->transform().position().y);
    const std::vector<int> hits = hitsOn(*hero, 40, 1);
    EXPECT_EQ(hits.size(), 1u) << "the trap's shot hurt the hero";
    shot("boss_trap_dropped");
}

TEST_F(BossTemplateTest, TheHealthBarShowsOnceTheBossMeetsTheHeroAndFollowsItsHealth) {
    // The overlay is made before any boss exists, so the bar has to pick up a boss that arrives
    // later.
    engine::GameObject* controls =
        h.scene().instantiate(engine::TemplateRef(kControlsTemplate), engine::Vec3{});
    h.step();
    auto* bar = controls->getInChildren<BossHealthBar>(false);
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->visible()) << "no boss, no bar";

    ground(-10, 10);
    Boss1Enemy* b = arena(6);
    h.step(5);
    EXPECT_FALSE(bar->visible()) << "the boss has not met the hero yet";

    Player* p = hero({-9.5f, 0.05f}); // outside the arena, out of the boss's sight
    h.step(10);
    EXPECT_FALSE(bar->visible());
    // Moves the hero in one jump from 1.5 units outside the left marker at -8 to 1 unit inside it,
    // without walking through the space between.
    p->transform().setPosition(engine::Vec2{-7.0f, 0.05f}); // steps into the arena
    h.step(3);
    EXPECT_TRUE(bar->visible());
    EXPECT_FLOAT_EQ(bar->shown(), 1.0f);

    // Read before the first knife, so it serves as the full bar. Each knife takes one point: a
    // full health of 10 would give 0.9, 0.8 and 0.7.
    const float full = b->health;
    for (int hit = 1; hit <= 3; ++hit) {
        // Placed from the boss's present position in each round, because the boss may have moved
        // since the last one. The knife is destroyed before the long wait so that it cannot strike
        // again during it.
        engine::GameObject* knife =
            marker("knife", b->transform().position().xy() + engine::Vec2{0, 1}, {0.2f, 0.2f});
        h.step(3);
        knife->destroy();
        h.step(30);
        EXPECT_NEAR(bar->shown(), (full - hit) / full, 1e-4f) << "after hit " << hit;
        EXPECT_NEAR(bar->fill->fillAmount, (full - hit) / full, 1e-4f);
    }
    camera({0, 2.5f});
    shot("boss_health_bar");
    // Set directly, with no hit, to show that the bar reads the health itself and reaches empty
    // within a frame. The boss object still exists here; the bar is expected to hide only once it
    // is destroyed.
    b->health = 0;
    h.step();
    EXPECT_FLOAT_EQ(bar->fill->fillAmount, 0.0f);
    b->gameObject().destroy();
    h.step(2);
    EXPECT_FALSE(bar->visible()) << "the boss is gone";
}

class Fase1EnemiesTest : public EnemyTemplatesTest {
protected:
    Player* loadFase1() {
        h.scene().load("fase1");
        h.step(2);
        Player* p = Player::Instance();
        // ASSERT cannot be used in a function that returns a value, so a missing hero is only
        // recorded as a failure and the null is still returned.
        EXPECT_NE(p, nullptr);
        return p;
    }
    /// The hero put down at `x` on the surface `y`, then `frames` frames played.
    void heroAt(Player& p, float x, float y, int frames) {
        // The small lift keeps the hero from starting inside the surface. Its velocity is cleared
        // because a change of position alone would let an earlier run or fall carry on at the new
        // place.
        p.transform().setPosition(engine::Vec2{x, y + 0.05f});
        body(p).velocity = {};
        h.step(frames);
    }
};

TEST_F(Fase1EnemiesTest, EveryEnemyIsSeenBeforeItSeesTheHero) {
    loadFase1();
    const auto enemies = h.scene().findObjectsOfType<Enemy>();
    // Without a minimum, a level that loaded no enemies would pass the loop without checking
    // anything. The boss counts towards the nine.
    ASSERT_GE(enemies.size(), 9u);
    int boss = 0;
    for (Enemy* e : enemies) {
        SCOPED_TRACE(e->gameObject().name);
        engine::GameObject* sight = child(e->gameObject(), "Sight");
        ASSERT_NE(sight, nullptr);
        const auto* box = sight->get<engine::BoxCollider2D>();
        // The distance from the enemy to the far edge of its sight: a sight centred 2 units ahead
        // and 6 wide reaches 2 + 3 = 5, under the 6.4 that is half the view. The absolute value
        // makes it work for both facings.
        const float reachAhead =
            std::abs(sight->transform.position().x - e->transform().position().x) + box->size.x / 2;
        // The boss is left out of the distance and facing checks and only counted, so that the
        // level is known to have exactly one.
        if (dynamic_cast<Boss1Enemy*>(e)) {
            ++boss;
            continue;
        }
        // the view is 12.8 units wide, and the camera keeps the hero behind its middle
        EXPECT_LT(reachAhead, 6.4f) << "the hero sees it first";
        const float ahead = sight->transform.position().x - e->transform().position().x;
        // Compares sides by sign. A sight centred exactly on its enemy gives 0, which counts as
        // looking left.
        EXPECT_EQ(ahead > 0, e->facingRight) << "it looks the way it faces";
    }
    EXPECT_EQ(boss, 1);
}

TEST_F(Fase1EnemiesTest, EachKindInActionInTheLevel) {
    Player* p = loadFase1();
    p->health = 50; // a long look at every fight
    struct Look {
        const char* name;
        float x, y; // where the hero stands
        int frames;
    };
    // The looks share one running level, so enemies keep whatever state the earlier looks left
    // them in and the order matters. Together they play 460 frames, which the raised health must
    // outlast. The frame counts decide what each picture catches; y is the surface, to which
    // heroAt adds its lift.
    const Look looks[] = {
        {"fase1_patrol_attacking", 22.0f, 1, 100},
        {"fase1_runner_chasing", 34.5f, 1, 25},
        {"fase1_thrower_throwing", 62.0f, 2, 95},
        {"fase1_arena", 114.0f, 2, 240},
    };
    for (const Look& l : looks) {
        heroAt(*p, l.x, l.y, l.frames);
        shot(l.name);
    }
    EXPECT_GT(p->health, 0.0f);
}
