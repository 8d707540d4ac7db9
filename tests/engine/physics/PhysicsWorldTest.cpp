#include "engine/physics/PhysicsWorld.h"
#include "../support/LogCapture.h"
#include "../support/TempFolder.h"
#include "engine/harness/Harness.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>
#include <map>

using namespace engine;

namespace {

/// Writes every contact its object receives as "Object:Enter(Other)", "Object:Exit(Other)",
/// "Object:Hit(Other)" (collision enter) or "Object:Left(Other)" (collision exit).
class ContactLog : public Component {
public:
    std::vector<std::string>* log = nullptr;
    void note(const char* what, Collider2D& other) {
        log->push_back(gameObject().name + ":" + what + "(" + other.gameObject().name + ")");
    }
    void OnTriggerEnter(Collider2D& o) override { note("Enter", o); }
    void OnTriggerExit(Collider2D& o) override { note("Exit", o); }
    void OnCollisionEnter(Collider2D& o) override { note("Hit", o); }
    void OnCollisionExit(Collider2D& o) override { note("Left", o); }
};

class PhysicsTest : public ::testing::Test {
protected:
    std::vector<std::string> log; // outlives the scene, which may log while closing
    Harness h;

    PhysicsWorld& physics() { return h.engine().physics(); }
    GameObject* object(const std::string& name, Vec2 at, GameObject* parent = nullptr) {
        GameObject* o = h.scene().createObject(name, parent);
        o->transform.setPosition(at);
        o->add<ContactLog>()->log = &log;
        return o;
    }
    /// A road enemy as the game builds it: a box on the Enemy layer.
    BoxCollider2D* enemy(const std::string& name, Vec2 at) {
        auto* box = object(name, at)->add<BoxCollider2D>();
        box->size = {0.5f, 0.5f};
        box->layer = "Enemy";
        return box;
    }
    /// A tower's range: a circle trigger on the Tower layer.
    CircleCollider2D* range(const std::string& name, Vec2 at, float radius) {
        auto* c = object(name, at)->add<CircleCollider2D>();
        c->radius = radius;
        c->isTrigger = true;
        c->layer = "Tower";
        return c;
    }
    std::vector<std::string> names(const std::vector<Collider2D*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs)
            out.push_back(c->gameObject().name);
        return out;
    }
    using Log = std::vector<std::string>;
};

TEST_F(PhysicsTest, EnemyWalkingThroughATowerRangeEntersAndLeavesOnceEach) {
    range("Tower", {0, 0}, 1.0f);
    BoxCollider2D* e = enemy("Enemy", {-3, 0});
    auto* rb = e->gameObject().add<Rigidbody2D>();
    rb->bodyType = BodyType::Kinematic;
    rb->velocity = {3, 0}; // crosses the 2.5-unit-wide overlap in about 50 steps
    h.run(2.0f);
    EXPECT_EQ(log, (Log{"Tower:Enter(Enemy)", "Enemy:Enter(Tower)", "Tower:Exit(Enemy)",
                        "Enemy:Exit(Tower)"}));
    EXPECT_NEAR(e->transform().position().x, 3.0f, 0.1f) << "velocity moves a kinematic body";
}

TEST_F(PhysicsTest, TransformDrivenCollidersMeetStaticTriggers) {
    // Neither side has a Rigidbody2D: an enemy walked by its transform (here through its
    // parent, so the chain counts) meets a waypoint trigger and the tower's range.
    struct Case {
        const char* name;
        bool triggerMoves;
    };
    for (const Case c : {Case{"solid box moved into a trigger", false},
                         Case{"trigger moved over a solid box", true}}) {
        SCOPED_TRACE(c.name);
        h.scene().clear();
        log.clear();
        GameObject* road = h.scene().createObject("Road0");
        GameObject* walker = object("Walker", {-4, 0}, road);
        auto* box = walker->add<BoxCollider2D>();
        box->layer = "Enemy";
        box->isTrigger = c.triggerMoves;
        auto* point = object("WayPoint", {0, 0})->add<BoxCollider2D>();
        point->layer = "WayPoint";
        point->isTrigger = !c.triggerMoves;
        h.step(3);
        EXPECT_TRUE(log.empty());
        road->transform.setPosition(Vec2{2, 0}); // walker now at x = -2: still apart
        h.step();
        EXPECT_TRUE(log.empty());
        road->transform.setPosition(Vec2{3.6f, 0}); // walker at -0.4, the boxes overlap
        h.step();
        EXPECT_EQ(log, (Log{"Walker:Enter(WayPoint)", "WayPoint:Enter(Walker)"}));
        EXPECT_TRUE(box->isTouching(*point));
    }
}

TEST_F(PhysicsTest, LeavingTheWorldEndsContactsAtOnce) {
    // What the enemy's own components receive depends on whether its object stays active.
    struct Case {
        const char* name;
        void (*leave)(BoxCollider2D&);
        Log expected;
    };
    const Case cases[] = {
        {"collider switched off", [](BoxCollider2D& b) { b.setEnabled(false); },
         Log{"Tower:Exit(Enemy)", "Enemy:Exit(Tower)"}},
        {"object deactivated", [](BoxCollider2D& b) { b.gameObject().setActive(false); },
         Log{"Tower:Exit(Enemy)"}},
        {"object destroyed", [](BoxCollider2D& b) { b.gameObject().destroy(); },
         Log{"Tower:Exit(Enemy)", "Enemy:Exit(Tower)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        h.scene().clear();
        log.clear();
        CircleCollider2D* tower = range("Tower", {0, 0}, 1.0f);
        BoxCollider2D* e = enemy("Enemy", {0.5f, 0});
        h.step();
        ASSERT_EQ(log.size(), 2u);
        log.clear();
        c.leave(*e);
        if (std::string(c.name) == "object destroyed")
            h.step(); // destruction happens at the end of the frame
        EXPECT_EQ(log, c.expected);
        EXPECT_FALSE(tower->isTouching(*e));
        log.clear();
        h.step(3);
        EXPECT_TRUE(log.empty()) << log.front();
    }
}

TEST_F(PhysicsTest, ASwitchedOffColliderEntersAgainWhenSwitchedBackOn) {
    range("Tower", {0, 0}, 1.0f);
    BoxCollider2D* e = enemy("Enemy", {0.5f, 0});
    h.step();
    e->setEnabled(false);
    e->setEnabled(true);
    h.step();
    EXPECT_EQ(log, (Log{"Tower:Enter(Enemy)", "Enemy:Enter(Tower)", "Tower:Exit(Enemy)",
                        "Enemy:Exit(Tower)", "Tower:Enter(Enemy)", "Enemy:Enter(Tower)"}));
}

TEST_F(PhysicsTest, AnExitHandlerMaySwitchTheLeavingColliderBackOn) {
    // A shield that cannot be switched off while a tower watches it.
    struct Stubborn : Component {
        void OnTriggerExit(Collider2D& other) override {
            if (!other.enabled())
                other.setEnabled(true);
        }
    };
    range("Tower", {0, 0}, 1.0f)->gameObject().add<Stubborn>();
    BoxCollider2D* e = enemy("Enemy", {0.5f, 0});
    h.step();
    log.clear();
    e->setEnabled(false);
    EXPECT_TRUE(e->enabled());
    EXPECT_TRUE(e->inWorld());
    h.step();
    EXPECT_EQ(log, (Log{"Tower:Exit(Enemy)", "Enemy:Exit(Tower)", "Tower:Enter(Enemy)",
                        "Enemy:Enter(Tower)"}));
    EXPECT_EQ(physics().colliderCount(), 2u);
}

TEST_F(PhysicsTest, HandlersMayDestroyOrSwitchOffWhatTheyTouch) {
    // A shot lands on three packed enemies in one step. Its first hit destroys that enemy
    // and takes the shot out of play: the other two enters are dropped, every enter is
    // matched by one exit, and nothing touches freed memory (the suite also runs under
    // ASan).
    struct Shot : Component {
        int hits = 0;
        void OnTriggerEnter(Collider2D& other) override {
            ++hits;
            other.gameObject().destroy();
            gameObject().setActive(false);
        }
    };
    std::vector<Handle<GameObject>> enemies;
    for (int i = 0; i < 3; ++i)
        enemies.emplace_back(&enemy("Enemy" + std::to_string(i), {0.1f * i, 0})->gameObject());
    GameObject* shotObject = object("Shot", {0.1f, 0});
    auto* shot = shotObject->add<Shot>();
    auto* ball = shotObject->add<CircleCollider2D>();
    ball->radius = 0.1f;
    ball->isTrigger = true;
    ball->layer = "Projectile";
    h.step(3);
    EXPECT_EQ(shot->hits, 1);
    int alive = 0;
    for (auto& e : enemies)
        alive += e.exists() ? 1 : 0;
    EXPECT_EQ(alive, 2);
    auto count = [&](const std::string& part) {
        return std::count_if(log.begin(), log.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        });
    };
    EXPECT_EQ(count("Shot:Enter("), 1);
    EXPECT_EQ(count(":Enter(Shot)"), count(":Exit(Shot)")) << "every enter has its exit";
    EXPECT_EQ(count("Shot:Exit("), 0) << "an inactive object hears nothing";
    EXPECT_FALSE(ball->inWorld());
}

TEST_F(PhysicsTest, AHandlerClearingTheWholeSceneEndsTheDeliverySafely) {
    // Clearing frees every object at once, in the middle of a step's contacts; the contacts
    // still queued name freed colliders and must be dropped (checked by the ASan build).
    struct Clearer : Component {
        void OnTriggerEnter(Collider2D&) override { scene().clear(); }
    };
    range("Tower", {0, 0}, 2.0f)->gameObject().add<Clearer>();
    for (int i = 0; i < 5; ++i)
        enemy("Enemy" + std::to_string(i), {0.2f * i, 0});
    h.step(2);
    EXPECT_TRUE(h.scene().roots().empty());
    EXPECT_EQ(physics().colliderCount(), 0u);
}

TEST_F(PhysicsTest, TheLayerTableKeepsEnemiesAndShotsFromMeetingTheirOwnKind) {
    enemy("EnemyA", {0, 0});
    enemy("EnemyB", {0.1f, 0});
    range("TowerA", {0, 0}, 1.0f);
    range("TowerB", {0.5f, 0}, 1.0f);
    for (const char* name : {"ShotA", "ShotB"}) {
        auto* c = object(name, {0.2f, 0})->add<CircleCollider2D>();
        c->isTrigger = true;
        c->layer = "Projectile";
    }
    h.step();
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (Log{"EnemyA:Enter(ShotA)", "EnemyA:Enter(ShotB)", "EnemyA:Enter(TowerA)",
                        "EnemyA:Enter(TowerB)", "EnemyB:Enter(ShotA)", "EnemyB:Enter(ShotB)",
                        "EnemyB:Enter(TowerA)", "EnemyB:Enter(TowerB)", "ShotA:Enter(EnemyA)",
                        "ShotA:Enter(EnemyB)", "ShotB:Enter(EnemyA)", "ShotB:Enter(EnemyB)",
                        "TowerA:Enter(EnemyA)", "TowerA:Enter(EnemyB)", "TowerB:Enter(EnemyA)",
                        "TowerB:Enter(EnemyB)"}));
    EXPECT_EQ(physics().contactCount(), 8) << "no contact is even made for the other pairs";
}

TEST_F(PhysicsTest, AGrowingBlastKeepsWhatItTouchesAndTakesInWhatItReaches) {
    auto* blast = object("Fireball", {0, 0})->add<CircleCollider2D>();
    blast->radius = 0.5f;
    blast->isTrigger = true;
    blast->layer = "Projectile";
    enemy("Near", {0.5f, 0});
    enemy("Far", {1.2f, 0});
    h.step();
    log.clear();
    blast->radius *= 2.0f;
    h.step();
    EXPECT_EQ(log, (Log{"Fireball:Enter(Far)", "Far:Enter(Fireball)"}));
}

TEST_F(PhysicsTest, TriggersMeetExactlyWhereTheShapesOverlap) {
    // A watcher at the origin (a tower's range: circle of radius 1; or a waypoint: 1 x 1
    // box) and an enemy (0.5 x 0.5 box, or circle of radius 0.25) placed and turned by each
    // case. Every gap is a few hundredths of a unit, every overlap as small.
    struct Case {
        const char* name;
        bool watcherIsRange;
        float watcherTurn; ///< degrees
        bool enemyIsBox;
        Vec2 at;
        float enemyTurn; ///< degrees
        bool touching;
    };
    const Case cases[] = {
        {"box edge inside the range", true, 0, true, {1.2f, 0}, 0, true},
        {"box edge outside the range", true, 0, true, {1.3f, 0}, 0, false},
        {"turned box's corner inside", true, 0, true, {1.3f, 0}, 45, true},
        {"turned box's corner outside", true, 0, true, {1.4f, 0}, 45, false},
        {"box corner inside, diagonally", true, 0, true, {0.9f, 0.9f}, 0, true},
        {"box corner outside, diagonally", true, 0, true, {1.0f, 1.0f}, 0, false},
        {"box wholly inside", true, 0, true, {0.2f, 0}, 30, true},
        {"circles overlapping", true, 0, false, {1.2f, 0}, 0, true},
        {"circles apart", true, 0, false, {1.3f, 0}, 0, false},
        {"boxes overlapping", false, 0, true, {0.7f, 0}, 0, true},
        {"boxes apart", false, 0, true, {0.8f, 0}, 0, false},
        {"turned box's corner in the waypoint", false, 0, true, {0.8f, 0}, 45, true},
        {"turned box's corner short of it", false, 0, true, {0.9f, 0}, 45, false},
        {"circle over the waypoint's side", false, 0, false, {0.7f, 0}, 0, true},
        {"circle short of its side", false, 0, false, {0.8f, 0}, 0, false},
        {"circle over its corner", false, 0, false, {0.65f, 0.65f}, 0, true},
        {"circle short of its corner", false, 0, false, {0.7f, 0.7f}, 0, false},
        {"turned waypoint's corner in the circle", false, 45, false, {0.85f, 0}, 0, true},
        {"turned waypoint's corner short of it", false, 45, false, {1.0f, 0}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        h.scene().clear();
        log.clear();
        Collider2D* watcher = nullptr;
        if (c.watcherIsRange) {
            watcher = range("Watcher", {0, 0}, 1.0f);
        } else {
            auto* box = object("Watcher", {0, 0})->add<BoxCollider2D>();
            box->size = {1, 1};
            box->isTrigger = true;
            box->layer = "WayPoint";
            watcher = box;
        }
        watcher->transform().localRotation = c.watcherTurn;
        GameObject* o = object("Enemy", c.at);
        o->transform.localRotation = c.enemyTurn;
        Collider2D* e = nullptr;
        if (c.enemyIsBox) {
            auto* box = o->add<BoxCollider2D>();
            box->size = {0.5f, 0.5f};
            e = box;
        } else {
            auto* circle = o->add<CircleCollider2D>();
            circle->radius = 0.25f;
            e = circle;
        }
        e->layer = "Enemy";
        h.step();
        EXPECT_EQ(watcher->isTouching(*e), c.touching);
        EXPECT_EQ(e->isTouching(*watcher), c.touching);
        EXPECT_EQ(log.size(), c.touching ? 2u : 0u);
    }
}

TEST_F(PhysicsTest, ATurnedChildBoxOnAMovingBodyMeetsARangeByItsCorner) {
    // The box is turned within the frame of the dynamic body that carries it (a floating
    // hero's turned hammer): its corner reaches 0.354 towards the range.
    struct Case {
        float x;
        bool touching;
    };
    for (const Case c : {Case{1.3f, true}, Case{1.4f, false}}) {
        SCOPED_TRACE(c.x);
        h.scene().clear();
        log.clear();
        CircleCollider2D* tower = range("Tower", {0, 0}, 1.0f);
        GameObject* hero = object("Hero", {c.x, 3});
        auto* rb = hero->add<Rigidbody2D>();
        rb->gravityScale = 0.0f;
        hero->add<BoxCollider2D>()->size = {0.2f, 0.2f};
        GameObject* hammer = object("Hammer", {c.x, 0}, hero);
        hammer->transform.localRotation = 45.0f;
        auto* head = hammer->add<BoxCollider2D>();
        head->size = {0.5f, 0.5f};
        head->isTrigger = true;
        head->layer = "Enemy";
        h.step(2);
        EXPECT_EQ(tower->isTouching(*head), c.touching);
    }
}

TEST_F(PhysicsTest, ARangeMovedByItsTransformFindsAndLosesAStillEnemy) {
    CircleCollider2D* tower = range("Tower", {-5, 0}, 1.0f);
    enemy("Enemy", {0, 0});
    h.step(2);
    EXPECT_TRUE(log.empty());
    tower->transform().setPosition(Vec2{0.5f, 0}); // one jump onto the enemy
    h.step();
    const Log entered{"Tower:Enter(Enemy)", "Enemy:Enter(Tower)"};
    EXPECT_EQ(log, entered);
    h.step(10); // nothing moves: the contact stays, with no second enter
    EXPECT_EQ(log, entered);
    EXPECT_EQ(physics().contactCount(), 1);
    for (int i = 1; i <= 30; ++i) { // walked away in small steps
        tower->transform().setPosition(Vec2{0.5f + 0.05f * float(i), 0});
        h.step();
    }
    EXPECT_EQ(log, (Log{"Tower:Enter(Enemy)", "Enemy:Enter(Tower)", "Tower:Exit(Enemy)",
                        "Enemy:Exit(Tower)"}));
    EXPECT_EQ(physics().contactCount(), 0);
}

TEST_F(PhysicsTest, ANewLayerEndsOrStartsContactsAtTheNextStep) {
    range("Tower", {0, 0}, 1.0f);
    BoxCollider2D* e = enemy("Enemy", {0.5f, 0});
    h.step();
    log.clear();
    const Log exits{"Tower:Exit(Enemy)", "Enemy:Exit(Tower)"};
    const Log enters{"Tower:Enter(Enemy)", "Enemy:Enter(Tower)"};
    e->layer = "UI"; // a tap target only
    h.step();
    EXPECT_EQ(log, exits);
    EXPECT_EQ(physics().contactCount(), 0);
    log.clear();
    e->layer = "Enemy";
    h.step();
    EXPECT_EQ(log, enters);
    log.clear();
    // A new table for the whole world: towers no longer see enemies, then again.
    CollisionLayers blind = physics().layers();
    blind.setTouches("Tower", "Enemy", false);
    physics().setLayers(blind);
    h.step();
    EXPECT_EQ(log, exits);
    log.clear();
    blind.setTouches("Tower", "Enemy", true);
    physics().setLayers(blind);
    h.step();
    EXPECT_EQ(log, enters);
}

TEST_F(PhysicsTest, SwitchingIsTriggerEndsAContactAndStartsItAgain) {
    range("Tower", {0, 0}, 1.0f);
    BoxCollider2D* e = enemy("Enemy", {0.5f, 0});
    e->isTrigger = true;
    h.step();
    log.clear();
    e->isTrigger = false; // a solid box still meets a trigger
    h.step();
    EXPECT_EQ(log, (Log{"Tower:Exit(Enemy)", "Enemy:Exit(Tower)", "Tower:Enter(Enemy)",
                        "Enemy:Enter(Tower)"}));
}

TEST_F(PhysicsTest, SolidCollidersMeetOnlyWhenOneHasADynamicBody) {
    auto* crate = object("Crate", {0, 0})->add<BoxCollider2D>();
    GameObject* cart = object("Cart", {0.3f, 0});
    cart->add<BoxCollider2D>();
    cart->add<Rigidbody2D>()->bodyType = BodyType::Kinematic;
    h.step(3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(physics().contactCount(), 0);
    crate->isTrigger = true; // a trigger meets either
    h.step();
    EXPECT_EQ(log, (Log{"Crate:Enter(Cart)", "Cart:Enter(Crate)"}));
}

TEST_F(PhysicsTest, DynamicBodyFallsLandsAndReportsOneCollision) {
    GameObject* ground = object("Ground", {0, -1});
    auto* floor = ground->add<BoxCollider2D>();
    floor->size = {10, 1};
    floor->layer = "Ground";
    GameObject* hero = object("Hero", {0, 1});
    auto* feet = hero->add<BoxCollider2D>();
    feet->layer = "Player";
    auto* rb = hero->add<Rigidbody2D>();
    rb->fixedRotation = true;
    h.run(2.0f);
    EXPECT_EQ(log, (Log{"Ground:Hit(Hero)", "Hero:Hit(Ground)"}));
    EXPECT_NEAR(hero->transform.position().y, 0.0f, 0.05f) << "resting on the ground's top";
    EXPECT_NEAR(rb->velocity.y, 0.0f, 0.05f);
    rb->addForce({0, 2000}); // one step of force: a jump
    h.step(2);
    EXPECT_GT(rb->velocity.y, 5.0f);
    EXPECT_EQ(log.back(), "Hero:Left(Ground)");
}

TEST_F(PhysicsTest, AChildColliderRidesItsParentsBodyAndNeverMeetsIt) {
    object("Ground", {0, -1})->add<BoxCollider2D>()->size = {10, 1};
    GameObject* hero = object("Hero", {0, 3});
    hero->add<BoxCollider2D>();
    hero->add<Rigidbody2D>()->fixedRotation = true;
    GameObject* hammer = object("Hammer", {0.8f, 3}, hero);
    auto* head = hammer->add<BoxCollider2D>();
    head->size = {0.3f, 0.3f};
    head->isTrigger = true;
    // A stage enemy the hammer sweeps through while the hero falls.
    object("Goblin", {0.8f, 1.5f})->add<BoxCollider2D>()->size = {0.2f, 0.2f};
    h.run(2.0f);
    EXPECT_NEAR(hero->transform.position().y, 0.0f, 0.05f);
    EXPECT_NEAR(hammer->transform.position().y, 0.0f, 0.05f) << "a child follows the body";
    EXPECT_EQ(head->attachedRigidbody(), hero->get<Rigidbody2D>());
    EXPECT_EQ(log, (Log{"Hammer:Enter(Goblin)", "Goblin:Enter(Hammer)", "Hammer:Exit(Goblin)",
                        "Goblin:Exit(Hammer)", "Ground:Hit(Hero)", "Hero:Hit(Ground)"}))
        << "the hammer never meets its own hero";
}

TEST_F(PhysicsTest, PointQueryListsNearestFirstAndFiltersByLayer) {
    // A build site under a tower menu button under a tower's tap area, all at one point.
    GameObject* site = object("BuildSite", {0, 0});
    site->transform.localPosition.z = 1.0f; // farther
    site->add<BoxCollider2D>()->layer = "BuildSite";
    GameObject* tower = object("Tower", {0, 0});
    tower->add<SpriteRenderer>()->order = 1;
    tower->add<BoxCollider2D>()->layer = "TowerCollider";
    GameObject* button = object("Button", {0, 0});
    button->add<SpriteRenderer>()->order = 5; // drawn on top at the same depth
    button->add<CircleCollider2D>()->layer = "UI";
    GameObject* off = object("Hidden", {0, 0});
    off->add<BoxCollider2D>()->setEnabled(false);
    // A scaled, turned parent.
    GameObject* arm = object("Arm", {0, 0});
    arm->transform.localScale = {2, 1, 1};
    arm->transform.localRotation = 90.0f;
    GameObject* hand = object("Hand", {0, 0}, arm);
    auto* handBox = hand->add<BoxCollider2D>();
    handBox->size = {1.0f, 0.2f};
    handBox->offset = {0.0f, -0.7f}; // below in its own space: to the right once turned

    EXPECT_EQ(names(physics().collidersAt({0, 0})), (Log{"Button", "Tower", "BuildSite"}));
    EXPECT_EQ(names(physics().collidersAt({0, 0}, physics().layerMask({"BuildSite", "UI"}))),
              (Log{"Button", "BuildSite"}));
    // The hand's box is 2 x 0.2 in its own axes after the parent's scale, centred at
    // (0.7, 0) once turned: it covers x 0.6..0.8, y -1..1.
    EXPECT_EQ(names(physics().collidersAt({0.7f, 0.9f})), (Log{"Hand"}));
    EXPECT_TRUE(physics().collidersAt({0.9f, 0.0f}).empty());
    const Vec2 screen = h.engine().renderer().worldToScreen({0.1f, 0.1f});
    EXPECT_EQ(names(physics().collidersAtScreen(screen)), (Log{"Button", "Tower", "BuildSite"}));
    // Moving something is seen at once, without waiting for a step.
    button->transform.setPosition(Vec2{5, 5});
    EXPECT_EQ(names(physics().collidersAt({5, 5})), (Log{"Button"}));
}

TEST_F(PhysicsTest, OverlapCircleFindsEnemiesTouchingTheBlast) {
    enemy("Inside", {0.5f, 0});
    enemy("Corner", {1.6f, 1.6f}); // its corner (1.35, 1.35) is 1.91 from the centre
    enemy("Beyond", {1.9f, 1.9f}); // nearest corner 2.33 away
    range("Tower", {0, 0}, 3.0f);  // not an enemy
    const LayerMask enemies = physics().layerMask({"Enemy"});
    EXPECT_EQ(names(physics().overlapCircle({0, 0}, 2.0f, enemies)), (Log{"Inside", "Corner"}));
    EXPECT_EQ(names(physics().overlapCircle({0, 0}, 2.0f)), (Log{"Inside", "Corner", "Tower"}));
}

TEST_F(PhysicsTest, AnUnknownLayerIsReportedOnceAndActsAsDefault) {
    enginetest::LogCapture capture;
    for (const char* name : {"Crate", "Barrel"}) {
        auto* box = object(name, {0, 0})->add<BoxCollider2D>();
        box->layer = "Obstacles";
    }
    h.step();
    const std::string text = capture.text();
    EXPECT_NE(text.find("Crate (BoxCollider2D): collision layer \"Obstacles\" is not in "
                        "content/physics/layers.json"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("add it there or fix the collider's \"layer\" field"), std::string::npos);
    EXPECT_EQ(text.find("Barrel"), std::string::npos) << "reported once";
    EXPECT_EQ(names(physics().collidersAt({0, 0}, physics().layerMask({"Default"}))).size(), 2u);
}

TEST(PhysicsLayerFile, ABrokenFileIsReportedAndTheBuiltInTableIsUsed) {
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"{\"layers\": [\"Default\", ", "not valid JSON"},
        {R"({"layers": ["Enemy"]})", "/layers: \"Default\" is missing"},
        {R"({"layers": ["Default", "Enemy"], "touches": {"Enemy": ["Tower"]}})",
         "/touches/Enemy/0: unknown layer \"Tower\""},
        {R"({"layers": ["Default"], "touch": {}})", "/touch: unknown key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        enginetest::TempFolder content;
        enginetest::writeFile(content.path() / "physics" / "layers.json", c.text);
        enginetest::LogCapture capture;
        EngineOptions options;
        options.contentRoot = content.path();
        Harness h({}, options);
        EXPECT_NE(capture.text().find("physics/layers.json: "), std::string::npos)
            << capture.text();
        EXPECT_NE(capture.text().find(c.reason), std::string::npos) << capture.text();
        const CollisionLayers& layers = h.engine().physics().layers();
        EXPECT_EQ(layers.knownNames(), "Default");
        EXPECT_TRUE(layers.touches("Default", "Default"));
    }
}

TEST(PhysicsLayerFile, TheGameTableNamesEveryLayerTheGameUses) {
    Harness h;
    const CollisionLayers& l = h.engine().physics().layers();
    for (const char* name :
         {"Default", "Enemy", "Tower", "TowerCollider", "Projectile", "BuildSite", "Path", "UI",
          "WayPoint", "Finish", "Scenery", "Spell", "Player", "StageEnemy", "Ground", "Pickup"})
        EXPECT_TRUE(l.has(name)) << name;
    // The scenery's figures meet their own tour points only: never a road waypoint, an
    // enemy or a shot.
    EXPECT_TRUE(l.touches("Scenery", "Scenery"));
    for (const char* other : {"WayPoint", "Enemy", "Projectile", "Default", "Player"})
        EXPECT_FALSE(l.touches("Scenery", other)) << other;
    EXPECT_FALSE(l.touches("Enemy", "Enemy"));
    EXPECT_FALSE(l.touches("Projectile", "Projectile"));
    EXPECT_FALSE(l.touches("Tower", "Tower"));
    EXPECT_TRUE(l.touches("Tower", "Enemy"));
    EXPECT_TRUE(l.touches("Projectile", "Enemy"));
    EXPECT_TRUE(l.touches("WayPoint", "Enemy"));
    EXPECT_TRUE(l.touches("Player", "Ground"));
}

TEST_F(PhysicsTest, CollidersAndBodiesLoadFromTemplates) {
    const auto tree = nlohmann::json::parse(R"([{
        "name": "Enemy", "position": [1, 2, 0],
        "components": [
            {"type": "BoxCollider2D", "size": [0.4, 0.6], "offset": [0, 0.3],
             "isTrigger": true, "layer": "Enemy"},
            {"type": "Rigidbody2D", "bodyType": "kinematic", "gravityScale": 0},
            {"type": "CircleCollider2D", "radius": 2, "enabled": false}
        ]
    }])");
    auto built = h.engine().templates().build(tree, "enemy.json", "");
    GameObject* o = h.scene().adopt(std::move(built.front()));
    auto* box = o->get<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, (Vec2{0.4f, 0.6f}));
    EXPECT_EQ(box->offset, (Vec2{0, 0.3f}));
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->layer, "Enemy");
    EXPECT_EQ(box->attachedRigidbody(), o->get<Rigidbody2D>());
    EXPECT_EQ(o->get<Rigidbody2D>()->bodyType, BodyType::Kinematic);
    EXPECT_FALSE(o->get<CircleCollider2D>()->inWorld());
    EXPECT_EQ(names(physics().collidersAt({1, 2.5f})), (Log{"Enemy"}));

    try {
        h.engine().templates().build(nlohmann::json::parse(R"([{"name": "A", "components": [
                {"type": "Rigidbody2D", "bodyType": "floating"}]}])"),
                                     "bad.json", "");
        ADD_FAILURE() << "no error for a bad body type";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("bad.json: /0/components/0/bodyType: bodyType "
                                             "\"floating\" is not a body type"),
                  std::string::npos)
            << e.what();
    }
}

} // namespace

TEST_F(PhysicsTest, ARangeHoldingACrowdKeepsTheRestInOrderAsEnemiesLeaveAndComeBack) {
    // A tower range holding many enemies while most of them die or are hidden one by one:
    // the ones that stay are still touching, each leaver is let go exactly once, one that
    // comes back enters again, and when the range goes the rest leave in the order they
    // came in.
    constexpr int kCrowd = 40;
    CircleCollider2D* tower = range("Tower", {0, 0}, 3.0f);
    std::vector<BoxCollider2D*> crowd;
    for (int i = 0; i < kCrowd; ++i)
        crowd.push_back(enemy("E" + std::to_string(i),
                              {float(i % 8) * 0.3f - 1.0f, float(i / 8) * 0.3f - 0.6f}));
    h.step();
    std::vector<std::string> entered;
    for (const std::string& line : log)
        if (line.rfind("Tower:Enter(", 0) == 0)
            entered.push_back(line.substr(12, line.size() - 13));
    ASSERT_EQ(int(entered.size()), kCrowd);
    log.clear();

    // Every enemy but each fourth leaves: far more gaps than contacts left.
    auto stays = [](int i) { return i % 4 == 0; };
    for (int i = 0; i < kCrowd; ++i)
        if (!stays(i)) {
            if (i % 2 == 0)
                crowd[std::size_t(i)]->gameObject().setActive(false);
            else
                crowd[std::size_t(i)]->setEnabled(false);
        }
    h.step();
    int exits = 0;
    for (const std::string& line : log)
        exits += line.rfind("Tower:Exit(", 0) == 0 ? 1 : 0;
    EXPECT_EQ(exits, kCrowd - kCrowd / 4);
    for (int i = 0; i < kCrowd; ++i)
        EXPECT_EQ(tower->isTouching(*crowd[std::size_t(i)]), stays(i)) << "E" << i;
    log.clear();

    // One comes back: it enters again, and it is the newest contact.
    crowd[1]->setEnabled(true);
    h.step();
    EXPECT_EQ(log, (Log{"Tower:Enter(E1)", "E1:Enter(Tower)"}));
    EXPECT_TRUE(tower->isTouching(*crowd[1]));
    log.clear();

    tower->setEnabled(false);
    std::vector<std::string> expected;
    for (const std::string& name : entered)
        if (stays(std::stoi(name.substr(1))))
            expected.push_back("Tower:Exit(" + name + ")");
    expected.push_back("Tower:Exit(E1)");
    std::vector<std::string> towerExits;
    for (const std::string& line : log)
        if (line.rfind("Tower:", 0) == 0)
            towerExits.push_back(line);
    EXPECT_EQ(towerExits, expected);
    for (BoxCollider2D* e : crowd)
        EXPECT_FALSE(e->isTouching(*tower));
}

TEST_F(PhysicsTest, TwoRangesSharingALargeCrowdFindEveryContactAsEnemiesComeAndGo) {
    // Two overlapping ranges hold a crowd far larger than the contact index starts with, so
    // the index grows while contacts begin; then scattered enemies leave and come back and
    // one range goes: every pair left is still found from both sides, each exit comes once.
    constexpr int kCrowd = 300;
    constexpr int kColumns = 20;
    CircleCollider2D* west = range("West", {-0.5f, 0}, 4.0f);
    CircleCollider2D* east = range("East", {0.5f, 0}, 4.0f);
    std::vector<BoxCollider2D*> crowd;
    for (int i = 0; i < kCrowd; ++i)
        crowd.push_back(enemy("E" + std::to_string(i), {float(i % kColumns) * 0.15f - 1.5f,
                                                        float(i / kColumns) * 0.15f - 1.1f}));
    h.step();
    ASSERT_EQ(int(log.size()), 4 * kCrowd); // both sides of both ranges
    log.clear();

    auto leaves = [](int i) { return i % 3 != 1; };
    for (int i = 0; i < kCrowd; ++i)
        if (leaves(i))
            crowd[std::size_t(i)]->setEnabled(false);
    h.step();
    EXPECT_EQ(int(log.size()), 4 * (kCrowd - kCrowd / 3));
    log.clear();
    // Every other leaver comes back.
    auto back = [](int i) { return i % 3 == 0; };
    for (int i = 0; i < kCrowd; ++i)
        if (back(i))
            crowd[std::size_t(i)]->setEnabled(true);
    h.step();
    EXPECT_EQ(int(log.size()), 4 * (kCrowd / 3));
    for (int i = 0; i < kCrowd; ++i) {
        const bool in = !leaves(i) || back(i);
        const BoxCollider2D& e = *crowd[std::size_t(i)];
        EXPECT_EQ(west->isTouching(e), in) << "E" << i;
        EXPECT_EQ(e.isTouching(*east), in) << "E" << i;
    }
    log.clear();

    west->setEnabled(false);
    std::map<std::string, int> exits;
    for (const std::string& line : log)
        ++exits[line];
    for (int i = 0; i < kCrowd; ++i) {
        const std::string name = "E" + std::to_string(i);
        const int expected = !leaves(i) || back(i) ? 1 : 0;
        EXPECT_EQ(exits["West:Exit(" + name + ")"], expected) << name;
        EXPECT_EQ(exits[name + ":Exit(West)"], expected) << name;
        EXPECT_EQ(east->isTouching(*crowd[std::size_t(i)]), expected == 1) << name;
        EXPECT_FALSE(crowd[std::size_t(i)]->isTouching(*west)) << name;
    }
}
