#pragma once
// The purchase plan of a careful player: what a player who wins every level of the map with
// the same number of stars, and spends the gold in the upgrade shop as soon as it allows,
// owns before each level. The designers balance the levels for the 2-star player (the
// floor); the 3-star player owns more. The balance bot plays every level with this plan, the
// shop's economy test checks its pace, and content/shop/economy.md shows it as a table that
// a test compares with this class.
//
// The player's rules, after every won level:
//  - the level pays `stars` x Level::goldPerNewStar(TotalMoneyWin) persistent gold, as
//    GameManager::WinLevel pays a first win with that many stars;
//  - then the player buys, one after the other while the gold allows, the cheapest product
//    that can be bought next (a line's next level; level 0 of a line needs its prerequisite
//    line's record); a tie goes to the product that comes first in the catalogue;
//  - upgrade levels (level 1 and up) are bought only once every tower kind is owned: until
//    then the gold is saved for the next kind.
// A new save owns the cannon line (record Id 0, level 0); the daily reward is never counted.
//
// The catalogue is read from the products of an upgrade panel (the shop's cards,
// CanvasButtonUpgradeClickTower): their tower's internalId is the line, the prerequisite
// tower's internalId the line needed first, and their level and price. The rewards are the
// levels of the save record.

#include "game/Level.h"
#include "game/UpgradePlayerData.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}
class PlayerData;

class ShopPlan {
public:
    /// Stars of the player the levels are balanced for, and of the better player.
    static constexpr int kFloorStars = 2;
    static constexpr int kBestStars = Level::kStars;

    /// One product of the catalogue.
    struct Product {
        std::string name; ///< the card's object name ("arrow_0": line "arrow", level 0)
        int line = 0;     ///< internalId of the product's tower: the upgrade line
        int parent = -1;  ///< internalId of the prerequisite tower for level 0; -1: none
        int level = 0;    ///< the level it sells, from 0 (0 unlocks the tower kind)
        int price = 0;    ///< persistent player gold
    };
    /// One purchase of the plan.
    struct Purchase {
        int afterLevel = 0; ///< index of the level just won (0 is the map's first level)
        Product product;
        int goldLeft = 0; ///< player gold after this purchase
    };

    /// The products below `panel` (the upgrade panel, live or a template's prototype), shown
    /// or not, in hierarchy order. A product whose tower template cannot be read is skipped
    /// (the template loader logs it with its path).
    static std::vector<Product> catalogue(const engine::GameObject& panel);
    /// TotalMoneyWin of every level of the save's first world, in map order.
    static std::vector<int> levelRewards(const PlayerData& data);

    /// Plays the rules above over `levelRewards` (one entry per level) with `stars` stars won
    /// in every level (1 to 3).
    ShopPlan(std::vector<Product> catalogue, std::vector<int> levelRewards, int stars);

    int stars() const { return stars_; }
    /// Levels of the plan.
    int levels() const { return int(ownedBefore_.size()); }
    /// Upgrade records owned before `level` (clamped into the plan's levels), in the order
    /// they were bought (the cannon line first).
    const std::vector<UpgradePlayerData>& ownedBefore(int level) const;
    /// Player gold before `level` (clamped), after the purchases of the level before.
    int goldBefore(int level) const;
    /// Player gold after winning `level` (clamped) and buying what the plan buys then.
    int goldAfter(int level) const;
    /// Every purchase, in order.
    const std::vector<Purchase>& purchases() const { return purchases_; }
    /// The purchases made right after winning `level`.
    std::vector<Purchase> boughtAfter(int level) const;
    /// The products not bought after the last level.
    std::vector<Product> productsLeft() const;
    const std::vector<Product>& products() const { return products_; }

    /// "0:0 3:0 6:1": the records as Id:NumUpgrade pairs.
    static std::string recordsText(const std::vector<UpgradePlayerData>& records);

    /// The plan as the markdown table of content/shop/economy.md: the header row, the
    /// separator row, then one row per level (numbered from 1, as the player sees them) with
    /// what each player owns for that level, their gold, and what they buy after winning it.
    /// Both plans must cover the same levels.
    static std::vector<std::string> markdownTable(const ShopPlan& floor, const ShopPlan& best);

private:
    std::vector<Product> products_;
    int stars_ = kFloorStars;
    std::vector<std::vector<UpgradePlayerData>> ownedBefore_;
    std::vector<int> goldBefore_;
    std::vector<int> goldAfter_;
    std::vector<Purchase> purchases_;
    std::vector<UpgradePlayerData> ownedAtEnd_;
};
