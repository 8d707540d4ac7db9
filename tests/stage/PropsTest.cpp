// The stage's props: hearts, bullets and the shooter, the shuttling platform, the door.

#include "StageFixture.h"

#include "actors/Enemy.h"
#include "stage/DoorCollider.h"
#include "stage/Heart.h"
#include "stage/PlataformaVertical.h"
#include "stage/Shoot.h"

using namespace stagetest;

namespace {
// Template names that engine::TemplateRef takes: the heart is instantiated directly, the bullet
// only by way of Shoot.
constexpr const char* kHeartTemplate = "templates/stage/Heart";
constexpr const char* kBulletTemplate = "templates/stage/Bullet";

/// Something crossing the stage at `speed` (x), moved by a kinematic body.
engine::GameObject* mover(engine::Scene& scene, const std::string& name, engine::Vec2 at,
                          float speed, const std::string& layer) {
    engine::GameObject* o = scene.createObject(name);
    o->transform.setPosition(at);
    // A kinematic body keeps the velocity it is given, as neither gravity nor contacts change it,
    // and the trigger collider below reports touches without pushing. The object therefore crosses
    // the heart in a straight line.
    auto* rb = o->add<engine::Rigidbody2D>();
    rb->bodyType = engine::BodyType::Kinematic;
    rb->velocity = {speed, 0};
    auto* c = o->add<engine::BoxCollider2D>();
    c->size = {0.4f, 0.4f};
    c->isTrigger = true;
    c->layer = layer;
    return o;
}
} // namespace

class PropsTest : public StageFixture {
protected:
    engine::GameObject* heart(engine::Vec2 at) {
        engine::GameObject* o =
            h.scene().instantiate(engine::TemplateRef(kHeartTemplate), engine::Vec3{at, 0});
        // One frame passes before the caller adds anything that could touch the heart.
        h.step();
        return o;
    }
};

TEST_F(PropsTest, HeartGoesAfterWhateverPassesThroughIt) {
    struct Case {
        const char* name;
        const char* layer;
    };
    const Case cases[] = {{"a bullet", "Projectile"}, {"a stage enemy's body", "StageEnemy"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.scene().clear();
        // Held by handle, since the heart is destroyed during the test and a raw pointer could not
        // be asked whether it still exists.
        engine::Handle<engine::GameObject> hrt(heart({0, 1}));
        // At 6 units per second it covers 0.1 a frame, so it reaches the heart's centre after
        // about 20 frames and is far beyond it before the 60 run out.
        mover(h.scene(), "Passer", {-2, 1}, 6.0f, c.layer);
        ASSERT_TRUE(stepUntil([&] { return !hrt.exists(); }, 60));
    }
}

TEST_F(PropsTest, HeroPassingAHeartGainsALifeAndTheHeartGoes) {
    Player* p = heroOnGround();
    engine::Handle<engine::GameObject> hrt(heart({1.2f, 0.5f}));
    input().injectKeyDown(engine::Key::Right);
    ASSERT_TRUE(stepUntil([&] { return !hrt.exists(); }, 120));
    input().injectKeyUp(engine::Key::Right);
    // One more than the 3 lives the hero starts with.
    EXPECT_FLOAT_EQ(p->health, 4.0f);
}

TEST_F(PropsTest, EnemyWalkingThroughAHeartGainsALife) {
    engine::Handle<engine::GameObject> hrt(heart({0, 0.3f}));
    // Given no speed of its own, so only the walk of the Enemy added below can bring it from x =
    // -2 to the heart.
    engine::GameObject* o = mover(h.scene(), "Goblin", {-2, 0.3f}, 0.0f, "StageEnemy");
    o->get<engine::Rigidbody2D>()->velocity = {};
    o->tag = "inimigo";         // a walker: after the heart's touch starts a fight it walks on
    Enemy* e = o->add<Enemy>(); // patrols: walks in its facing direction
    e->movementSpeed = 5.0f;
    e->health = 2.0f;
    ASSERT_TRUE(stepUntil([&] { return !hrt.exists(); }, 120));
    EXPECT_FLOAT_EQ(e->health, 3.0f);
}

TEST_F(PropsTest, HeartTouchedByTwoGoesWhenEitherLeaves) {
    // "Staying" sits on the heart throughout while "Leaving" moves 8 / 60 = 0.13 units a frame.
    // After two frames it is only 0.27 from the centre, so touching alone must not have removed
    // the heart.
    engine::Handle<engine::GameObject> hrt(heart({0, 1}));
    engine::GameObject* a = mover(h.scene(), "Staying", {0, 1}, 0.0f, "Projectile");
    mover(h.scene(), "Leaving", {0, 1.1f}, 8.0f, "Projectile");
    h.step(2);
    ASSERT_TRUE(hrt.exists());
    EXPECT_TRUE(stepUntil([&] { return !hrt.exists(); }, 30));
    // The heart went although this one never moved away, so it was the other's leaving that
    // counted.
    EXPECT_TRUE(a->get<engine::Collider2D>() != nullptr);
}

TEST_F(PropsTest, ShooterFiresOncePerPressAndCoolsDown) {
    engine::GameObject* gun = h.scene().createObject("Gun");
    engine::GameObject* muzzle = h.scene().createObject("Muzzle", gun);
    muzzle->transform.localPosition = {0.5f, 0, 0};
    auto* s = gun->add<Shoot>();
    s->bullet = engine::TemplateRef(kBulletTemplate);
    s->bulletSpawn = engine::Handle<engine::GameObject>(muzzle);
    h.step();
    // Counts living bullets. The whole test lasts about a second, less than a bullet's two, so
    // none expires and the count equals the shots fired.
    auto bullets = [&] { return h.scene().findTagged("bullet").size(); };
    // held down: one shot
    input().injectKeyDown(engine::Key::Z);
    // Half a second is longer than the 0.2 s cooldown, so a shooter reading the held key instead
    // of the press would fire again here.
    h.step(30);
    input().injectKeyUp(engine::Key::Z);
    h.step();
    EXPECT_EQ(bullets(), 1u);
    // the next press right after a shot is ignored
    h.pressKey(engine::Key::Z);
    h.step(2);
    h.pressKey(engine::Key::Z);
    EXPECT_EQ(bullets(), 2u);
    h.step(3);
    h.pressKey(engine::Key::Z); // within 0.2 s of that shot
    EXPECT_EQ(bullets(), 2u);
    // With the frames stepped above, 2 + 3 + 12 = 17 have passed since the second shot, about 0.28
    // s, so the cooldown is over.
    h.step(12);
    h.pressKey(engine::Key::Z);
    EXPECT_EQ(bullets(), 3u);
}

TEST_F(PropsTest, BulletFliesAlongItsShootersFacingAndGoesAfterTwoSeconds) {
    struct Case {
        float rotation;
        engine::Vec2 direction;
    };
    // Rotation in degrees about z, counterclockwise: 180 points left and 90 up.
    const Case cases[] = {{0, {1, 0}}, {180, {-1, 0}}, {90, {0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        h.scene().clear();
        engine::GameObject* gun = h.scene().createObject("Gun");
        gun->transform.setRotation(c.rotation);
        auto* s = gun->add<Shoot>();
        s->bullet = engine::TemplateRef(kBulletTemplate);
        // The gun is its own muzzle and stands at the origin, so the bullet's position below is
        // also the distance it has flown.
        s->bulletSpawn = engine::Handle<engine::GameObject>(gun);
        h.step();
        h.pressKey(engine::Key::Z);
        const auto made = h.scene().findTagged("bullet");
        ASSERT_EQ(made.size(), 1u);
        engine::Handle<engine::GameObject> b(made[0]);
        h.step(30); // half a second at 20 units per second
        const engine::Vec2 at = b->transform.position().xy();
        EXPECT_NEAR(at.x, c.direction.x * 10.0f, 0.5f);
        EXPECT_NEAR(at.y, c.direction.y * 10.0f, 0.5f);
        h.step(80); // 1.85 s after it was made
        EXPECT_TRUE(b.exists());
        // Brings the bullet's age to about 2.05 s, just past its lifetime.
        h.step(12);
        EXPECT_FALSE(b.exists());
    }
}

TEST_F(PropsTest, PlatformStopsOnEachEndBeforeTurning) {
    struct Case {
        const char* name;
        float speed;
    };
    // At 1000 units per second one frame would move the platform 16.7 units on a track of 3, so it
    // overshoots unless clamped.
    const Case cases[] = {{"ordinary", 2.0f}, {"a step far past the end", 1000.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.scene().clear();
        engine::GameObject* a = h.scene().createObject("Inicio");
        engine::GameObject* b = h.scene().createObject("Fim");
        b->transform.setPosition(engine::Vec2{0, 3});
        engine::GameObject* plat = h.scene().createObject("Plataforma");
        engine::GameObject* driver = h.scene().createObject("Driver");
        // Kept inactive until the handles and speed are set, so that activation finds them filled
        // in; nextPos is checked right after it, before any frame runs.
        driver->setActive(false);
        auto* pv = driver->add<PlataformaVertical>();
        pv->inicio = engine::Handle<engine::GameObject>(a);
        pv->fim = engine::Handle<engine::GameObject>(b);
        pv->plataforma = engine::Handle<engine::GameObject>(plat);
        pv->speed = c.speed;
        driver->setActive(true);
        EXPECT_EQ(pv->nextPos, (engine::Vec3{0, 3, 0}));
        int turns = 0;
        // At speed 2 a leg of 3 units takes about 90 frames, so three legs fit well within 400.
        // The limit only stops a platform that never turns.
        for (int i = 0; i < 400 && turns < 3; ++i) {
            // Taken before the step: when nextPos changes, this is still the end the platform has
            // just reached.
            const engine::Vec3 heading = pv->nextPos;
            h.step();
            const float y = plat->transform.localPosition.y;
            ASSERT_GE(y, 0.0f);
            ASSERT_LE(y, 3.0f);
            if (pv->nextPos != heading) {
                ++turns;
                // A turn may come slightly short of the end, by up to kTurnDistance; the extra
                // 1e-5 allows for float rounding.
                EXPECT_NEAR(y, heading.y, PlataformaVertical::kTurnDistance + 1e-5f);
                if (c.speed > 100) {
                    EXPECT_FLOAT_EQ(y, heading.y) << "clamped at the end";
                }
            }
        }
        EXPECT_EQ(turns, 3);
    }
}

TEST_F(PropsTest, DoorTriggerSwitchesItsObjectOnForGood) {
    engine::GameObject* wall = h.scene().createObject("Wall");
    // Starts switched off, so that being active later can only come from the door.
    wall->setActive(false);
    engine::GameObject* door = box("Door", {2, 0.5f}, {0.5f, 1}, "Untagged", true);
    door->get<engine::BoxCollider2D>()->layer = "Ground";
    door->add<DoorCollider>()->colliderIntro = engine::Handle<engine::GameObject>(wall);
    heroOnGround();
    EXPECT_FALSE(wall->activeSelf());
    holdKey(engine::Key::Right, 40);
    EXPECT_TRUE(wall->activeSelf());
    // 60 frames back against 40 out take the hero through the door again and out of it, which must
    // not switch the wall off.
    holdKey(engine::Key::Left, 60);
    EXPECT_TRUE(wall->activeSelf());
}
