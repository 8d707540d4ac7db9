// What a player sees of a fight on the road: a hit glints white and then flashes red, a
// kill leaves a poof and a rising "+gold" beside the flying coins, an escape a red flash and
// "−1" at the exit, a landing shot its puff, the bomb its flash, smoke, scorch and a light
// camera shake (none when the player turned it off). Every effect removes itself.

#include "RoadFixture.h"

#include "engine/animation/ParticleEmitter.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShake.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/settings/Settings.h"
#include "engine/ui/WorldText.h"
#include "screens/SceneryEffects.h"

#include <algorithm>
#include <map>
#include <set>

namespace {
// Eight units from left to right along y = 0, with the spawn first, one waypoint in the middle and
// the exit last.
const std::vector<engine::Vec2> kStraight = {{-4, 0}, {0, 0}, {4, 0}};
/// Frames after which a self-removing effect (3 s of game time) is gone.
constexpr int kEffectGoneFrames = 3 * 60 + 3;
} // namespace

class BattleFeedbackTest : public RoadFixture {
protected:
    // The two frames let the enemy start up and take its first steps before a test hits it. The
    // pointer is the scene's and dangles once the enemy is killed or escapes and the frame has
    // ended.
    EnemyDefense* walkingEnemy(float health, int reward = 7) {
        addRoad("Road0", kStraight);
        EnemyDefense* e = spawn(3, 0, health, reward);
        walk(2);
        return e;
    }

    /// The scene's root objects named `name`.
    std::vector<engine::GameObject*> roots(const std::string& name) {
        // The pointers are borrowed from the scene, so they hold only until the effect removes
        // itself; a test that waits longer has to ask again.
        std::vector<engine::GameObject*> out;
        for (const auto& r : h.scene().roots())
            if (r->isLive() && r->name == name)
                out.push_back(r.get());
        return out;
    }
    /// How many live roots of each effect name in `names` the scene holds.
    std::map<std::string, int> count(const std::set<std::string>& names) {
        // A name with no live object gets no entry at all, not a zero. So an empty map means none
        // of the names is present, and comparing with an expected map also fails on an effect that
        // should not be there.
        std::map<std::string, int> n;
        for (const auto& r : h.scene().roots())
            if (r->isLive() && names.contains(r->name))
                ++n[r->name];
        return n;
    }
    static std::string textOf(engine::GameObject* o) {
        // The effect must have a "Label" child; a label without a WorldText reads as an empty
        // string.
        auto* label = o->find("Label")->get<engine::WorldText>();
        return label ? label->text : std::string();
    }
    engine::GameObject* camera() {
        engine::GameObject* c = h.scene().createObject("Main Camera");
        // Off the origin, so that a shake which ended at zero instead of at the camera's own place
        // would be noticed.
        c->transform.localPosition = engine::Vec3{1.0f, 2.0f, 0.0f};
        c->add<engine::Camera>();
        return c;
    }
};

TEST_F(BattleFeedbackTest, AHitGlintsWhiteFirstThenFlashesRedAndEndsAsItWas) {
    EnemyDefense* e = walkingEnemy(10.0f);
    auto* sprite = e->gameObject().get<engine::SpriteRenderer>();
    // Read before the hit, as the flash changes this same colour and has to give it back.
    const engine::Color normal = sprite->color;
    e->TakeDamage(1.0f);
    EXPECT_TRUE(e->glintShown()) << "the hit starts white";
    EXPECT_NE(sprite->color, normal) << "the red flash runs under the glint";
    walk(4); // 0.067 s: past the white moment, inside the flash
    EXPECT_FALSE(e->glintShown());
    EXPECT_NE(sprite->color, normal) << "then red";
    walk(30);
    EXPECT_FALSE(e->glintShown());
    EXPECT_EQ(sprite->color, normal) << "and the enemy looks as before";

    // a second hit glints again, and a paused game holds the glint like the flash
    e->TakeDamage(1.0f);
    // Frames still run at time scale 0 but game time stands still, so these 30 frames use up none
    // of the glint or the flash.
    engine::Time::setTimeScale(0.0f);
    walk(30);
    EXPECT_TRUE(e->glintShown()) << "the paused game holds the glint";
    EXPECT_NE(sprite->color, normal);
    // With time running again, the next 30 frames are half a second, enough to end both.
    engine::Time::setTimeScale(1.0f);
    walk(30);
    EXPECT_FALSE(e->glintShown());
    EXPECT_EQ(sprite->color, normal);
    int glints = 0;
    for (const auto& child : e->gameObject().children())
        glints += child->name == "HitGlint";
    EXPECT_EQ(glints, 1) << "one glint, made once and shown again";
}

TEST_F(BattleFeedbackTest, AKillLeavesAPoofAndARisingGoldTextThatGoAway) {
    struct Case {
        int reward;
        const char* text; ///< nullptr: no text
    };
    addRoad("Road0", kStraight);
    // The cases share one road and one scene, so each pass waits at its end until its effects are
    // gone; otherwise the counts of exactly one in the next pass would include old ones.
    for (const Case c : {Case{7, "+7"}, Case{120, "+120"}, Case{0, nullptr}}) {
        SCOPED_TRACE(c.reward);
        EnemyDefense* e = spawn(3, 0, 5.0f, c.reward);
        walk(2);
        // Taken before the killing hit, because the enemy is removed at the end of the next frame
        // and must not be read after that.
        const engine::Vec2 at = e->transform().position().xy();
        e->TakeDamage(5.0f);
        walk(1);
        auto poofs = roots("DeathPoof");
        ASSERT_EQ(poofs.size(), 1u);
        EXPECT_LT((poofs[0]->transform.position().xy() - at).length(), 0.01f);
        EXPECT_EQ(roots("Coins").size(), 1u) << "the coins still fly";
        auto pops = roots("GoldPop");
        // A reward of 0 must leave the poof and the coins but make no text object, not an empty
        // one.
        if (!c.text) {
            EXPECT_TRUE(pops.empty()) << "a kill that paid nothing shows no +0";
        } else {
            ASSERT_EQ(pops.size(), 1u);
            EXPECT_EQ(textOf(pops[0]), c.text);
            // Height and opacity one frame after the kill are the baselines; half a second later,
            // well inside the effect's three seconds, the text must be higher and fainter.
            const float y0 = pops[0]->transform.position().y;
            EXPECT_GT(y0, at.y) << "over the enemy";
            EXPECT_LT(std::abs(pops[0]->transform.position().x - at.x), 0.01f);
            const float a0 = pops[0]->find("Label")->get<engine::WorldText>()->color.a;
            walk(30);
            EXPECT_GT(pops[0]->transform.position().y, y0) << "it rises";
            EXPECT_LT(pops[0]->find("Label")->get<engine::WorldText>()->color.a, a0) << "and fades";
        }
        walk(kEffectGoneFrames);
        EXPECT_TRUE(count({"DeathPoof", "GoldPop", "Coins"}).empty()) << "all removed";
    }
}

TEST_F(BattleFeedbackTest, AnEscapeFlashesRedAndShowsMinusOneAtTheExit) {
    // A road of two points has no waypoint between them, so the enemy heads for the exit at (1, 0)
    // from the start, which is where the effects are looked for below.
    addRoad("Road0", {{-1, 0}, {1, 0}});
    EnemyDefense* e = spawn(3, 0, 5.0f);
    (void)e;
    // Stops on the frame of the escape, while its effects are fresh. The limit of 1200 frames, 20
    // s, ends the loop if the enemy never arrives; two units in that time need a speed of only
    // 0.1.
    for (int i = 0; i < 1200 && gm->TotalEscaped() == 0; ++i)
        walk(1); // walks the two units to the exit
    ASSERT_EQ(gm->TotalEscaped(), 1);
    auto flashes = roots("EscapeFlash");
    auto marks = roots("EscapeMark");
    ASSERT_EQ(flashes.size(), 1u);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_LT((flashes[0]->transform.position().xy() - engine::Vec2{1, 0}).length(), 0.01f)
        << "at the exit";
    EXPECT_EQ(textOf(marks[0]), "\u22121");
    EXPECT_NEAR(marks[0]->transform.position().x, 1.0f, 0.01f);
    walk(kEffectGoneFrames);
    EXPECT_TRUE(count({"EscapeFlash", "EscapeMark"}).empty());
}

TEST_F(BattleFeedbackTest, EachShotLandsWithItsOwnPuff) {
    struct Case {
        SceneryEffects::Shot shot;
        std::map<std::string, int> made;
    };
    // Every kind's puff is counted in each case, so an arrow that also made sparks would give two
    // entries and fail the comparison with its single one.
    const std::set<std::string> all = {"HitSparks", "ArrowPuff", "CannonDust", "SplashRing"};
    const Case cases[] = {
        // one effect per hit: a kind's own puff replaces the plain sparks
        {SceneryEffects::Shot::Arrow, {{"ArrowPuff", 1}}},
        {SceneryEffects::Shot::Cannon, {{"CannonDust", 1}, {"SplashRing", 1}}},
        {SceneryEffects::Shot::Other, {{"HitSparks", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shot));
        SceneryEffects::shotLanded(c.shot, {0.5f, -0.5f});
        walk(1);
        EXPECT_EQ(count(all), c.made);
        for (const std::string& name : all)
            for (engine::GameObject* o : roots(name))
                EXPECT_LT((o->transform.position().xy() - engine::Vec2{0.5f, -0.5f}).length(),
                          0.01f)
                    << name;
        // Clears the scene for the next case, whose expected counts start from nothing.
        walk(kEffectGoneFrames);
        EXPECT_TRUE(count(all).empty());
    }
}

TEST_F(BattleFeedbackTest, ACrowdedMomentShowsAFewOfEachGroupAndTheNextOnesOnceTheyAreGone) {
    // SplashRing is left out although a cannon shot makes one too, so a cannon hit counts once
    // here.
    const std::set<std::string> puffs = {"ArrowPuff", "CannonDust", "HitSparks", "FireRing"};
    auto live = [&] {
        int n = 0;
        for (const auto& [name, k] : count(puffs))
            n += k;
        return n;
    };
    walk(1);
    // No frame runs inside the loop: 50 cannon shots, 50 arrows and 100 fireball bursts all arrive
    // at the same moment, and at most 12 of their puffs may show.
    for (int i = 0; i < 100; ++i) {
        SceneryEffects::shotLanded(i % 2 ? SceneryEffects::Shot::Arrow
                                         : SceneryEffects::Shot::Cannon,
                                   {float(i % 10) - 5.0f, 0.0f});
        SceneryEffects::fireballBurst({0.0f, 1.0f});
    }
    // Kills are limited apart from the puffs: of these 40 at most 8 poofs may show, even though
    // the puffs have already filled their own share.
    for (int i = 0; i < 40; ++i)
        SceneryEffects::kill({float(i % 10) - 5.0f, -1.0f}, 5);
    walk(1);
    const int shown = live();
    EXPECT_GT(shown, 4) << "a crowded moment still shows puffs";
    EXPECT_LE(shown, 12) << "but not a hundred";
    // Indexing the returned map gives 0 for a name that has no entry, so a missing effect fails
    // the check instead of breaking it.
    EXPECT_GT(count({"DeathPoof"})["DeathPoof"], 2);
    EXPECT_LE(count({"DeathPoof"})["DeathPoof"], 8);
    // A kill is shown whole or not at all: a poof without its gold text, or the reverse, would
    // make these counts differ.
    EXPECT_EQ(count({"DeathPoof"})["DeathPoof"], count({"GoldPop"})["GoldPop"])
        << "each poof shown has its gold";
    walk(kEffectGoneFrames);
    // Must be zero, or the single puff expected below could be one left over from the crowd.
    ASSERT_EQ(live(), 0);
    SceneryEffects::shotLanded(SceneryEffects::Shot::Arrow, {0.0f, 0.0f});
    SceneryEffects::kill({0.0f, 0.0f}, 5);
    walk(1);
    EXPECT_EQ(live(), 1) << "the next shot shows again once the crowd's are gone";
    EXPECT_EQ(count({"DeathPoof"})["DeathPoof"], 1);
}

TEST_F(BattleFeedbackTest, WithTheEffectsTurnedOffAFightShowsNoneButPlaysTheSame) {
    // The switch belongs to no object in the scene and would stay off for later tests, so the
    // destructor turns it back on however this test ends.
    struct EffectsOff {
        EffectsOff() { SceneryEffects::setShown(false); }
        ~EffectsOff() { SceneryEffects::setShown(true); }
    } off;
    engine::GameObject* cam = camera();
    addRoad("Road0", kStraight);
    EnemyDefense* e = spawn(3, 0, 5.0f, 7);
    walk(2);
    const int goldBefore = gm->TotalLevelDataMoney();
    e->TakeDamage(1.0f);
    SceneryEffects::shotLanded(SceneryEffects::Shot::Cannon, {0, 0});
    walk(1);
    EXPECT_FALSE(e->glintShown()) << "no glint on the hit";
    // 1 and then 4 points use up the 5 health, so this second hit is the kill that pays 7.
    e->TakeDamage(4.0f);
    SceneryEffects::bombBlast({2.0f, -1.0f}, 1.2f);
    walk(1);
    EXPECT_TRUE(count({"CannonDust", "SplashRing", "DeathPoof", "GoldPop", "Coins", "BombFlash",
                       "BombSmoke", "Scorch"})
                    .empty());
    // The camera is made without a CameraShake and a blast with effects on gives it one, so a null
    // here means the blast left the camera alone.
    EXPECT_EQ(cam->get<engine::CameraShake>(), nullptr) << "no shake";
    EXPECT_EQ(gm->TotalLevelDataMoney(), goldBefore + 7) << "the kill still pays";
}

TEST_F(BattleFeedbackTest, TheBombBlastFlashesSmokesScorchesAndShakesTheCamera) {
    engine::GameObject* cam = camera();
    walk(1);
    // The shake moves localPosition itself, so the resting place has to be read before the blast.
    const engine::Vec3 home = cam->transform.localPosition;
    SceneryEffects::bombBlast({2.0f, -1.0f}, 1.2f);
    walk(1);
    const std::set<std::string> parts = {"BombFlash", "BombSmoke", "Scorch"};
    EXPECT_EQ(count(parts),
              (std::map<std::string, int>{{"BombFlash", 1}, {"BombSmoke", 1}, {"Scorch", 1}}));
    auto* flash = roots("BombFlash")[0]->get<engine::ParticleEmitter>();
    // The blast's 1.2 is a radius, so covering its circle takes a size above the diameter, 2.4;
    // the scorch below needs only more than half of that.
    EXPECT_GT(flash->endSize, 2.0f * 1.2f) << "the flash covers the blast circle";
    auto* scorch = roots("Scorch")[0]->get<engine::ParticleEmitter>();
    EXPECT_GT(scorch->startSize, 1.2f) << "the scorch marks most of the circle";

    auto* shake = cam->get<engine::CameraShake>();
    ASSERT_NE(shake, nullptr);
    float furthest = 0.0f;
    // Measures before stepping, so the offset from the frame already run after the blast counts
    // too. Thirty frames are half a second, longer than the shake, which is why it must be over
    // after the loop.
    for (int i = 0; i < 30; ++i) {
        furthest = std::max(furthest, (cam->transform.localPosition - home).xy().length());
        walk(1);
    }
    EXPECT_GT(furthest, 0.02f) << "the camera shook";
    EXPECT_LT(furthest, 0.15f) << "lightly";
    EXPECT_FALSE(shake->shaking()) << "for about a third of a second";
    // Compared without a tolerance: even a rounding remainder would fail, and such remainders
    // would let the camera drift from blast to blast.
    EXPECT_EQ(cam->transform.localPosition, home) << "and came back exactly";
    walk(kEffectGoneFrames);
    EXPECT_TRUE(count(parts).empty()) << "the blast's effects removed themselves";
}

TEST_F(BattleFeedbackTest, TheScreenShakeFollowsTheSetting) {
    struct Case {
        const char* what;
        int stored; ///< -1: the key is absent
        bool shakes;
    };
    // An absent key and a stored 1 must behave alike; only a stored 0 turns the shake off.
    for (const Case c :
         {Case{"absent: on", -1, true}, Case{"1: on", 1, true}, Case{"0: off", 0, false}}) {
        SCOPED_TRACE(c.what);
        engine::Settings& settings = h.engine().settings();
        if (c.stored < 0)
            settings.remove(SceneryEffects::kScreenShakeKey);
        else
            settings.setInt(SceneryEffects::kScreenShakeKey, c.stored);
        // The first pass makes the camera and the later ones find it again. It may still carry the
        // shake component of an earlier blast, so the test watches whether the camera moves and
        // not whether the component is there.
        engine::GameObject* cam = h.scene().find("Main Camera");
        if (!cam)
            cam = camera();
        walk(1);
        const engine::Vec3 home = cam->transform.localPosition;
        SceneryEffects::bombBlast({0.0f, 0.0f}, 1.0f);
        // Stays true once the camera has left its place in any frame, since by the end of the loop
        // it is home again in every case.
        bool moved = false;
        for (int i = 0; i < 30; ++i) {
            walk(1);
            moved = moved || cam->transform.localPosition != home;
        }
        EXPECT_EQ(moved, c.shakes);
        EXPECT_EQ(cam->transform.localPosition, home);
    }
}

TEST(CameraShakeTable, TheOffsetDiesAwayAndStaysWithinTheAmplitude) {
    struct Case {
        float t;
        bool zero;
    };
    // The arguments below are a strength of 0.1 and a length of 0.35 s. The shake is on from 0
    // inclusive to 0.35 exclusive: 0.349 may still give an offset, while 0.35 and a time before
    // the start must give exactly zero.
    for (const Case c : {Case{-0.1f, true}, Case{0.0f, false}, Case{0.1f, false},
                         Case{0.349f, false}, Case{0.35f, true}, Case{1.0f, true}}) {
        SCOPED_TRACE(c.t);
        const engine::Vec2 o = engine::CameraShake::offsetAt(c.t, 0.1f, 0.35f);
        // The length may pass the amplitude by about a quarter, so the limit here is 0.126 for an
        // amplitude of 0.1.
        EXPECT_LE(o.length(), 0.1f * 1.26f);
        if (c.zero) {
            EXPECT_EQ(o, engine::Vec2{});
        }
    }
    EXPECT_GT(engine::CameraShake::offsetAt(0.0f, 0.1f, 0.35f).length(), 0.05f);
    EXPECT_LT(engine::CameraShake::offsetAt(0.3f, 0.1f, 0.35f).length(),
              engine::CameraShake::offsetAt(0.02f, 0.1f, 0.35f).length() + 1e-6f);
}
