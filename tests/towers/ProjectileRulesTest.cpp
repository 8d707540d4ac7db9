// What becomes of shots whose target goes while they fly, how a shooting tower turns to
// its target, and the fireball's two flights and its flight after a lost target.

#include "TowerFixture.h"

#include "engine/animation/Animator.h"
#include "engine/physics/CircleCollider2D.h"
#include "towers/Projectile.h"
#include "towers/ProjectileExplode.h"

#include <cmath>

namespace {
/// A point of road 0 below build site 2.
const engine::Vec2 kRoadBelowSite2{-1.2f, -1.5f};
// The animator booleans that facing() reads. Their order has no effect, since facing() looks at
// all of them and accepts exactly one that is on.
constexpr const char* kFacings[] = {"BACK_LEFT", "BACK_RIGHT", "FRONT_RIGHT", "FRONT_LEFT"};
} // namespace

class ProjectileRules : public TowerFixture {
protected:
    /// Steps until a shot tagged `tag` is in flight; returns it.
    engine::GameObject* firstShot(const char* tag = "Projectile") {
        // Waits up to 240 frames, four seconds at sixty frames a second. A step comes before each
        // look, so a shot already in flight moves one more frame before it is returned. Callers
        // must check for nullptr, which means no shot came in that time.
        for (int i = 0; i < 240; ++i) {
            h.step();
            if (auto shots = tagged(tag); !shots.empty())
                return shots.front();
        }
        return nullptr;
    }

    /// The one facing boolean the tower's animator shows, or "" (none or several).
    static std::string facing(const Tower& t) {
        std::string on;
        for (const char* name : kFacings)
            if (t.animator->getBool(name)) {
                // A second boolean that is on gives "", so a tower showing two facings at once
                // fails a comparison with a facing's name just as one showing none does.
                if (!on.empty())
                    return "";
                on = name;
            }
        return on;
    }
};

// ---- Shots whose target goes --------------------------------------------------------

enum class TargetGoes { Escapes, KilledByOtherDamage, KilledByTheFirstShotOfAVolley };

struct TargetGoneRow {
    const char* name;
    const char* tower;
    TargetGoes how;
    // Also the number of rewards expected: the gold must rise by this times the enemy's reward, so
    // 0 means that nothing is paid.
    int kills; ///< kills counted
};

class ShotsWhoseTargetGoes : public ProjectileRules,
                             public ::testing::WithParamInterface<TargetGoneRow> {};

TEST_P(ShotsWhoseTargetGoes, LeaveNoShotBehindAndCountTheEnemyOnce) {
    const TargetGoneRow& r = GetParam();
    own({{0, 0}, {1, 0}, {3, 0}, {4, 0}});
    // The template's path is joined from the row's tower name, so "cannon_3" is loaded from
    // templates/towers/cannon_3.
    ASSERT_NE(towers->buildTowerOnSite(
                  engine::TemplateRef(std::string("templates/towers/") + r.tower), *site(2), 0),
              nullptr);
    // One shot of a volley is enough to kill it.
    EnemyDefense* e = spawn(0, r.how == TargetGoes::KilledByTheFirstShotOfAVolley ? 0.01f : 50.0f,
                            &kRoadBelowSite2);
    hold(e);
    // From here on the enemy may be removed at any step, so its end is checked through this handle
    // and its reward is copied while the pointer can still be read.
    engine::Handle<EnemyDefense> enemy(e);
    const int killed = gm->LevelNow().TotalKilled;
    const int escaped = gm->TotalEscaped();
    const int gold = gm->TotalLevelDataMoney();
    const int reward = e->rewardAmt;
    // The target may go only once a shot is in flight; otherwise the row would test a tower
    // without a target. In the volley row nothing more is done to the enemy, and the shots
    // themselves kill it in the loop below.
    ASSERT_NE(firstShot(), nullptr);
    if (r.how == TargetGoes::Escapes)
        e->Escape();
    else if (r.how == TargetGoes::KilledByOtherDamage)
        e->TakeDamage(1000.0f);
    // One second at most, and it ends early once no shot is left. No other enemy is spawned here
    // to draw new shots.
    for (int i = 0; i < 60 && !tagged("Projectile").empty(); ++i)
        h.step();
    EXPECT_TRUE(tagged("Projectile").empty()) << "every shot at it is removed";
    EXPECT_FALSE(enemy.exists());
    EXPECT_EQ(gm->LevelNow().TotalKilled - killed, r.kills);
    EXPECT_EQ(gm->TotalEscaped() - escaped, r.how == TargetGoes::Escapes ? 1 : 0);
    // If each of three balls paid for the same enemy, the gold would rise by three rewards instead
    // of one. After an escape the product is 0.
    EXPECT_EQ(gm->TotalLevelDataMoney() - gold, r.kills * reward) << "paid once";
}

// The last argument turns the row's name into the test's name, so names must be unique and hold
// only characters GoogleTest accepts, without spaces.
INSTANTIATE_TEST_SUITE_P(
    Towers, ShotsWhoseTargetGoes,
    ::testing::Values(TargetGoneRow{"EscapesWhileTheBallFlies", "cannon_1", TargetGoes::Escapes, 0},
                      TargetGoneRow{"KilledByOtherDamageWhileTheBallFlies", "cannon_1",
                                    TargetGoes::KilledByOtherDamage, 1},
                      TargetGoneRow{"KilledByOtherDamageWhileAVolleyFlies", "arrow_2",
                                    TargetGoes::KilledByOtherDamage, 1},
                      TargetGoneRow{"KilledByTheFirstOfThreeBalls", "cannon_3",
                                    TargetGoes::KilledByTheFirstShotOfAVolley, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Turning towards the target -------------------------------------------------------

struct FacingRow {
    const char* name;
    engine::Vec2 offset; ///< the target, from the tower
    const char* facing;
};

class TowerTurning : public ProjectileRules, public ::testing::WithParamInterface<FacingRow> {};

// Places the target at the row's offset from the tower, gives the tower four frames to notice it
// and turn, then compares the single facing shown.
TEST_P(TowerTurning, TheTowerFacesItsTargetsQuarter) {
    own({{0, 0}});
    Tower* cannon = build(2, "cannon_1");
    ASSERT_NE(cannon, nullptr);
    // facing() reads through this handle, so it has to be checked first.
    ASSERT_TRUE(cannon->animator.exists());
    const engine::Vec2 p = at(&cannon->gameObject()) + GetParam().offset;
    hold(spawn(0, 1000.0f, &p));
    h.step(4);
    EXPECT_EQ(facing(*cannon), GetParam().facing);
}

// A target above gives a BACK facing and one below a FRONT facing. Straight up has no side of its
// own and counts as right.
INSTANTIATE_TEST_SUITE_P(Towers, TowerTurning,
                         ::testing::Values(FacingRow{"UpRight", {0.8f, 0.8f}, "BACK_RIGHT"},
                                           FacingRow{"DownRight", {0.8f, -0.8f}, "FRONT_RIGHT"},
                                           FacingRow{"DownLeft", {-0.8f, -0.8f}, "FRONT_LEFT"},
                                           FacingRow{"UpLeft", {-0.8f, 0.8f}, "BACK_LEFT"},
                                           FacingRow{"StraightUp", {0.0f, 1.0f}, "BACK_RIGHT"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectileRules, ATargetExactlyBesideOrBelowLeavesTheFacingAsItWas) {
    own({{0, 0}});
    Tower* cannon = build(2, "cannon_1");
    ASSERT_NE(cannon, nullptr);
    const engine::Vec2 tower = at(&cannon->gameObject());
    const engine::Vec2 upLeft = tower + engine::Vec2{-0.8f, 0.8f};
    EnemyDefense* e = spawn(0, 1000.0f, &upLeft);
    hold(e);
    h.step(4);
    // A known start, without which an unchanged facing would prove nothing. A turn to the right or
    // to the front would show up as another name.
    ASSERT_EQ(facing(*cannon), "BACK_LEFT");
    for (const engine::Vec2 d :
         {engine::Vec2{1.0f, 0.0f}, engine::Vec2{0.0f, -1.0f}, engine::Vec2{-1.0f, 0.0f}}) {
        // The same enemy is moved rather than a new one spawned, and each position starts from the
        // facing the one before has left.
        e->transform().setPosition(tower + d);
        h.step(3);
        EXPECT_EQ(facing(*cannon), "BACK_LEFT") << "target at " << d.x << ", " << d.y;
    }
}

// ---- The fireball's flights -----------------------------------------------------------

struct FlightRow {
    const char* name;
    // Negative is to the left.
    float side; ///< the target's horizontal distance from the lava tower
    bool arc;
};

class FireballFlight : public ProjectileRules, public ::testing::WithParamInterface<FlightRow> {};

TEST_P(FireballFlight, StraightWithinThreeUnitsToTheSideElseAlongAnArc) {
    own({{8, 0}});
    Tower* lava = build(2, "lava");
    ASSERT_NE(lava, nullptr);
    const engine::Vec2 tower = at(&lava->gameObject());
    engine::Vec2 p{tower.x + GetParam().side, tower.y};
    // Adding the side to the tower's position and subtracting it again can round 3.0 to slightly
    // less, which would fall on the straight side of the limit. The smallest possible steps to the
    // right undo that.
    while (p.x - tower.x < GetParam().side) // exactly that far, as the flight measures it
        p.x = std::nextafter(p.x, 10.0f);
    hold(spawn(0, 1000.0f, &p));
    engine::GameObject* shot = firstShot("ProjectileExplode");
    ASSERT_NE(shot, nullptr);
    engine::Handle<ProjectileExplode> ball(shot->get<ProjectileExplode>());
    const engine::Vec2 from = at(shot);
    // The highest point above the line from the launch point to the target.
    float highest = 0.0f;
    // Stops once the fireball has an enemy in its range, so only the flight is measured. The
    // fraction t is the share of the horizontal way covered: 1.5 of 3 units gives 0.5, and the
    // height is compared with the line's middle. To the left both differences are negative, so t
    // still runs from 0 to 1.
    for (int i = 0; i < 240 && ball.exists() && ball->ListEnemiesInRange.empty(); ++i) {
        const engine::Vec2 q = at(&ball->gameObject());
        const float t = std::clamp((q.x - from.x) / (p.x - from.x), 0.0f, 1.0f);
        highest = std::max(highest, q.y - (from.y + (p.y - from.y) * t));
        h.step();
    }
    if (GetParam().arc)
        EXPECT_GT(highest, 1.0f);
    else
        EXPECT_LT(highest, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Towers, FireballFlight,
                         ::testing::Values(FlightRow{"TwoPointNineToTheRight", 2.9f, false},
                                           FlightRow{"TwoPointNineToTheLeft", -2.9f, false},
                                           FlightRow{"ExactlyThreeToTheRight", 3.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LostTargetRow {
    const char* name;
    bool enemyOnTheWay; ///< another enemy stands between the fireball and the last position
    bool towerSold;     ///< the lava tower is sold once the target is lost
    // 2 is one doubling of the first radius and 4 is two.
    float radiusFactor; ///< the circle at the end, times its first radius
    bool reachesTheLastPosition;
};

class FireballLostTarget : public ProjectileRules,
                           public ::testing::WithParamInterface<LostTargetRow> {};

TEST_P(FireballLostTarget, FliesOnOrBurstsAsItsWayAllows) {
    const LostTargetRow& r = GetParam();
    own({{8, 0}});
    Tower* lava = build(2, "lava");
    ASSERT_NE(lava, nullptr);
    const engine::Vec2 tower = at(&lava->gameObject());
    // Two units to the side, which is within the three units of a straight flight.
    const engine::Vec2 last = tower + engine::Vec2{2.0f, -1.25f};
    EnemyDefense* target = spawn(0, 1000.0f, &last);
    hold(target);
    engine::GameObject* shot = firstShot("ProjectileExplode");
    ASSERT_NE(shot, nullptr);
    engine::Handle<ProjectileExplode> ball(shot->get<ProjectileExplode>());
    // Read before any burst can widen the circle.
    const float firstRadius = ball->get<engine::CircleCollider2D>()->radius;
    gm->UnRegister(target); // killed elsewhere just after the launch
    if (r.enemyOnTheWay) {
        // Six tenths of the way from where the fireball is now: from (0, 0) to (2, -1.25) that is
        // (1.2, -0.75). This enemy is spawned after the launch, so the shot cannot have been aimed
        // at it.
        const engine::Vec2 way = at(shot) + (last - at(shot)) * 0.6f;
        hold(spawn(0, 1000.0f, &way));
    }
    // Gives the fireball time to notice the loss while it is still flying.
    h.step(2);
    ASSERT_TRUE(ball.exists());
    EXPECT_TRUE(ball->mainTargetisDead);
    if (r.towerSold) {
        // The sale goes through the tower's menu, which needs a frame to open before the sell
        // button is tapped. The tower is not read after this.
        h.tapWorld(at(&lava->gameObject()) + engine::Vec2{0.0f, 0.6f});
        h.step();
        ASSERT_TRUE(towers->listUpShellMenu->activeInHierarchy());
        h.tapWorld(at(sellButton()));
    }
    // Ends at the frame the fireball stops being valid, while its object still exists and its
    // radius and position can be read.
    for (int i = 0; i < 240 && ball.exists() && ball->isValid; ++i)
        h.step();
    ASSERT_TRUE(ball.exists()) << "the burst plays before the fireball is removed";
    EXPECT_FALSE(ball->isValid);
    EXPECT_NEAR(ball->get<engine::CircleCollider2D>()->radius, r.radiusFactor * firstRadius, 1e-4f);
    // Only the horizontal distance is compared. The last position lies two units to the side of
    // the tower, so a fireball that bursts soon after its launch is still well over 0.5 away.
    const float off = std::fabs(at(&ball->gameObject()).x - last.x);
    if (r.reachesTheLastPosition)
        EXPECT_LE(off, 0.1f + 1e-4f);
    else
        EXPECT_GT(off, 0.5f) << "it burst where it was";
}

INSTANTIATE_TEST_SUITE_P(
    Towers, FireballLostTarget,
    ::testing::Values(LostTargetRow{"AnEnemyOnTheWayBurstsItTwice", true, false, 4.0f, true},
                      LostTargetRow{"ItsTowerSoldItBurstsWhereItIs", false, true, 2.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });
