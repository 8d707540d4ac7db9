// content/shop/economy.md shows the shop's purchase plan as a table for the designers; it
// must be the plan the game's catalogue and level rewards give (ShopPlan), row for row, so
// it cannot drift from the prices. `gatehold balance --print-plan` prints the table to paste.

#include "shop/ShopFixture.h"

#include "screens/ShopPlan.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kEconomyFile = "shop/economy.md";
constexpr const char* kFix = "; paste the table `gatehold balance --print-plan` prints";

/// The table rows of `text` from the row equal to `header` to the end of that table.
std::vector<std::string> tableFrom(const std::string& text, const std::string& header) {
    std::vector<std::string> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (rows.empty() && line != header)
            continue;
        if (line.empty() || line[0] != '|')
            break;
        rows.push_back(line);
    }
    return rows;
}

TEST(EconomyPlanTable, TheDesignersTableIsThePlanOfTheShippedCatalogueAndLevelRewards) {
    ShopGame game;
    const std::vector<ShopPlan::Product> catalogue = ShopPlan::catalogue(*game.panel());
    const std::vector<int> rewards = ShopPlan::levelRewards(game.gm()->PlayerData());
    const std::vector<std::string> expected =
        ShopPlan::markdownTable(ShopPlan(catalogue, rewards, ShopPlan::kFloorStars),
                                ShopPlan(catalogue, rewards, ShopPlan::kBestStars));
    ASSERT_EQ(expected.size(), rewards.size() + 2) << "header, separator and one row per level";

    const std::string text = game.h.engine().resources().loadText(kEconomyFile);
    const std::vector<std::string> actual = tableFrom(text, expected.front());
    ASSERT_FALSE(actual.empty()) << "content/" << kEconomyFile << " has no row '"
                                 << expected.front() << "'" << kFix;
    for (std::size_t i = 1; i < expected.size(); ++i) {
        const std::string what =
            i == 1 ? "the separator row" : "the row of level " + std::to_string(i - 1);
        ASSERT_LT(i, actual.size()) << "content/" << kEconomyFile << " lacks " << what << kFix;
        EXPECT_EQ(actual[i], expected[i]) << "content/" << kEconomyFile << ", " << what << kFix;
    }
    EXPECT_EQ(actual.size(), expected.size())
        << "content/" << kEconomyFile << "'s plan table has rows past the last level" << kFix;
}

} // namespace
