// The shop's prices against the game's real income: a careful player who wins every level
// with two or with three stars (paid TotalMoneyWin / 3 per new star, as the save's levels
// say) and buys a new tower kind as soon as the gold allows (cheapest first; upgrade levels
// only once every kind is owned) gets a new kind after the first level, then at least every three
// levels, owns every kind by the last level, and still has products left to buy.

#include "shop/ShopFixture.h"

#include "towers/Tower.h"
#include "towers/TowerButton.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {
struct Product {
    std::string name;
    int line = 0;    ///< internalId of the line
    int parent = -1; ///< internalId of the prerequisite line, -1 for none
    int level = 0;
    int price = 0;
};

struct Purchase {
    int afterLevel; ///< index of the level just won
    Product product;
};

std::vector<Product> catalogue(ShopGame& game) {
    std::vector<Product> out;
    for (const CanvasButtonUpgradeClickTower* p : game.shop()->products()) {
        const Tower* tower = towerOfTemplate(p->currentTower);
        EXPECT_NE(tower, nullptr) << p->gameObject().name;
        if (!tower)
            continue;
        const Tower* parent = towerOfTemplate(p->parentTower);
        out.push_back(Product{p->gameObject().name, tower->internalId,
                              parent ? parent->internalId : -1, p->currentUpdate, p->priceUpdate});
    }
    return out;
}

/// Plays the fifteen levels with `stars` each; returns what was bought, and after which level.
std::vector<Purchase> play(ShopGame& game, int stars, const std::vector<Product>& products,
                           std::size_t& left) {
    std::map<int, int> owned{{0, 0}}; // line -> level: a new save owns the cannon line
    int gold = 0;
    std::vector<Purchase> bought;
    const auto& levels = game.gm()->PlayerData().GameWorlds.ListWorlds.at(0).ListLevels;
    for (std::size_t l = 0; l < levels.size(); ++l) {
        gold += stars * (levels[l].TotalMoneyWin / 3);
        for (bool again = true; again;) {
            again = false;
            std::vector<const Product*> open;
            const bool everyKind =
                std::all_of(products.begin(), products.end(),
                            [&](const Product& p) { return owned.count(p.line) > 0; });
            for (const Product& p : products) {
                if (p.level > 0 && !everyKind)
                    continue; // saving for the next kind
                const auto it = owned.find(p.line);
                const bool next = it == owned.end()
                                      ? p.level == 0 && (p.parent < 0 || owned.count(p.parent))
                                      : it->second + 1 == p.level;
                if (next && p.price <= gold)
                    open.push_back(&p);
            }
            std::sort(open.begin(), open.end(),
                      [](const Product* a, const Product* b) { return a->price < b->price; });
            if (!open.empty()) {
                gold -= open.front()->price;
                owned[open.front()->line] = open.front()->level;
                bought.push_back(Purchase{int(l), *open.front()});
                again = true;
            }
        }
    }
    left = 0;
    for (const Product& p : products) {
        const auto it = owned.find(p.line);
        left += it == owned.end() || it->second < p.level;
    }
    return bought;
}

class ShopEconomy : public ::testing::TestWithParam<int> {};

TEST_P(ShopEconomy, ACarefulPlayerGetsANewTowerKindEveryTwoOrThreeLevels) {
    const int stars = GetParam();
    ShopGame game;
    game.openShopFromLevelList();
    const std::vector<Product> products = catalogue(game);
    std::size_t left = 0;
    const std::vector<Purchase> bought = play(game, stars, products, left);

    std::vector<int> newKinds; // levels after which a new kind was bought
    std::map<int, bool> lines;
    for (const Product& p : products)
        lines[p.line] = true;
    for (const Purchase& b : bought)
        if (b.product.level == 0)
            newKinds.push_back(b.afterLevel);
    ASSERT_EQ(newKinds.size(), lines.size() - 1) << "every kind but the cannon is bought";
    EXPECT_EQ(newKinds.front(), 0) << "a new kind after the first level";
    for (std::size_t i = 1; i < newKinds.size(); ++i)
        EXPECT_LE(newKinds[i] - newKinds[i - 1], 3) << "new kind " << i;
    EXPECT_GT(left, 0u) << "choices are left at the end";
}

INSTANTIATE_TEST_SUITE_P(Stars, ShopEconomy, ::testing::Values(2, 3));
} // namespace
