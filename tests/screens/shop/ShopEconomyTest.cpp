// The shop's prices against the game's real income: the careful player of the shop's plan
// (ShopPlan: wins every level with two or with three stars, paid TotalMoneyWin / 3 per new
// star as the save's levels say, and buys a new tower kind as soon as the gold allows,
// cheapest first, upgrade levels only once every kind is owned) gets a new kind after the
// first level, then at least every three levels, owns every kind by the last level, and
// still has products left to buy.

#include "shop/ShopFixture.h"

#include "screens/ShopPlan.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

class ShopEconomy : public ::testing::TestWithParam<int> {};

TEST_P(ShopEconomy, ACarefulPlayerGetsANewTowerKindEveryTwoOrThreeLevels) {
    const int stars = GetParam();
    ShopGame game;
    game.openShopFromLevelList();
    const ShopPlan plan(ShopPlan::catalogue(*game.panel()),
                        ShopPlan::levelRewards(game.gm()->PlayerData()), stars);
    ASSERT_EQ(plan.products().size(), game.shop()->products().size())
        << "every card of the panel is a product of the plan";

    std::vector<int> newKinds; // levels after which a new kind was bought
    std::set<int> lines;
    for (const ShopPlan::Product& p : plan.products())
        lines.insert(p.line);
    for (const ShopPlan::Purchase& b : plan.purchases())
        if (b.product.level == 0)
            newKinds.push_back(b.afterLevel);
    ASSERT_EQ(newKinds.size(), lines.size() - 1) << "every kind but the cannon is bought";
    EXPECT_EQ(newKinds.front(), 0) << "a new kind after the first level";
    for (std::size_t i = 1; i < newKinds.size(); ++i)
        EXPECT_LE(newKinds[i] - newKinds[i - 1], 3) << "new kind " << i;
    EXPECT_FALSE(plan.productsLeft().empty()) << "choices are left at the end";
}

INSTANTIATE_TEST_SUITE_P(Stars, ShopEconomy, ::testing::Values(2, 3));

// The plan's income is what the game pays: a first win of a level with two (or three) stars
// adds to the player gold what the plan counts for that level.
struct WinCase {
    int level;
    int stars;
};

class ShopPlanIncome : public ::testing::TestWithParam<WinCase> {};

TEST_P(ShopPlanIncome, AFirstWinPaysWhatThePlanCounts) {
    const WinCase c = GetParam();
    ShopGame game;
    GameManager& g = *game.gm();
    const ShopPlan plan({}, ShopPlan::levelRewards(g.PlayerData()), c.stars);
    g.ChangePanel(1);
    g.PlayerData().IdWorldOpened = 0;
    g.PlayerData().IdLevelOpened = c.level;
    g.LeveListPage->setActive(false);
    g.initLevel();
    game.h.step();
    for (int escapes = 0; g.CalcTotalStarts() != c.stars && escapes < 10; ++escapes)
        g.setTotalEscaped(escapes);
    ASSERT_EQ(g.CalcTotalStarts(), c.stars);
    const int goldBefore = g.PlayerData().TotalMoney;
    g.setWaveNumber(4); // the last wave is over, one enemy killed: the level is won
    g.setTotalKilled(1);
    g.setCurrentGameState();
    g.showMenu();
    ASSERT_EQ(g.LevelNow().maxStars, c.stars) << "the level was won";
    EXPECT_EQ(g.PlayerData().TotalMoney - goldBefore,
              plan.goldAfter(c.level) - plan.goldBefore(c.level));
}

INSTANTIATE_TEST_SUITE_P(Wins, ShopPlanIncome,
                         ::testing::Values(WinCase{0, 2}, WinCase{0, 3}, WinCase{7, 2},
                                           WinCase{14, 3}));

// The plan's rules on a small catalogue where each rule decides a purchase.
ShopPlan::Product product(const char* name, int line, int level, int price, int parent = -1) {
    return ShopPlan::Product{name, line, parent, level, price};
}

TEST(ShopPlanRules, NewKindsComeCheapestFirstAfterTheirPrerequisiteAndUpgradesWaitForEveryKind) {
    // Every level pays 2 x 30 / 3 = 20 gold.
    const std::vector<ShopPlan::Product> catalogue = {
        product("cannon_1", 0, 1, 5), product("frost_0", 6, 0, 30), product("archer_0", 3, 0, 20),
        product("poison_0", 7, 0, 20), product("elite_0", 4, 0, 10, 3)}; // needs the archer line
    const ShopPlan plan(catalogue, {30, 30, 30, 30, 30}, 2);

    struct Expected {
        const char* name;
        int afterLevel;
        int goldLeft;
    };
    const Expected expected[] = {
        {"archer_0", 0, 0},  // ties poison_0 at 20: the catalogue's order decides; elite_0 waits
        {"elite_0", 1, 10},  // its prerequisite is owned now, and it is the cheapest
        {"poison_0", 2, 10}, // cannon_1 (5) is affordable but waits for every kind
        {"frost_0", 3, 0},   {"cannon_1", 4, 15}, // every kind owned: upgrade levels are bought now
    };
    ASSERT_EQ(plan.purchases().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(plan.purchases()[i].product.name, expected[i].name);
        EXPECT_EQ(plan.purchases()[i].afterLevel, expected[i].afterLevel);
        EXPECT_EQ(plan.purchases()[i].goldLeft, expected[i].goldLeft);
    }
    EXPECT_EQ(ShopPlan::recordsText(plan.ownedBefore(0)), "0:0") << "a new save's cannon";
    EXPECT_EQ(ShopPlan::recordsText(plan.ownedBefore(3)), "0:0 3:0 4:0 7:0");
    EXPECT_EQ(plan.goldBefore(3), 10);
    EXPECT_EQ(ShopPlan::recordsText(plan.ownedBefore(99)), "0:0 3:0 4:0 7:0 6:0")
        << "a level past the plan owns what its last level owns";
    EXPECT_TRUE(plan.productsLeft().empty());
}

TEST(ShopPlanRules, EachLevelPaysItsRewardAThirdPerStar) {
    // Levels paying 60 and 30: 20 + 10 per star.
    const std::vector<ShopPlan::Product> catalogue = {product("archer_0", 3, 0, 70)};
    const ShopPlan floor(catalogue, {60, 30}, 2);
    EXPECT_TRUE(floor.purchases().empty()) << "40 + 20 gold do not buy a 70 card";
    EXPECT_EQ(floor.goldBefore(1), 40);
    EXPECT_EQ(floor.goldAfter(1), 60);
    const ShopPlan best(catalogue, {60, 30}, 3);
    ASSERT_EQ(best.purchases().size(), 1u) << "60 + 30 gold do";
    EXPECT_EQ(best.purchases()[0].afterLevel, 1);
    EXPECT_EQ(best.goldAfter(1), 20);
}

} // namespace
