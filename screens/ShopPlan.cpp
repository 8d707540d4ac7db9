/*
 * Simulates a player who wins the levels in order with a fixed number of stars and spends the gold
 * in the shop by a simple rule. The constructor does the whole run and records gold and owned
 * towers around each level; the other methods only read those records. catalogue() and
 * levelRewards() draw the input from the shop panel and the player data, and markdownTable() sets
 * two finished plans side by side. Levels are counted from 0 except in the table's first column.
 */
#include "screens/ShopPlan.h"

#include "engine/core/GameObject.h"
#include "game/PlayerData.h"
#include "screens/CanvasButtonUpgradeClickTower.h"
#include "towers/Tower.h"
#include "towers/TowerButton.h"

#include <algorithm>
#include <sstream>

namespace {

/// What a new save owns: the cannon line at level 0.
const std::vector<UpgradePlayerData> kNewSave{UpgradePlayerData{0, 0}};

// Returns a pointer into `owned`, so it must not be kept across an insertion, which may move the
// records.
const UpgradePlayerData* recordOf(const std::vector<UpgradePlayerData>& owned, int line) {
    for (const UpgradePlayerData& r : owned)
        if (r.Id == line)
            return &r;
    return nullptr;
}

/// True when `p` is the next product of its line and its prerequisite is met.
bool buyableNext(const ShopPlan::Product& p, const std::vector<UpgradePlayerData>& owned) {
    // An owned line offers only the level directly above its own: at level 1 only the level 2
    // product passes. The prerequisite is not looked at again once the line is owned.
    if (const UpgradePlayerData* own = recordOf(owned, p.line))
        return own->NumUpgrade + 1 == p.level;
    // A line not owned yet can only start at level 0. Its parent line has to be owned, at whatever
    // level; a negative parent means there is no prerequisite.
    return p.level == 0 && (p.parent < 0 || recordOf(owned, p.parent));
}

/// "arrow_0 40, slow_0 40 (20)": the cards bought and the gold left; "- (20)" for none.
std::string purchasesText(const std::vector<ShopPlan::Purchase>& bought, int goldLeft) {
    std::string out;
    for (const ShopPlan::Purchase& b : bought)
        out += (out.empty() ? "" : ", ") + b.product.name + " " + std::to_string(b.product.price);
    return (out.empty() ? "-" : out) + " (" + std::to_string(goldLeft) + ")";
}

} // namespace

std::vector<ShopPlan::Product> ShopPlan::catalogue(const engine::GameObject& panel) {
    std::vector<Product> out;
    for (const CanvasButtonUpgradeClickTower* p :
         panel.getAllInChildren<CanvasButtonUpgradeClickTower>(true)) {
        // A card whose template yields no tower has no line to belong to and is left out. A
        // missing parent tower becomes -1, which buyableNext reads as no prerequisite.
        const Tower* tower = towerOfTemplate(p->currentTower);
        if (!tower)
            continue;
        const Tower* parent = towerOfTemplate(p->parentTower);
        out.push_back(Product{p->gameObject().name, tower->internalId,
                              parent ? parent->internalId : -1, p->currentUpdate, p->priceUpdate});
    }
    return out;
}

// Only the first world counts, and the order of its list gives the level indices used throughout
// the plan.
std::vector<int> ShopPlan::levelRewards(const PlayerData& data) {
    std::vector<int> out;
    if (data.GameWorlds.ListWorlds.empty())
        return out;
    for (const Level& level : data.GameWorlds.ListWorlds.front().ListLevels)
        out.push_back(level.TotalMoneyWin);
    return out;
}

ShopPlan::ShopPlan(std::vector<Product> catalogue, std::vector<int> levelRewards, int stars)
    : products_(std::move(catalogue)), stars_(std::clamp(stars, 1, Level::kStars)) {
    std::vector<UpgradePlayerData> owned = kNewSave;
    int gold = 0;
    for (std::size_t l = 0; l < levelRewards.size(); ++l) {
        // Both snapshots are taken before the win is paid, so they describe what the player brings
        // into this level, including gold saved from earlier ones.
        ownedBefore_.push_back(owned);
        goldBefore_.push_back(gold);
        gold += stars_ * Level::goldPerNewStar(levelRewards[l]);
        // Buys one product per round until nothing passes. Each purchase raises a line by one
        // level and the products are finite, so the loop ends even with free products.
        for (;;) {
            // Worked out anew each round, because the last purchase may have completed the set and
            // opened the upgrades.
            const bool everyKind =
                std::all_of(products_.begin(), products_.end(),
                            [&](const Product& p) { return recordOf(owned, p.line) != nullptr; });
            const Product* cheapest = nullptr;
            for (const Product& p : products_) {
                // With 90 gold, two unowned lines at 40 and 60 and an upgrade at 20, the line at
                // 40 is bought first. The 50 left cannot pay for the other line, the upgrade stays
                // barred, and the 50 carry over to the next level.
                if (p.level > 0 && !everyKind)
                    continue; // saving for the next kind
                // The strict comparison lets the product that comes first in the catalogue win
                // when prices are equal.
                if (buyableNext(p, owned) && p.price <= gold &&
                    (!cheapest || p.price < cheapest->price))
                    cheapest = &p;
            }
            if (!cheapest)
                break;
            gold -= cheapest->price;
            auto it = std::find_if(owned.begin(), owned.end(), [&](const UpgradePlayerData& r) {
                return r.Id == cheapest->line;
            });
            if (it != owned.end())
                it->NumUpgrade = cheapest->level;
            else
                owned.push_back(UpgradePlayerData{cheapest->line, cheapest->level});
            // Stores the gold left after this single purchase, while goldAfter_ keeps what is left
            // once the buying stops.
            purchases_.push_back(Purchase{int(l), *cheapest, gold});
        }
        goldAfter_.push_back(gold);
    }
    ownedAtEnd_ = owned;
}

// The index is clamped, so a level past the end gives the last level's record. The reference
// points into the plan, or to the new save's records if the plan has no levels.
const std::vector<UpgradePlayerData>& ShopPlan::ownedBefore(int level) const {
    if (ownedBefore_.empty())
        return kNewSave;
    return ownedBefore_[std::size_t(std::clamp(level, 0, levels() - 1))];
}

int ShopPlan::goldBefore(int level) const {
    if (goldBefore_.empty())
        return 0;
    return goldBefore_[std::size_t(std::clamp(level, 0, levels() - 1))];
}

int ShopPlan::goldAfter(int level) const {
    if (goldAfter_.empty())
        return 0;
    return goldAfter_[std::size_t(std::clamp(level, 0, levels() - 1))];
}

// Unlike the getters above, this does not clamp: a level outside the plan gives an empty list.
std::vector<ShopPlan::Purchase> ShopPlan::boughtAfter(int level) const {
    std::vector<Purchase> out;
    for (const Purchase& p : purchases_)
        if (p.afterLevel == level)
            out.push_back(p);
    return out;
}

// A product is left over if its line was never bought or ended below the product's level.
std::vector<ShopPlan::Product> ShopPlan::productsLeft() const {
    std::vector<Product> out;
    for (const Product& p : products_) {
        const UpgradePlayerData* own = recordOf(ownedAtEnd_, p.line);
        if (!own || own->NumUpgrade < p.level)
            out.push_back(p);
    }
    return out;
}

std::string ShopPlan::recordsText(const std::vector<UpgradePlayerData>& records) {
    std::ostringstream text;
    for (std::size_t i = 0; i < records.size(); ++i)
        text << (i ? " " : "") << records[i].Id << ':' << records[i].NumUpgrade;
    return text.str();
}

std::vector<std::string> ShopPlan::markdownTable(const ShopPlan& floor, const ShopPlan& best) {
    auto head = [](const ShopPlan& p) {
        const std::string s = std::to_string(p.stars()) + " stars: ";
        return s + "owns (Id:level) | " + s + "gold | " + s + "buys after the win (gold left)";
    };
    std::vector<std::string> rows;
    rows.push_back("| Level | " + head(floor) + " | " + head(best) + " |");
    // Seven columns: the level, then three for each plan. This row has to change together with
    // head() and the row loop.
    rows.push_back("|---|---|---|---|---|---|---|");
    // Stops at the shorter plan, because the clamping getters would otherwise repeat its last
    // level.
    const int levels = std::min(floor.levels(), best.levels());
    for (int l = 0; l < levels; ++l) {
        std::string row = "| " + std::to_string(l + 1);
        for (const ShopPlan* p : {&floor, &best})
            row += " | " + recordsText(p->ownedBefore(l)) + " | " +
                   std::to_string(p->goldBefore(l)) + " | " +
                   purchasesText(p->boughtAfter(l), p->goldAfter(l));
        rows.push_back(row + " |");
    }
    return rows;
}
