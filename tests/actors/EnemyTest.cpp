// The actor base: state changes, the per-frame rule, the touch rules with the damage
// routine, turning and the movement operations.

#include "actors/Enemy.h"
#include "actors/ActorTypes.h"
#include "actors/PatrolState.h"
#include "actors/PlayAudioPlayer.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/harness/Harness.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

/// A state that writes what happens to it into a shared log.
class LoggingState : public IEnemyState {
public:
    // The log is held by reference, so it has to live longer than the state; the name is the
    // state's own copy.
    LoggingState(std::string name, std::vector<std::string>& log)
        : name_(std::move(name)), log_(log) {}
    void Execute() override { log_.push_back(name_ + ".Execute"); }
    // The "(current)" suffix is added only if the enemy already returns this state from
    // CurrentState() when Enter runs, which lets the tests check that order from the log alone.
    void Enter(Enemy& enemy) override {
        owner = &enemy;
        log_.push_back(name_ + ".Enter" + (enemy.CurrentState() == this ? "(current)" : ""));
        // Kept as the last statement: the nested ChangeState replaces this state, so none of its
        // members are used afterwards.
        if (next)
            enemy.ChangeState(std::move(next));
    }
    void Exit() override { log_.push_back(name_ + ".Exit"); }
    void OnTriggerEnter(engine::Collider2D&) override { log_.push_back(name_ + ".TriggerEnter"); }
    void OnTriggerExit(engine::Collider2D&) override { log_.push_back(name_ + ".TriggerExit"); }

    Enemy* owner = nullptr;
    std::unique_ptr<IEnemyState> next; ///< changed to from inside Enter

private:
    std::string name_;
    std::vector<std::string>& log_;
};

constexpr const char* kController = "animations/enemies/enemy_0.json";

class EnemyTest : public ::testing::Test {
protected:
    // The logs outlive the harness: states still hear contacts end while the scene goes.
    std::vector<std::string> stillLog; ///< what the standing state of makeEnemy saw
    std::vector<std::string> log;      ///< what the states of a test saw
    // Members are destroyed in reverse order of declaration, so this has to stay below both logs.
    engine::Harness h;

    void SetUp() override { registerActorTypes(); }
    // The time scale is static, so a changed value would carry over into the next test.
    void TearDown() override { engine::Time::setTimeScale(1.0f); }

    /// A started Enemy with a sprite, an animator and, when asked, a damage sound, left
    /// standing in a state that does nothing (patrolling would walk it).
    Enemy* makeEnemy(bool withSound = false) {
        engine::GameObject* o = h.scene().createObject("Walker");
        o->setActive(false); // woken below, once its fields are set
        o->add<engine::SpriteRenderer>()->sprite = "art/enemies/enemy_00_goblin_front_left_0.svg";
        o->add<engine::Animator>()->controller = kController;
        if (withSound) {
            engine::GameObject* s = h.scene().createObject("SoundDamage", o);
            s->add<engine::AudioSource>()->clip = "sounds/damage.ogg";
            o->add<PlayAudioPlayer>()->damage =
                engine::Handle<engine::AudioSource>(s->get<engine::AudioSource>());
        }
        // Added after the sprite, animator and sound, and while the object is still inactive, so
        // they are all in place when the enemy starts.
        Enemy* e = o->add<Enemy>();
        o->setActive(true);
        // This frame starts the enemy, which puts it in its patrol state. Only then can the silent
        // state replace it; the position and the walk flag that patrolling may have changed are
        // put back below.
        h.step();
        e->ChangeState(std::make_unique<LoggingState>("Still", stillLog));
        // Back to where it stood before the patrol state's first step.
        e->transform().setPosition(engine::Vec3{0, 0, 0});
        e->gameObject().get<engine::Animator>()->setBool("walk", false);
        return e;
    }
    engine::Animator& animator(Enemy* e) { return *e->gameObject().get<engine::Animator>(); }
};

} // namespace

// The object has neither an animator nor a sound component, so this also shows that an enemy
// starts without them and leaves both handles empty.
TEST_F(EnemyTest, StartsInAPatrolState) {
    engine::GameObject* o = h.scene().createObject("Walker");
    Enemy* e = o->add<Enemy>();
    h.step();
    EXPECT_NE(dynamic_cast<PatrolState*>(e->CurrentState()), nullptr);
    EXPECT_FALSE(e->animator.exists());
    EXPECT_FALSE(e->MySound.exists());
}

// The exit of the standing state goes to stillLog, so log holds only A and B. A leaves before B
// enters, and each is already current in its own Enter.
TEST_F(EnemyTest, ChangingStateExitsTheOldOneThenEntersTheNewOneAsCurrent) {
    Enemy* e = makeEnemy();
    e->ChangeState(std::make_unique<LoggingState>("A", log));
    e->ChangeState(std::make_unique<LoggingState>("B", log));
    EXPECT_EQ(log, (std::vector<std::string>{"A.Enter(current)", "A.Exit", "B.Enter(current)"}));
}

// A's Enter changes to B before the outer ChangeState has returned. The outer call must not put A
// back afterwards, nor enter or exit either state a second time. The raw pointer to B is taken
// first because ownership moves into A and then into the enemy.
TEST_F(EnemyTest, AStateThatChangesStateInItsEnterLeavesTheSecondOneCurrent) {
    Enemy* e = makeEnemy();
    auto first = std::make_unique<LoggingState>("A", log);
    auto second = std::make_unique<LoggingState>("B", log);
    LoggingState* b = second.get();
    first->next = std::move(second);
    e->ChangeState(std::move(first));
    EXPECT_EQ(e->CurrentState(), b);
    EXPECT_EQ(log, (std::vector<std::string>{"A.Enter(current)", "A.Exit", "B.Enter(current)"}));
}

TEST_F(EnemyTest, RunsItsStateEveryFrameOnlyWhileAliveAndNotTakingDamage) {
    Enemy* e = makeEnemy();
    e->ChangeState(std::make_unique<LoggingState>("A", log));
    // Drops the entry written by Enter, so the size counts executed frames: two steps give 2, and
    // it stays 2 through both blocked stretches.
    log.clear();
    h.step(2);
    EXPECT_EQ(log.size(), 2u);
    e->TakingDamage = true;
    h.step(2);
    EXPECT_EQ(log.size(), 2u);
    // Cleared again so that zero health alone is what holds the state back in the last two frames.
    e->TakingDamage = false;
    e->health = 0.0f;
    h.step(2);
    EXPECT_EQ(log.size(), 2u);
}

// Health goes 2, 1, 0, -1: it is not clamped, and each touch counts even after death. No frame is
// stepped between the touches, so the animator has no chance to consume a trigger before it is
// checked.
TEST_F(EnemyTest, TouchesBySeveralDamageSourcesInOneFrameEachTakeOnePointAndTriggerDeathOnce) {
    Enemy* e = makeEnemy();
    e->health = 2.0f;
    e->damageSources = {"Hammer"};
    engine::GameObject* hammer = h.scene().createObject("Hammer");
    hammer->tag = "Hammer";
    for (int i = 0; i < 3; ++i)
        e->touchedBy(*hammer);
    EXPECT_FLOAT_EQ(e->health, -1.0f);
    EXPECT_TRUE(e->execDeath);
    EXPECT_TRUE(animator(e).isTriggerSet("death"));
    EXPECT_TRUE(animator(e).isTriggerSet("damage")) << "the first hit was survived";
    // Cleared by hand so that a second death trigger would show. The fourth touch still takes a
    // point, down to -2, but leaves the trigger unset.
    animator(e).resetTrigger("death");
    e->touchedBy(*hammer);
    EXPECT_FLOAT_EQ(e->health, -2.0f);
    EXPECT_FALSE(animator(e).isTriggerSet("death")) << "death is triggered once";
}

// Needs the enemy built with its sound child, as the play count is read from the audio device by
// clip name. One touch takes health from 3 to 2 and plays the clip once.
TEST_F(EnemyTest, ASurvivedTouchPlaysTheDamageSoundAndTriggersDamage) {
    Enemy* e = makeEnemy(true);
    e->health = 3.0f;
    e->damageSources = {"Hammer"};
    engine::GameObject* hammer = h.scene().createObject("Hammer");
    hammer->tag = "Hammer";
    e->touchedBy(*hammer);
    EXPECT_FLOAT_EQ(e->health, 2.0f);
    EXPECT_EQ(h.engine().audio().playCount("sounds/damage.ogg"), 1);
    EXPECT_TRUE(animator(e).isTriggerSet("damage"));
    EXPECT_FALSE(e->execDeath);
}

// Corpse and rock carry the same damaging tag, so the only difference is that the corpse has an
// Enemy with no health left. The corpse leaves health at 5, the rock takes it to 4.
TEST_F(EnemyTest, TheTouchOfADeadActorDoesNoHarmButAnObjectWithoutActorDoes) {
    Enemy* e = makeEnemy();
    e->health = 5.0f;
    e->damageSources = {"inimigo"};
    Enemy* corpse = makeEnemy();
    corpse->gameObject().tag = "inimigo";
    corpse->health = 0.0f;
    e->touchedBy(corpse->gameObject());
    EXPECT_FLOAT_EQ(e->health, 5.0f);
    engine::GameObject* rock = h.scene().createObject("Rock");
    rock->tag = "inimigo";
    e->touchedBy(*rock);
    EXPECT_FLOAT_EQ(e->health, 4.0f);
}

// Two hearts take health from 5 to 7. Once "heart" is also a damage source, the same touch only
// hurts: 7 becomes 6, where healing as well would have left it at 7.
TEST_F(EnemyTest, AHeartHealsWithoutLimitUnlessItIsADamageSource) {
    Enemy* e = makeEnemy();
    e->health = 5.0f;
    engine::GameObject* heart = h.scene().createObject("Heart");
    heart->tag = "heart";
    e->touchedBy(*heart);
    e->touchedBy(*heart);
    EXPECT_FLOAT_EQ(e->health, 7.0f);
    e->damageSources = {"heart"};
    e->touchedBy(*heart);
    EXPECT_FLOAT_EQ(e->health, 6.0f);
}

// The starting scale (2, 3, 1) makes both effects visible: x keeps its size and changes sign,
// while y goes from 3 to 1 instead of being kept.
TEST_F(EnemyTest, TurningMirrorsTheObjectAndResetsTheOtherScales) {
    Enemy* e = makeEnemy();
    e->transform().localScale = engine::Vec3{2, 3, 1};
    e->ChangeDirection();
    EXPECT_FALSE(e->facingRight);
    EXPECT_EQ(e->transform().localScale, (engine::Vec3{-2, 1, 1}));
    EXPECT_EQ(e->GetDirection(), (engine::Vec2{-1, 0}));
}

// With the target at x = 0, level with the enemy, there is no side to turn to and the facing
// stays. No frame is stepped, so the enemy stays at the origin for the range checks.
TEST_F(EnemyTest, LooksAtATargetOnTheOtherSideButNotAtOneStraightAbove) {
    Enemy* e = makeEnemy();
    engine::GameObject* t = h.scene().createObject("Hero");
    e->Target = engine::Handle<engine::GameObject>(t);
    t->transform.setPosition(engine::Vec3{0, 4, 0});
    e->LookAtTarget();
    EXPECT_TRUE(e->facingRight);
    t->transform.setPosition(engine::Vec3{-1, 0, 0});
    e->LookAtTarget();
    EXPECT_FALSE(e->facingRight);
    e->atackRange = 1.0f;
    // The range includes its limit: the target is exactly 1 away. Moved to (-1, 1) it is about
    // 1.41 away and out of reach.
    EXPECT_TRUE(e->InMeleeRange());
    t->transform.setPosition(engine::Vec3{-1, 1, 0});
    EXPECT_FALSE(e->InMeleeRange());
}

TEST_F(EnemyTest, MovementDoesNothingAtAllWhileAttacking) {
    Enemy* e = makeEnemy();
    engine::GameObject* t = h.scene().createObject("Hero");
    // Away from the enemy on both axes, so MoveTarget would visibly move it if the attack did not
    // block it.
    t->transform.setPosition(engine::Vec3{3, 3, 0});
    e->Target = engine::Handle<engine::GameObject>(t);
    e->isAttacking = true;
    h.step();
    const engine::Vec3 at = e->transform().position();
    e->Move();
    e->MoveTarget();
    e->MoveUp();
    e->MoveDown();
    EXPECT_EQ(e->transform().position(), at);
    // makeEnemy cleared this flag, so a true here could only come from a move made while
    // attacking.
    EXPECT_FALSE(animator(e).getBool("walk"));
}

TEST_F(EnemyTest, MovesBySpeedTimesFrameTimeAndNeverPastItsTarget) {
    Enemy* e = makeEnemy();
    e->movementSpeed = 6.0f;
    h.step(); // a frame of 1/60 s: steps of 0.1
    // Taken after the step, because the moves below are measured from here: 6 units per second
    // times 1/60 s is 0.1 for each call.
    const engine::Vec3 at = e->transform().position();
    e->Move();
    EXPECT_NEAR(e->transform().position().x - at.x, 0.1f, 1e-5f);
    EXPECT_TRUE(animator(e).getBool("walk"));
    e->MoveUp();
    EXPECT_NEAR(e->transform().position().y - at.y, 0.1f, 1e-5f);
    e->MoveDown();
    EXPECT_NEAR(e->transform().position().y, at.y, 1e-5f);
    engine::GameObject* t = h.scene().createObject("Hero");
    // Only 0.05 ahead, half of one 0.1 step, so an unlimited move would overshoot. The enemy has
    // to land exactly on the target.
    t->transform.setPosition(e->transform().position() + engine::Vec3{0.05f, 0, 0});
    e->Target = engine::Handle<engine::GameObject>(t);
    e->MoveTarget();
    EXPECT_EQ(e->transform().position().xy(), t->transform.position().xy());
}

// A new patrol state starts its timing afresh. The enemy still faces right after 1.0 s and has
// turned by 2.1 s, so the first turn falls between the two; a longer run could include a second
// turn.
TEST_F(EnemyTest, PatrollingTurnsAroundEveryPatrolDuration) {
    Enemy* e = makeEnemy();
    e->ChangeState(std::make_unique<PatrolState>());
    const float x0 = e->transform().position().x;
    h.run(1.0f);
    EXPECT_TRUE(e->facingRight);
    EXPECT_GT(e->transform().position().x, x0);
    h.run(1.1f);
    EXPECT_FALSE(e->facingRight);
}

// The logging state is there to show that the change goes through its Exit, rather than the patrol
// state just taking its place.
TEST_F(EnemyTest, RemovingTheTargetGoesBackToPatrolling) {
    Enemy* e = makeEnemy();
    e->ChangeState(std::make_unique<LoggingState>("A", log));
    e->Target = engine::Handle<engine::GameObject>(h.scene().createObject("Hero"));
    e->RemoveTarget();
    EXPECT_FALSE(e->Target.exists());
    EXPECT_NE(dynamic_cast<PatrolState*>(e->CurrentState()), nullptr);
    EXPECT_EQ(log.back(), "A.Exit");
}

// Only the walking booleans go back to false. The pending damage trigger has to survive, or a hit
// taken just before the reset would lose its animation.
TEST_F(EnemyTest, ResettingParametersPutsTheWalkingBooleansBack) {
    Enemy* e = makeEnemy();
    animator(e).setBool("BLACK_LEFT", true);
    animator(e).setTrigger("damage");
    e->ResetParameters();
    EXPECT_FALSE(animator(e).getBool("BLACK_LEFT"));
    EXPECT_TRUE(animator(e).isTriggerSet("damage"));
}

// The enemy brings the body and the trigger, the post only a plain collider. Contacts are made by
// moving the enemy onto the post and away again.
TEST_F(EnemyTest, ADeadEnemyNoLongerRunsItsStateButStillHandsItItsTriggerContacts) {
    Enemy* e = makeEnemy();
    e->gameObject().add<engine::Rigidbody2D>()->bodyType = engine::BodyType::Kinematic;
    auto* box = e->gameObject().add<engine::BoxCollider2D>();
    box->isTrigger = true;
    e->ChangeState(std::make_unique<LoggingState>("A", log));
    e->health = 0.0f;
    engine::GameObject* post = h.scene().createObject("Post");
    post->transform.setPosition(engine::Vec3{3, 0, 0});
    post->add<engine::CircleCollider2D>()->radius = 0.2f;
    // Removes A's Enter entry, so the empty log after two frames proves that Execute was not
    // called on the dead enemy.
    log.clear();
    h.step(2);
    EXPECT_TRUE(log.empty());
    e->transform().setPosition(engine::Vec3{3, 0, 0});
    h.step(2);
    // Two frames of overlap give one entry: the contact is reported when it begins, not on every
    // frame it lasts.
    EXPECT_EQ(log, (std::vector<std::string>{"A.TriggerEnter"}));
    e->transform().setPosition(engine::Vec3{-3, 0, 0});
    h.step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"A.TriggerEnter", "A.TriggerExit"}));
}

// Here the touch comes from the physics step instead of a direct call to touchedBy. The hammer
// overlaps for two frames but takes just one point, 3 to 2, because only the start of the contact
// hurts.
TEST_F(EnemyTest, AColliderTaggedAsADamageSourceHurtsThroughItsTrigger) {
    Enemy* e = makeEnemy();
    e->health = 3.0f;
    e->damageSources = {"Hammer"};
    e->gameObject().add<engine::Rigidbody2D>()->bodyType = engine::BodyType::Kinematic;
    e->gameObject().add<engine::BoxCollider2D>()->isTrigger = true;
    engine::GameObject* hammer = h.scene().createObject("Hammer");
    hammer->tag = "Hammer";
    hammer->transform.setPosition(engine::Vec3{0.1f, 0, 0});
    hammer->add<engine::CircleCollider2D>()->radius = 0.2f;
    h.step(2);
    EXPECT_FLOAT_EQ(e->health, 2.0f);
}

TEST_F(EnemyTest, ThrowsFromItsKnifePointTowardsItsFacingOrAtAGivenAngle) {
    Enemy* e = makeEnemy();
    engine::GameObject* knife = h.scene().createObject("KnifePos", &e->gameObject());
    knife->transform.localPosition = engine::Vec3{0.5f, 0.25f, 0};
    e->knifePos = engine::Handle<engine::GameObject>(knife);
    e->thrownObject = engine::TemplateRef("templates/actors/HealthBar"); // any small template
    // Thrown objects are added at the end of the scene's roots, so this count is the index of the
    // first throw. The knife point is a child of the enemy and is not counted.
    const std::size_t before = h.scene().roots().size();
    e->attack(0);
    // Mirrors the enemy, which carries its child from x = 0.5 to x = -0.5 and turns the next throw
    // to 180 degrees. Shoot then uses its own angle, 270, whatever the facing.
    e->ChangeDirection();
    e->attack(0);
    e->Shoot(270.0f);
    const auto& roots = h.scene().roots();
    ASSERT_EQ(roots.size(), before + 3);
    EXPECT_EQ(roots[before]->transform.position().xy(), (engine::Vec2{0.5f, 0.25f}));
    EXPECT_FLOAT_EQ(roots[before]->transform.rotation(), 0.0f);
    EXPECT_FLOAT_EQ(roots[before + 1]->transform.rotation(), 180.0f);
    EXPECT_EQ(roots[before + 1]->transform.position().xy(), (engine::Vec2{-0.5f, 0.25f}))
        << "the knife point turns with the actor";
    EXPECT_FLOAT_EQ(roots[before + 2]->transform.rotation(), 270.0f);
}

// The contacts come in turn: the edge only turns the patrolling enemy and leaves it in its state,
// then the hero makes it change to the fight state.
TEST_F(EnemyTest, APatrollingEnemyTurnsAtAnEdgeAndFightsWhateverElseTouchesIt) {
    Enemy* e = makeEnemy();
    e->gameObject().add<engine::Rigidbody2D>()->bodyType = engine::BodyType::Kinematic;
    e->gameObject().add<engine::BoxCollider2D>()->isTrigger = true;
    e->ChangeState(std::make_unique<PatrolState>());
    e->movementSpeed = 0.0f; // stands, so only the contacts turn it
    engine::GameObject* edge = h.scene().createObject("Edge");
    edge->tag = "Edge";
    edge->transform.setPosition(engine::Vec3{0.2f, 0, 0});
    edge->add<engine::CircleCollider2D>()->radius = 0.2f;
    h.step(2);
    EXPECT_FALSE(e->facingRight);
    EXPECT_NE(dynamic_cast<PatrolState*>(e->CurrentState()), nullptr);

    // The factory is static and captures this fixture, so it is emptied right after the frames
    // that need it and before the fatal assertion, which could otherwise return early and leave it
    // pointing at a destroyed test.
    PatrolState::setFightState([this] { return std::make_unique<LoggingState>("Melee", log); });
    engine::GameObject* hero = h.scene().createObject("Hero");
    hero->tag = "Player";
    hero->transform.setPosition(engine::Vec3{-0.2f, 0, 0});
    hero->add<engine::CircleCollider2D>()->radius = 0.2f;
    h.step(2);
    PatrolState::setFightState({});
    ASSERT_FALSE(log.empty());
    // The first entry is checked because the fight state may already have executed by now, adding
    // entries after its Enter.
    EXPECT_EQ(log.front(), "Melee.Enter(current)");
}
