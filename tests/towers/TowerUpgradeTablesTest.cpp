// The numbers the shop's upgrade levels give the towers, read off the shots and the
// enemies of a level: the strength of each shot and the time between attacks of the
// shooting towers, the lava tower's shorter intervals with an unchanged blast, the poison's
// damage and time per tick, and the slow aura's speed. Base values come from the
// templates; only the factors of the upgrade rules are written here.

#include "TowerFixture.h"

#include "towers/Projectile.h"

#include <set>

namespace {
/// A point of road 0 below build site 2.
const engine::Vec2 kRoadBelowSite2{-1.2f, -1.5f};

float shotStrength(const engine::TemplateRef& shot) {
    const engine::Template& t = shot.get();
    const Projectile* p = t.prototype ? t.prototype->get<Projectile>() : nullptr;
    return p ? p->attackStrength : 0.0f;
}

/// Every line owned at level 0, and line `id` at `level` (no record for it when level < 0).
std::vector<UpgradePlayerData> recordsWith(int id, int level) {
    std::vector<UpgradePlayerData> out;
    for (int line : {0, 1, 3, 4, 6, 7, 8})
        if (line != id)
            out.push_back({line, 0});
    if (level >= 0)
        out.push_back({id, level});
    return out;
}

/// How far a measured period may lie from its interval: the timer counts down by whole
/// frames until it is 0 or less, so the period is the interval rounded up to frames (one
/// frame more where the sum of the frame times stays a hair above it).
float periodSlack(float frame) {
    return 1.5f * frame;
}
} // namespace

class TowerUpgradeTables : public TowerFixture {
protected:
    /// Places `towerFile` on site 2 as a tower button does.
    Tower* place(const std::string& towerFile) {
        return towers->buildTowerOnSite(engine::TemplateRef("templates/towers/" + towerFile),
                                        *site(2), 0);
    }

    struct Volley {
        double time = 0.0;
        std::vector<float> strengths;
    };

    /// Steps until `count` attacks of `tower` were seen; each with the strengths of its shots.
    std::vector<Volley> volleys(const Tower* tower, std::size_t count) {
        std::vector<Volley> out;
        std::set<double> seen;
        for (int i = 0; i < 1200 && out.size() < count; ++i) {
            h.step();
            Volley v{engine::Time::time(), {}};
            for (const char* tag : {"Projectile", "ProjectileExplode"})
                for (engine::GameObject* o : tagged(tag))
                    if (const Projectile* p = o->get<Projectile>();
                        p && p->idTower == tower->Id && seen.insert(p->idProjectile).second)
                        v.strengths.push_back(p->attackStrength);
            if (!v.strengths.empty())
                out.push_back(v);
        }
        return out;
    }
};

struct DirectFireRow {
    const char* name;
    const char* tower;
    int line;             ///< the upgrade line the tower reads
    int level;            ///< its upgrade level
    int shots;            ///< projectiles per attack
    float strengthFactor; ///< each projectile, times its template's strength
    float intervalFactor; ///< time between attacks, times the tower's shootInterval
};

class DirectFireUpgrades : public TowerUpgradeTables,
                           public ::testing::WithParamInterface<DirectFireRow> {};

TEST_P(DirectFireUpgrades, ShotsAndIntervalFollowTheUpgradeLevel) {
    const DirectFireRow& r = GetParam();
    own(recordsWith(r.line, r.level));
    Tower* tower = place(r.tower);
    ASSERT_NE(tower, nullptr);
    EnemyDefense* e = spawn(0, 1000.0f, &kRoadBelowSite2);
    hold(e);
    const std::vector<Volley> v = volleys(tower, 4);
    ASSERT_EQ(v.size(), 4u) << "attacks seen";
    const float s = shotStrength(tower->projectile);
    for (const Volley& each : v) {
        ASSERT_EQ(int(each.strengths.size()), r.shots);
        for (float got : each.strengths)
            EXPECT_NEAR(got, r.strengthFactor * s, 1e-4f);
    }
    const float period = r.intervalFactor * tower->shootInterval;
    for (std::size_t i = 2; i < v.size(); ++i)
        EXPECT_NEAR(v[i].time - v[i - 1].time, period, periodSlack(engine::Time::deltaTime()))
            << "attack " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Towers, DirectFireUpgrades,
    ::testing::Values(
        DirectFireRow{"CannonAtLevelZero", "cannon_1", 0, 0, 1, 1.0f, 1.0f},
        DirectFireRow{"CannonAtLevelOneHitsHarder", "cannon_1", 0, 1, 1, 1.2f, 1.0f},
        DirectFireRow{"CannonAtLevelTwoFiresFaster", "cannon_1", 0, 2, 1, 1.2f, 0.8f},
        DirectFireRow{"CannonAtLevelFiveAsLevelTwo", "cannon_1", 0, 5, 1, 1.2f, 0.8f},
        DirectFireRow{"SecondCannonWithoutARecordAsLevelZero", "cannon_2", 1, -1, 1, 1.0f, 1.0f},
        DirectFireRow{"DoubleArrowAtLevelZero", "arrow_2", 4, 0, 2, 1.5f, 1.0f},
        DirectFireRow{"DoubleArrowAtLevelOne", "arrow_2", 4, 1, 2, 1.8f, 1.0f},
        DirectFireRow{"DoubleArrowAtLevelTwo", "arrow_2", 4, 2, 2, 1.8f, 0.8f},
        DirectFireRow{"TripleArrowAtLevelZero", "arrow_3", 4, 0, 3, 1.5f, 1.0f},
        DirectFireRow{"TripleCannonAtLevelTwo", "cannon_3", 1, 2, 3, 1.8f, 0.8f},
        DirectFireRow{"LavaAtLevelZero", "lava", 8, 0, 1, 1.0f, 1.0f},
        DirectFireRow{"LavaAtLevelOneFiresAtFourFifths", "lava", 8, 1, 1, 1.0f, 0.8f},
        DirectFireRow{"LavaAtLevelTwoFiresAtThreeFifths", "lava", 8, 2, 1, 1.0f, 0.6f},
        DirectFireRow{"LavaAtLevelFourAsLevelTwo", "lava", 8, 4, 1, 1.0f, 0.6f}),
    [](const auto& info) { return std::string(info.param.name); });

struct PoisonRow {
    const char* name;
    int level;            ///< -1: no record for the poison line
    float tick;           ///< damage per tick
    float intervalFactor; ///< time between ticks, times the tower's shootInterval
};

class PoisonUpgrades : public TowerUpgradeTables,
                       public ::testing::WithParamInterface<PoisonRow> {};

TEST_P(PoisonUpgrades, TickDamageAndIntervalFollowTheUpgradeLevel) {
    const PoisonRow& r = GetParam();
    own(recordsWith(7, 0));
    Tower* tower = place("poison");
    ASSERT_NE(tower, nullptr);
    own(recordsWith(7, r.level)); // the level in force when the aura starts
    h.step(2);
    EnemyDefense* e = spawn(0, 1000.0f, &kRoadBelowSite2);
    hold(e);
    e->shootInterval = 0.0f; // its first tick comes as soon as the aura sees it
    std::vector<double> ticks;
    float last = e->health;
    for (int i = 0; i < 600 && ticks.size() < 4; ++i) {
        h.step();
        if (e->health < last) {
            EXPECT_NEAR(last - e->health, r.tick, 1e-4f) << "tick " << ticks.size();
            ticks.push_back(engine::Time::time());
            last = e->health;
        }
    }
    ASSERT_EQ(ticks.size(), 4u);
    const float period = r.intervalFactor * tower->shootInterval;
    for (std::size_t i = 1; i < ticks.size(); ++i)
        EXPECT_NEAR(ticks[i] - ticks[i - 1], period, periodSlack(engine::Time::deltaTime()))
            << "tick " << i;
}

INSTANTIATE_TEST_SUITE_P(Towers, PoisonUpgrades,
                         ::testing::Values(PoisonRow{"NoRecord", -1, 1.0f, 1.0f},
                                           PoisonRow{"LevelZero", 0, 1.0f, 1.0f},
                                           PoisonRow{"LevelOne", 1, 1.0f, 1.0f},
                                           PoisonRow{"LevelTwo", 2, 1.1f, 0.8f},
                                           PoisonRow{"LevelThree", 3, 1.1f, 0.8f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SlowRow {
    const char* name;
    std::vector<int> levels; ///< the slow line's records, in list order
    float factor;            ///< speed inside the aura, times the full speed
};

class SlowUpgrades : public TowerUpgradeTables, public ::testing::WithParamInterface<SlowRow> {};

TEST_P(SlowUpgrades, TheSpeedInsideTheAuraFollowsTheUpgradeLevel) {
    const SlowRow& r = GetParam();
    own(recordsWith(6, 0));
    ASSERT_NE(place("slow"), nullptr);
    std::vector<UpgradePlayerData> records = recordsWith(6, -1);
    for (int level : r.levels)
        records.push_back({6, level});
    own(records);
    EnemyDefense* e = spawn(0, 50.0f, &kRoadBelowSite2);
    h.step(3);
    ASSERT_GT(e->initialMovementSpeed, 0.0f);
    EXPECT_NEAR(e->movementSpeed, r.factor * e->initialMovementSpeed, 1e-5f);
    h.run(1.0f); // written anew every frame: it never compounds
    EXPECT_NEAR(e->movementSpeed, r.factor * e->initialMovementSpeed, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Towers, SlowUpgrades,
                         ::testing::Values(SlowRow{"LevelZeroWalksAtFourFifths", {0}, 0.8f},
                                           SlowRow{"LevelTwoWalksAtThreeFifths", {2}, 0.6f},
                                           SlowRow{"LevelThreeSlowsNothing", {3}, 1.0f},
                                           SlowRow{"TheLastOfTwoRecordsWins", {0, 2}, 0.6f}),
                         [](const auto& info) { return std::string(info.param.name); });
