// The first level played by a new player, with taps only: the play button, the level's
// marker, build sites and the build menu's cannon button, a tower's upgrade-and-sell menu,
// a road and the bomb item. A new save owns only the first cannon, so its "up" is not
// offered; the player sells and rebuilds, drops the bomb on the enemies once the gauge is
// full and wins with three stars. With the second cannon bought afterwards (the record a
// shop purchase writes), the replay of the level upgrades a cannon through "up".

#include "MainSceneRun.h"

#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "spells/SpellBombAction.h"
#include "spells/SpellButton.h"
#include "towers/Projectile.h"
#include "towers/TowerButton.h"

#include <cmath>
#include <map>

namespace {
constexpr const char* kCannon = "cannon_1";
constexpr float kWholeLevelSeconds = 900.0f;
} // namespace

class NewPlayerPlaythrough : public MainSceneRun {
protected:
    /// The price of the cannon the build menu sells, from its template.
    int cannonPrice() {
        engine::GameObject* b = towers()->listTowersOptions->find(std::string("Button_") + kCannon);
        const Tower* t = b ? b->get<TowerButton>()->towerTemplate() : nullptr;
        return t ? t->towerPrice : 0;
    }

    /// Builds cannons on reachable free sites while the gold allows.
    void buildWhileAffordable(std::size_t most) {
        while (towers()->BuyTowerList.size() < most &&
               gm()->TotalLevelDataMoney() >= cannonPrice()) {
            engine::GameObject* s = reachableFreeSite();
            if (!s)
                return;
            Tower* built = nullptr;
            EXPECT_EQ(goldChangeOf([&] { built = buildOn(s, kCannon); }), -cannonPrice());
            if (!built) {
                ADD_FAILURE() << "no cannon stands on " << s->name << " after the taps";
                return;
            }
        }
    }

    /// A living enemy standing on a road, where a tap opens the spell menu, with as many
    /// others around it as can be found (a player drops the bomb on a crowd); nullptr while
    /// fewer than `crowd` stand together.
    EnemyDefense* enemyOnARoad(std::size_t crowd = 1) {
        EnemyDefense* best = nullptr;
        std::size_t most = 0;
        const std::vector<EnemyDefense*> all = enemies();
        for (EnemyDefense* e : all) {
            const engine::Vec2 p = at(&e->gameObject());
            if (e->IsDead() || !onTagged(p, "Path") || onTagged(p, TowerManager::kTowerBodyTag) ||
                onTagged(p, TowerManager::kFreeSiteTag))
                continue;
            std::size_t near = 0;
            for (EnemyDefense* other : all)
                if ((at(&other->gameObject()) - p).length() < 0.8f)
                    ++near;
            if (near > most) {
                most = near;
                best = e;
            }
        }
        return most >= crowd ? best : nullptr;
    }

    bool bombPictured = false;

    struct BombResult {
        bool dropped = false;
        float strength = 0.0f;
        int hurt = 0;   ///< enemies inside the circle at the blast that lost its strength
        int inside = 0; ///< enemies inside the circle at the blast
    };

    /// With the gauge full: taps the road under an enemy, then the bomb item, and follows
    /// the bomb to its blast.
    BombResult dropBombOnEnemies(std::size_t crowd) {
        BombResult r;
        EnemyDefense* target = enemyOnARoad(crowd);
        if (!target)
            return r;
        h.tapWorld(at(&target->gameObject()));
        engine::GameObject* menu = spells()->_SpellMenu.get();
        EXPECT_TRUE(menu->activeInHierarchy()) << "a road tap opens the spell menu";
        engine::GameObject* item = menu->find("Bomb");
        EXPECT_EQ(item->get<engine::SpriteRenderer>()->sprite, item->get<SpellButton>()->enableBuy)
            << "the ready bomb's item";
        h.tapWorld(at(item));
        const auto bombs = h.scene().findTagged("Spell");
        if (bombs.empty())
            return r;
        r.dropped = true;
        engine::Handle<engine::GameObject> bomb(bombs.front());
        r.strength = bomb->get<SpellBombAction>()->attackStrength;
        const engine::Vec2 centre = at(bomb.get());
        const float radius = bomb->get<engine::CircleCollider2D>()->radius;
        // Who stands well inside the circle in the last frame before the blast.
        std::map<int, std::pair<engine::Handle<EnemyDefense>, float>> inside;
        for (int frame = 0; bomb.exists(); ++frame) {
            if (frame == 10 && !bombPictured) {
                bombPictured = true;
                shot("new_player_bomb_on_the_road");
            }
            inside.clear();
            for (EnemyDefense* e : enemies()) {
                const float d = (e->boxCollider->worldCenter() - centre).length();
                if (!e->IsDead() && d < radius - 0.15f)
                    inside[e->Id] = {engine::Handle<EnemyDefense>(e), e->health};
            }
            h.step();
        }
        r.inside = int(inside.size());
        for (const auto& [id, entry] : inside) {
            const EnemyDefense* e = entry.first.get();
            if (!e || e->IsDead() || e->health <= entry.second - r.strength + 1e-3f)
                ++r.hurt;
        }
        return r;
    }
};

TEST_F(NewPlayerPlaythrough, BuildsSellsRebuildsBombsAndWinsTheFirstLevelWithThreeStars) {
    ASSERT_EQ(gm()->PlayerData().ListUpgradePlayerData.size(), 1u) << "a new save";
    openLevelFromTheMap(0);
    ASSERT_EQ(gm()->TotalLevelDataMoney(), gm()->LevelNow().TotalCurrentGold);
    ASSERT_GT(cannonPrice(), 0);

    // The first cannon; its menu offers no "up" while only the first cannon is owned.
    engine::GameObject* first = reachableFreeSite();
    ASSERT_NE(first, nullptr);
    const int gold = gm()->TotalLevelDataMoney();
    Tower* cannon = buildOn(first, kCannon);
    ASSERT_NE(cannon, nullptr);
    EXPECT_EQ(first->tag, TowerManager::kFullSiteTag);
    EXPECT_EQ(gm()->TotalLevelDataMoney(), gold - cannonPrice());
    ASSERT_TRUE(openTowerMenu(cannon));
    EXPECT_FALSE(upOffered()) << "the second cannon is not owned yet";

    // Sold: the gold comes back and the site is free and can be built on again.
    const int refund = cannon->towerSellPrice;
    const int beforeSale = gm()->TotalLevelDataMoney();
    h.tapWorld(at(sellButton()));
    h.step();
    EXPECT_EQ(gm()->TotalLevelDataMoney(), beforeSale + refund);
    EXPECT_EQ(first->tag, TowerManager::kFreeSiteTag);
    EXPECT_EQ(towerOn(first), nullptr);
    ASSERT_NE(buildOn(first, kCannon), nullptr) << "the freed site takes a new tower";

    int bombs = 0;
    int readyFrames = 0;
    int mostEscaped = 0;
    bool pictured = false;
    const bool ended =
        runUntil([&] { return levelOver(); }, kWholeLevelSeconds,
                 [&] {
                     if (engine::Time::frameCount() % 30 == 0)
                         buildWhileAffordable(5);
                     mostEscaped = std::max(mostEscaped, gm()->TotalEscaped());
                     // Ready for a while: any enemy will do; before, wait for a crowd.
                     readyFrames = spells()->EnableBomb() ? readyFrames + 1 : 0;
                     const std::size_t crowd = readyFrames > 600 ? 1 : 3;
                     if (spells()->EnableBomb() && enemyOnARoad(crowd)) {
                         const BombResult r = dropBombOnEnemies(crowd);
                         ASSERT_TRUE(r.dropped) << "the ready bomb falls on the road";
                         EXPECT_FLOAT_EQ(r.strength, 1100.0f) << "a new save's bomb";
                         EXPECT_EQ(r.hurt, r.inside) << "every enemy in the circle is hurt";
                         if (r.inside > 0)
                             ++bombs;
                     }
                     if (!pictured && bombs > 0 && enemies().size() >= 2 &&
                         !h.scene().findTagged("Projectile").empty()) {
                         pictured = true;
                         shot("new_player_first_level_battle");
                     }
                 });
    ASSERT_TRUE(ended) << "the level ends";
    EXPECT_EQ(gm()->CurrentState(), GameStatus::win);
    EXPECT_EQ(mostEscaped, 0) << "no enemy escaped";
    EXPECT_GE(bombs, 1) << "a bomb hurt enemies on the road";
    EXPECT_TRUE(pictured);
    EXPECT_EQ(gm()->LevelNow().maxStars, 3);
    for (const char* star : {"Star1", "Star2", "Star3"}) {
        engine::GameObject* s =
            gm()->LevelCompletedPopup->find(std::string("Popup/StarRow/") + star);
        ASSERT_NE(s, nullptr) << star;
        EXPECT_EQ(s->get<engine::Image>()->sprite, GameManager::kStarEarnedSprite) << star;
    }
    EXPECT_FALSE(gm()->LevelNow().Locked);
    EXPECT_FALSE(gm()->PlayerData().GameWorlds.ListWorlds[0].ListLevels[1].Locked)
        << "the next level is open";
}

TEST_F(NewPlayerPlaythrough, WithTheSecondCannonBoughtACannonIsUpgradedThroughUpAndFights) {
    // The record the shop writes when the player buys the second cannon's line.
    gm()->PlayerData().ListUpgradePlayerData.push_back({1, 0});
    openLevelFromTheMap(0);
    engine::GameObject* site = reachableFreeSite();
    ASSERT_NE(site, nullptr);
    Tower* cannon = buildOn(site, kCannon);
    ASSERT_NE(cannon, nullptr);
    const Tower* next = towerOfTemplate(cannon->upgradedTower);
    ASSERT_NE(next, nullptr);
    const int upPrice = next->towerPrice;
    buildWhileAffordable(2); // a second cannon with what is left, then the player saves up

    // Kills pay the level gold until the upgrade is affordable; "up" is offered then.
    ASSERT_TRUE(runUntil([&] { return gm()->TotalLevelDataMoney() >= upPrice || levelOver(); },
                         kWholeLevelSeconds));
    ASSERT_GE(gm()->TotalLevelDataMoney(), upPrice) << "the gold reaches the upgrade's price";
    ASSERT_TRUE(openTowerMenu(cannon));
    h.step();
    ASSERT_TRUE(upOffered());
    EXPECT_EQ(text(upButton()->find("price")), std::to_string(upPrice));
    const int gold = gm()->TotalLevelDataMoney();
    const int oldId = cannon->Id;
    h.tapWorld(at(upButton()));
    h.step();
    Tower* upgraded = towerOn(site);
    ASSERT_NE(upgraded, nullptr);
    EXPECT_EQ(upgraded->towerType, next->towerType);
    EXPECT_NE(upgraded->Id, oldId) << "an upgraded tower has a new instance number";
    EXPECT_EQ(site->tag, TowerManager::kFullSiteTag);
    EXPECT_EQ(gm()->TotalLevelDataMoney(), gold - upPrice);
    EXPECT_FALSE(towers()->listUpShellMenu->activeInHierarchy());

    // The upgraded cannon fires at the next enemies, and the level is won.
    bool fired = false;
    const int upgradedId = upgraded->Id;
    const bool ended = runUntil(
        [&] { return levelOver(); }, kWholeLevelSeconds,
        [&] {
            for (engine::GameObject* o : h.scene().findTagged("Projectile"))
                if (const auto* p = o->get<Projectile>(); p && p->idTower == upgradedId)
                    fired = true;
            if (engine::Time::frameCount() % 30 == 0 &&
                gm()->TotalLevelDataMoney() >= cannonPrice() && towers()->BuyTowerList.size() < 4)
                buildOn(reachableFreeSite(), kCannon);
        });
    ASSERT_TRUE(ended);
    EXPECT_TRUE(fired) << "the upgraded cannon fired";
    EXPECT_EQ(gm()->CurrentState(), GameStatus::win);
}
