// The first level played with the test record (every tower line owned, ten times the
// start gold): every tower kind is bought through its build-menu button or through "up"
// and fights the level's own enemies, one kind at a time, while a slow tower stands beside
// the road all along. What each kind does is read from the enemies and the shots: the
// damage of single shots and volleys (each volley shot 1.5 times its template's strength),
// the lava tower's blast taking neighbours of its target, the slow aura's 0.8 x speed and
// the poison's ticks on each enemy's own countdown.

#include "MainSceneRun.h"

#include "engine/core/Template.h"
#include "engine/physics/CircleCollider2D.h"
#include "towers/PoisonTowerAtackState.h"
#include "towers/Projectile.h"
#include "towers/ProjectileExplode.h"
#include "towers/TowerButton.h"

#include <cmath>
#include <map>
#include <set>

namespace {
constexpr float kVolleyFactor = 1.5f; ///< each shot of a double or triple tower
constexpr float kSlowFactor = 0.8f;   ///< the slow aura at upgrade level 0
constexpr float kPoisonTick = 1.0f;   ///< the poison's damage per tick below level 2
constexpr float kStageSeconds = 240.0f;

/// The attack strength a shot template carries.
float shotStrength(const engine::TemplateRef& shot) {
    const engine::Template& t = shot.get();
    const Projectile* p = t.prototype ? t.prototype->get<Projectile>() : nullptr;
    return p ? p->attackStrength : 0.0f;
}
} // namespace

class TestModeAllTowers : public MainSceneRun {
protected:
    struct Shot {
        int tower = 0;
        int enemy = 0;
        float strength = 0.0f;
    };
    struct Frame {
        long long number = 0;
        std::map<int, std::vector<Shot>> fired;  ///< by tower Id, shots new this frame
        std::map<int, std::vector<Shot>> landed; ///< by enemy Id, shots gone this frame
        std::map<int, float> drops;              ///< by enemy Id, health lost (still standing)
        std::set<int> killed;                    ///< enemy Ids killed this frame
    };

    struct Known {
        engine::Handle<EnemyDefense> enemy;
        float health = 0.0f;
    };
    std::map<double, Shot> flying_; ///< shots by idProjectile
    std::map<int, Known> enemies_;  ///< by Id
    Frame frame_;

    void SetUp() override {
        MainSceneRun::SetUp();
        // The development generator's test record, as the test build ships it.
        gm()->store().testMode = true;
        ASSERT_TRUE(gm()->store().CreateJsonPlayerData());
        gm()->LeveListPage->find("Stage")->sendMessage("ReloadLevels");
    }

    /// One frame, and what happened in it to the shots and the enemies.
    const Frame& watchStep() {
        const int killedBefore = gm()->LevelNow().TotalKilled;
        const int escapedBefore = gm()->TotalEscaped();
        h.step();
        frame_ = Frame{};
        frame_.number = engine::Time::frameCount();
        std::set<double> seen;
        for (const char* tag : {"Projectile", "ProjectileExplode"})
            for (engine::GameObject* o : h.scene().findTagged(tag)) {
                const Projectile* p = o->get<Projectile>();
                if (!p)
                    continue;
                seen.insert(p->idProjectile);
                if (!flying_.contains(p->idProjectile)) {
                    const Shot s{p->idTower, p->idEnemy, p->attackStrength};
                    flying_[p->idProjectile] = s;
                    frame_.fired[s.tower].push_back(s);
                }
            }
        for (auto it = flying_.begin(); it != flying_.end();) {
            if (!seen.contains(it->first)) {
                frame_.landed[it->second.enemy].push_back(it->second);
                it = flying_.erase(it);
            } else {
                ++it;
            }
        }
        const bool escapes = gm()->TotalEscaped() != escapedBefore;
        const bool kills = gm()->LevelNow().TotalKilled != killedBefore;
        for (auto it = enemies_.begin(); it != enemies_.end();) {
            if (EnemyDefense* e = it->second.enemy.get()) {
                if (e->health < it->second.health)
                    frame_.drops[it->first] = it->second.health - e->health;
                it->second.health = e->health;
                ++it;
            } else {
                if (kills && !escapes)
                    frame_.killed.insert(it->first);
                it = enemies_.erase(it);
            }
        }
        for (EnemyDefense* e : enemies())
            if (!enemies_.contains(e->Id))
                enemies_[e->Id] = Known{engine::Handle<EnemyDefense>(e), e->health};
        checkSlowing();
        return frame_;
    }

    // ---- The slow tower standing all along --------------------------------------------
    Tower* slow = nullptr;

    /// The reachable free site nearest the road's cave: every enemy passes it before the
    /// other towers can stop it.
    engine::GameObject* siteByTheCave() {
        const auto caves = gm()->FindObjectsInChildsLevelNow("Respawn", "Road0");
        if (caves.empty())
            return nullptr;
        const engine::Vec2 cave = at(caves.front());
        std::vector<std::string> looked;
        engine::GameObject* nearest = nullptr;
        while (engine::GameObject* s = reachableFreeSite(looked)) {
            if (!nearest || (at(s) - cave).length() < (at(nearest) - cave).length())
                nearest = s;
            looked.push_back(s->name);
        }
        return nearest;
    }
    int slowedFrames = 0;

    /// Enemies whose feet are well inside the slow range walk at 0.8 x their full speed;
    /// enemies well away from it at their full speed.
    void checkSlowing() {
        if (!slow)
            return;
        const auto* range = slow->get<engine::CircleCollider2D>();
        const engine::Vec2 centre = range->worldCenter();
        for (EnemyDefense* e : enemies()) {
            if (e->IsDead() || !e->boxCollider.exists())
                continue;
            if (e->boxCollider->overlapCircle(centre, range->radius - 0.1f)) {
                EXPECT_NEAR(e->movementSpeed, kSlowFactor * e->initialMovementSpeed, 1e-5f)
                    << "enemy " << e->Id << " inside the slow range";
                ++slowedFrames;
            } else if (!e->boxCollider->overlapCircle(centre, range->radius + 0.3f)) {
                EXPECT_FLOAT_EQ(e->movementSpeed, e->initialMovementSpeed)
                    << "enemy " << e->Id << " away from the slow range";
            }
        }
    }

    /// Watches `tower` fight until it has fired `volleys` volleys and `hits` of its shots
    /// were seen to land (an exact health loss, or the kill). Every volley must have
    /// `perVolley` shots of `strength` each; every standing enemy loses exactly what the
    /// shots that reached it deal.
    void watchDirectFire(Tower* tower, int perVolley, float strength, int volleys, int hits) {
        ASSERT_NE(tower, nullptr);
        SCOPED_TRACE(tower->gameObject().name);
        int seenVolleys = 0;
        int seenHits = 0;
        const int id = tower->Id;
        const double end = engine::Time::unscaledTime() + kStageSeconds;
        while ((seenVolleys < volleys || seenHits < hits) && !levelOver() &&
               engine::Time::unscaledTime() < end) {
            const Frame& f = watchStep();
            if (auto it = f.fired.find(id); it != f.fired.end()) {
                ++seenVolleys;
                EXPECT_EQ(int(it->second.size()), perVolley) << "shots in a volley";
                for (const Shot& s : it->second)
                    EXPECT_NEAR(s.strength, strength, 1e-4f) << "strength of a shot";
            }
            for (const auto& [enemy, shots] : f.landed) {
                float dealt = 0.0f;
                bool ours = false;
                for (const Shot& s : shots) {
                    dealt += s.strength;
                    ours = ours || s.tower == id;
                }
                if (auto drop = f.drops.find(enemy); drop != f.drops.end()) {
                    EXPECT_NEAR(drop->second, dealt, 1e-4f) << "enemy " << enemy;
                    seenHits += ours ? 1 : 0;
                } else if (f.killed.contains(enemy)) {
                    seenHits += ours ? 1 : 0;
                }
            }
            for (const auto& [enemy, drop] : f.drops)
                EXPECT_TRUE(f.landed.contains(enemy))
                    << "enemy " << enemy << " lost " << drop << " with no shot reaching it";
        }
        EXPECT_GE(seenVolleys, volleys) << "volleys fired";
        EXPECT_GE(seenHits, hits) << "shots that landed";
    }

    /// Taps the tower's "up" and returns the tower standing on its site afterwards.
    Tower* upgrade(Tower* tower) {
        engine::GameObject* site = tower->_TileBuilded.get();
        EXPECT_TRUE(openTowerMenu(tower));
        h.step();
        EXPECT_TRUE(upOffered()) << tower->gameObject().name;
        const Tower* next = towerOfTemplate(tower->upgradedTower);
        const int change = goldChangeOf([&] {
            h.tapWorld(at(upButton()));
            h.step();
        });
        Tower* upgraded = towerOn(site);
        EXPECT_NE(upgraded, nullptr);
        if (upgraded && next) {
            EXPECT_EQ(upgraded->towerType, next->towerType);
            EXPECT_EQ(change, -next->towerPrice);
        }
        return upgraded;
    }

    void sell(Tower* tower) {
        engine::GameObject* site = tower->_TileBuilded.get();
        ASSERT_TRUE(openTowerMenu(tower));
        const int refund = tower->towerSellPrice;
        EXPECT_EQ(goldChangeOf([&] {
                      h.tapWorld(at(sellButton()));
                      h.step();
                  }),
                  refund);
        EXPECT_EQ(site->tag, TowerManager::kFreeSiteTag);
    }

    /// Waits (watching) until no shot of an earlier tower is in flight.
    void waitForQuietSky() {
        for (int i = 0; i < 600 && !flying_.empty(); ++i)
            watchStep();
    }
};

TEST_F(TestModeAllTowers, EveryKindIsBoughtAndWorksOnTheLevelsEnemies) {
    ASSERT_EQ(gm()->PlayerData().ListUpgradePlayerData.size(), 7u) << "the test record";
    openLevelFromTheMap(0);
    ASSERT_EQ(gm()->TotalLevelDataMoney(), gm()->LevelNow().TotalCurrentGold);

    slow = buildOn(siteByTheCave(), "slow");
    ASSERT_NE(slow, nullptr);
    ASSERT_EQ(slow->towerType, TowerType::SLOW_TOWER);
    const std::string slowSite = slow->_TileBuilded->name;

    // The cannon line: one ball, one ball, then volleys of three.
    Tower* cannon = buildOn(reachableFreeSite({slowSite}), "cannon_1");
    ASSERT_NE(cannon, nullptr);
    watchDirectFire(cannon, 1, shotStrength(cannon->projectile), 2, 1);
    cannon = upgrade(cannon);
    ASSERT_NE(cannon, nullptr);
    ASSERT_EQ(cannon->towerType, TowerType::CANNON_TOWER_2);
    watchDirectFire(cannon, 1, shotStrength(cannon->projectile), 2, 1);
    cannon = upgrade(cannon);
    ASSERT_NE(cannon, nullptr);
    ASSERT_EQ(cannon->towerType, TowerType::CANNON_TOWER_3);
    watchDirectFire(cannon, 3, kVolleyFactor * shotStrength(cannon->projectile), 2, 1);
    sell(cannon);
    waitForQuietSky();

    // The arrow line: one arrow, then volleys of two and of three.
    Tower* arrow = buildOn(reachableFreeSite({slowSite}), "arrow_1");
    ASSERT_NE(arrow, nullptr);
    watchDirectFire(arrow, 1, shotStrength(arrow->projectile), 2, 1);
    arrow = upgrade(arrow);
    ASSERT_NE(arrow, nullptr);
    ASSERT_EQ(arrow->towerType, TowerType::ARROW_TOWER_2);
    watchDirectFire(arrow, 2, kVolleyFactor * shotStrength(arrow->projectile), 2, 1);
    arrow = upgrade(arrow);
    ASSERT_NE(arrow, nullptr);
    ASSERT_EQ(arrow->towerType, TowerType::ARROW_TOWER_3);
    watchDirectFire(arrow, 3, kVolleyFactor * shotStrength(arrow->projectile), 2, 1);
    sell(arrow);
    waitForQuietSky();

    // The lava tower: a blast takes the target and an enemy beside it.
    Tower* lava = buildOn(reachableFreeSite({slowSite}), "lava");
    ASSERT_NE(lava, nullptr);
    {
        const float blast = shotStrength(lava->projectile);
        std::set<int> targets;
        bool neighbourHurt = false;
        int fireballs = 0;
        const double end = engine::Time::unscaledTime() + kStageSeconds;
        while (!neighbourHurt && !levelOver() && engine::Time::unscaledTime() < end) {
            const Frame& f = watchStep();
            if (auto it = f.fired.find(lava->Id); it != f.fired.end())
                for (const Shot& s : it->second) {
                    ++fireballs;
                    targets.insert(s.enemy);
                    EXPECT_FLOAT_EQ(s.strength, blast) << "upgrades leave the blast as it is";
                }
            for (const auto& [enemy, drop] : f.drops) {
                EXPECT_NEAR(std::fmod(drop, blast), 0.0f, 1e-4f) << "whole blasts only";
                neighbourHurt = neighbourHurt || !targets.contains(enemy);
            }
            for (int enemy : f.killed)
                neighbourHurt = neighbourHurt || !targets.contains(enemy);
            if (neighbourHurt)
                shot("test_record_lava_blast");
        }
        EXPECT_GE(fireballs, 1);
        EXPECT_TRUE(neighbourHurt) << "a blast hurt an enemy it was not thrown at";
    }
    sell(lava);
    waitForQuietSky();

    // The poison tower: an enemy's first tick comes its own interval after it came into
    // range, the next ones at the tower's interval; each takes one tick of damage.
    Tower* poison = buildOn(reachableFreeSite({slowSite}), "poison");
    ASSERT_NE(poison, nullptr);
    {
        const auto* range = poison->get<engine::CircleCollider2D>();
        const float frame = 1.0f / 60.0f;
        std::map<int, double> entered; // enemy -> game time it came into range
        std::map<int, double> lastTick;
        int firstTicks = 0;
        int laterTicks = 0;
        const double end = engine::Time::unscaledTime() + kStageSeconds;
        while ((firstTicks < 3 || laterTicks < 3) && !levelOver() &&
               engine::Time::unscaledTime() < end) {
            std::map<int, float> ownInterval;
            for (EnemyDefense* e : enemies())
                ownInterval[e->Id] = e->shootInterval;
            const Frame& f = watchStep();
            const double now = engine::Time::time();
            for (EnemyDefense* e : enemies())
                if (!entered.contains(e->Id) && e->boxCollider.exists() &&
                    e->boxCollider->overlapCircle(range->worldCenter(), range->radius))
                    entered[e->Id] = now;
            std::set<int> ticked;
            for (const auto& [enemy, drop] : f.drops) {
                EXPECT_NEAR(drop, kPoisonTick, 1e-5f) << "a tick of poison";
                ticked.insert(enemy);
            }
            ticked.insert(f.killed.begin(), f.killed.end());
            for (int enemy : ticked) {
                if (!entered.contains(enemy))
                    continue; // it came into range before the tower stood
                if (!lastTick.contains(enemy)) {
                    EXPECT_NEAR(now - entered[enemy], ownInterval[enemy], 3 * frame)
                        << "enemy " << enemy << ": the first tick after its own interval";
                    ++firstTicks;
                } else {
                    EXPECT_NEAR(now - lastTick[enemy], poison->shootInterval, 2 * frame)
                        << "enemy " << enemy << ": the next tick after the tower's interval";
                    ++laterTicks;
                }
                lastTick[enemy] = now;
            }
        }
        EXPECT_GE(firstTicks, 3);
        EXPECT_GE(laterTicks, 3);
    }
    EXPECT_GT(slowedFrames, 0) << "the slow tower slowed enemies";
}
