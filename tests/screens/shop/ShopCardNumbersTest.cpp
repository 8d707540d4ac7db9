// The numbers on the shop's cards are what the towers really do: for a tower kind at an
// upgrade level, towerNumbersAtLevel (which the cards show) must agree with the tower's own
// attack state run with that upgrade record - the damage of each shot it fires, how many
// it fires at once and the wait before the next attack (for poison: the tick's damage and
// interval). A change to the towers' upgrade rules that the cards do not follow fails here.

#include "shop/ShopFixture.h"

#include "actors/EnemyDefense.h"
#include "towers/AttackTowerState.h"
#include "towers/PoisonTowerAtackState.h"
#include "towers/Projectile.h"
#include "towers/Tower.h"
#include "towers/TowerUpgrades.h"

#include <cmath>
#include <memory>

namespace {
struct NumbersCase {
    const char* tower; ///< template under templates/towers
    int level;         ///< upgrade level of the kind's record
};

class ShopCardNumbers : public ::testing::TestWithParam<NumbersCase> {};

TEST_P(ShopCardNumbers, MatchTheTowersOwnAttack) {
    const NumbersCase& c = GetParam();
    ShopGame game;
    GameManager& gm = *game.gm();
    engine::GameObject* towerObject = gm.InstantiateObject(
        engine::TemplateRef(std::string("templates/towers/") + c.tower), engine::Vec3{});
    ASSERT_NE(towerObject, nullptr);
    Tower* tower = towerObject->get<Tower>();
    ASSERT_NE(tower, nullptr);
    // A save that owns the cannon line (as every save does) and this kind at the level.
    std::vector<UpgradePlayerData>& records = gm.PlayerData().ListUpgradePlayerData;
    records = {UpgradePlayerData{0, 0}};
    if (tower->internalId == 0)
        records[0].NumUpgrade = c.level;
    else
        records.push_back(UpgradePlayerData{tower->internalId, c.level});
    const TowerLevelNumbers card = towerNumbersAtLevel(*tower, c.level);

    engine::GameObject* enemyObject =
        gm.InstantiateObject(engine::TemplateRef("templates/enemies/enemy_0"), engine::Vec3{});
    ASSERT_NE(enemyObject, nullptr);
    auto* enemy = enemyObject->get<EnemyDefense>();
    ASSERT_NE(enemy, nullptr);
    enemy->health = 1e9f;

    if (tower->towerType == TowerType::POISON_TOWER) {
        PoisonTowerAtackState aura;
        aura.Enter(*tower);
        EXPECT_FLOAT_EQ(aura.damageAux, card.damage);
        aura.VerifyAttackEnemy(*enemy);
        EXPECT_FLOAT_EQ(aura.ListEnemiesshootInterval.at(enemyObject->instanceId()), card.interval);
        return;
    }
    std::unique_ptr<IEnemyState> state = Tower::attackStateFor(tower->towerType);
    auto* attack = dynamic_cast<AttackTowerState*>(state.get());
    ASSERT_NE(attack, nullptr) << c.tower;
    attack->Enter(*tower);
    attack->setEnemy(engine::Handle<engine::GameObject>(enemyObject));
    attack->setAttackCounter(0.0f);
    attack->AttackEnemy(); // fires now and waits for the next attack
    EXPECT_NEAR(attack->AttackCounter(), card.interval, 1e-4f);
    const std::vector<Projectile*> shots = game.h.scene().findObjectsOfType<Projectile>();
    ASSERT_EQ(int(shots.size()), card.shots) << c.tower;
    for (const Projectile* shot : shots)
        EXPECT_NEAR(shot->attackStrength, card.damage, 1e-4f) << c.tower;
}

INSTANTIATE_TEST_SUITE_P(Towers, ShopCardNumbers,
                         ::testing::Values(NumbersCase{"cannon_1", 0}, NumbersCase{"cannon_1", 1},
                                           NumbersCase{"cannon_1", 2}, NumbersCase{"cannon_2", 1},
                                           NumbersCase{"cannon_3", 2}, NumbersCase{"arrow_1", 1},
                                           NumbersCase{"arrow_2", 2}, NumbersCase{"arrow_3", 1},
                                           NumbersCase{"lava", 0}, NumbersCase{"lava", 1},
                                           NumbersCase{"lava", 2}, NumbersCase{"poison", 0},
                                           NumbersCase{"poison", 1}, NumbersCase{"poison", 2}),
                         [](const auto& info) {
                             return std::string(info.param.tower) + "_level" +
                                    std::to_string(info.param.level);
                         });
} // namespace
