// content/shop/economy.md shows the shop's purchase plan as a table for the designers; it
// must be the plan the game's catalogue and level rewards give (ShopPlan), row for row, so
// it cannot drift from the prices. `gatehold balance --print-plan` prints the table to paste.
// Its income table, price table and price totals must be the save's rewards and the panel's
// prices too.

#include "shop/ShopFixture.h"

#include "game/Level.h"
#include "screens/ShopPlan.h"

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The path has no "content/" prefix because loadText is given it as it stands; the failure
// messages add the folder for the reader.
constexpr const char* kEconomyFile = "shop/economy.md";
constexpr const char* kFix = "; paste the table `gatehold balance --print-plan` prints";

/// The table rows of `text` from the row equal to `header` to the end of that table.
std::vector<std::string> tableFrom(const std::string& text, const std::string& header) {
    // An empty result means the header was never found, so callers check for that, or for the row
    // count, before indexing.
    std::vector<std::string> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // getline splits at '\n' only, so a file with CRLF endings would keep a '\r' that breaks
        // the exact match with the header and every later row comparison.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // While rows is empty the header is still being looked for; once it is stored, this test
        // no longer skips anything and the next one decides where the table ends.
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
    // This also guarantees that expected.front() below exists, even if there were no levels.
    ASSERT_EQ(expected.size(), rewards.size() + 2) << "header, separator and one row per level";

    const std::string text = game.h.engine().resources().loadText(kEconomyFile);
    // The generated header is the search key, so a renamed or added column shows up as a missing
    // header row, not as a wrong cell.
    const std::vector<std::string> actual = tableFrom(text, expected.front());
    ASSERT_FALSE(actual.empty()) << "content/" << kEconomyFile << " has no row '"
                                 << expected.front() << "'" << kFix;
    // Row 0 was already matched by tableFrom. Index 1 is the separator and index 2 is level 1,
    // hence i - 1 in the message.
    for (std::size_t i = 1; i < expected.size(); ++i) {
        const std::string what =
            i == 1 ? "the separator row" : "the row of level " + std::to_string(i - 1);
        ASSERT_LT(i, actual.size()) << "content/" << kEconomyFile << " lacks " << what << kFix;
        EXPECT_EQ(actual[i], expected[i]) << "content/" << kEconomyFile << ", " << what << kFix;
    }
    // Missing rows have already stopped the test in the loop, so only surplus rows can fail here.
    EXPECT_EQ(actual.size(), expected.size())
        << "content/" << kEconomyFile << "'s plan table has rows past the last level" << kFix;
}

/// The cells of a markdown table row, trimmed.
std::vector<std::string> cells(const std::string& row) {
    std::vector<std::string> out;
    std::istringstream in(row);
    std::string cell;
    // Drops what stands before the first '|': "| a | b |" gives "", " a ", " b ", and only the
    // last two are cells.
    std::getline(in, cell, '|');
    while (std::getline(in, cell, '|')) {
        const auto a = cell.find_first_not_of(' ');
        const auto b = cell.find_last_not_of(' ');
        out.push_back(a == std::string::npos ? "" : cell.substr(a, b - a + 1));
    }
    // Blanks after the closing '|' would otherwise count as one more cell. A last cell that is
    // really blank is dropped too, which leaves the row one cell short.
    if (!out.empty() && out.back().empty())
        out.pop_back();
    return out;
}

TEST(EconomyPlanTable, TheDesignersPriceTableAndTotalsAreThePanelsPrices) {
    constexpr const char* kHeader =
        "| Tab | Line (id) | Tower it unlocks | Needs | Level 0 | Level 1 | Level 2 |";
    constexpr std::size_t kFirstLevelCell = 4;
    ShopGame game;
    std::map<std::pair<int, int>, int> prices; // (line, level) -> price
    // Level 0 prices sum into kinds and higher levels into upgrades; the text's totals are checked
    // against both sums.
    int kinds = 0;
    int upgrades = 0;
    for (const ShopPlan::Product& p : ShopPlan::catalogue(*game.panel())) {
        prices[{p.line, p.level}] = p.price;
        (p.level == 0 ? kinds : upgrades) += p.price;
    }
    const std::string text = game.h.engine().resources().loadText(kEconomyFile);
    const std::vector<std::string> rows = tableFrom(text, kHeader);
    ASSERT_FALSE(rows.empty()) << "content/" << kEconomyFile << " has no row '" << kHeader << "'";

    std::size_t checked = 0;
    // Rows 0 and 1 are the header and the separator.
    for (std::size_t r = 2; r < rows.size(); ++r) {
        const std::vector<std::string> c = cells(rows[r]);
        ASSERT_GE(c.size(), kFirstLevelCell + 3) << rows[r];
        // The last '(' is taken, so a line's name may itself contain parentheses; stoi then stops
        // at the ')', reading "(6)" as 6.
        const auto open = c[1].rfind('(');
        ASSERT_NE(open, std::string::npos) << "no '(id)' in " << rows[r];
        const int line = std::stoi(c[1].substr(open + 1));
        for (int level = 0; level < 3; ++level) {
            const auto it = prices.find({line, level});
            ASSERT_NE(it, prices.end())
                << "the panel sells no level " << level << " of line " << line;
            const std::string& cell = c[kFirstLevelCell + std::size_t(level)];
            if (cell == "owned") // what every new save owns costs nothing
                EXPECT_EQ(it->second, 0) << rows[r];
            else
                EXPECT_EQ(cell, std::to_string(it->second))
                    << "content/" << kEconomyFile << ", price of level " << level << " in "
                    << rows[r];
            ++checked;
        }
    }
    // Each row adds three checked cells, all found in prices, so a line left out of the table
    // makes the count fall short.
    EXPECT_EQ(checked, prices.size()) << "every product of the panel has its row";

    // The totals are searched for in the whole text, not in a table. The closing punctuation keeps
    // a total of 12 from matching the start of 120.
    for (const std::string& total :
         {"cost " + std::to_string(kinds) + ",", "upgrade levels " + std::to_string(upgrades) + ";",
          "everything " + std::to_string(kinds + upgrades) + ","})
        EXPECT_NE(text.find(total), std::string::npos)
            << "content/" << kEconomyFile << "'s totals should say '" << total << "'";
}

TEST(EconomyPlanTable, TheDesignersIncomeTableIsWhatTheLevelsPay) {
    constexpr const char* kHeader =
        "| Level | Per star | 3 stars: earned / total | 2 stars: earned / total |";
    ShopGame game;
    const std::vector<int> rewards = ShopPlan::levelRewards(game.gm()->PlayerData());
    const std::string text = game.h.engine().resources().loadText(kEconomyFile);
    const std::vector<std::string> rows = tableFrom(text, kHeader);
    // Stops the test on a mismatch because the loop reads rows[l + 2] unchecked.
    ASSERT_EQ(rows.size(), rewards.size() + 2)
        << "content/" << kEconomyFile << ": header, separator and one row per level";
    int total3 = 0;
    int total2 = 0;
    for (std::size_t l = 0; l < rewards.size(); ++l) {
        // Totals run across levels: at 20 and then 10 gold per star, the three-star cells read "60
        // / 60" and "30 / 90", the two-star cells "40 / 40" and "20 / 60".
        const int perStar = Level::goldPerNewStar(rewards[l]);
        total3 += 3 * perStar;
        total2 += 2 * perStar;
        const std::string expected =
            "| " + std::to_string(l + 1) + " | " + std::to_string(perStar) + " | " +
            std::to_string(3 * perStar) + " / " + std::to_string(total3) + " | " +
            std::to_string(2 * perStar) + " / " + std::to_string(total2) + " |";
        EXPECT_EQ(rows[l + 2], expected)
            << "content/" << kEconomyFile << ", income of level " << l + 1;
    }
}

} // namespace
