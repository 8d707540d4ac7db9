// The designers' table of tower numbers (content/towers/balance.md) says what the tower
// templates hold: every row's price, sell price, range, interval and shot strength is the
// template's own, and every tower template has a row. A tuned template with a stale table
// fails here, naming the row, the column and both values.

#include "ContentJson.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kContent = GATEHOLD_CONTENT_DIR;

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

json readTemplate(const std::string& ref) {
    return contentjson::read(kContent / (ref + ".json"));
}

using contentjson::component;

/// The first number written in a table cell ("2.5 x 1.5 = 3.75" -> 2.5), if any.
std::optional<double> firstNumber(const std::string& cell) {
    static const std::regex number(R"((\d+(\.\d+)?))");
    std::smatch m;
    if (!std::regex_search(cell, m, number))
        return std::nullopt;
    return std::stod(m.str(1));
}

std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string cell;
    std::getline(in, cell, '|'); // before the first bar
    while (std::getline(in, cell, '|'))
        out.push_back(cell);
    if (!out.empty() && out.back().find_first_not_of(" \t\r") == std::string::npos)
        out.pop_back();
    return out;
}

struct TowerRow {
    std::string templateRef; ///< "towers/cannon_1"
    std::map<std::string, std::string> columns;
};

/// The rows of the table under "## Towers", keyed by column title.
std::vector<TowerRow> towerRows() {
    std::stringstream in(readFile(kContent / "towers/balance.md"));
    std::string line;
    bool inSection = false;
    std::vector<std::string> titles;
    std::vector<TowerRow> rows;
    static const std::regex ref(R"(`(towers/[a-z0-9_]+)`)");
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) {
            if (inSection)
                break;
            inSection = line == "## Towers";
            continue;
        }
        if (!inSection || line.rfind("|", 0) != 0)
            continue;
        std::vector<std::string> row = cells(line);
        if (titles.empty()) {
            for (std::string& t : row)
                titles.push_back(t.substr(t.find_first_not_of(' '),
                                          t.find_last_not_of(' ') - t.find_first_not_of(' ') + 1));
            continue;
        }
        if (line.find("---") != std::string::npos)
            continue;
        std::smatch m;
        if (row.empty() || !std::regex_search(row[0], m, ref))
            continue;
        TowerRow r;
        r.templateRef = m.str(1);
        for (std::size_t i = 0; i < row.size() && i < titles.size(); ++i)
            r.columns[titles[i]] = row[i];
        rows.push_back(r);
    }
    return rows;
}

/// The tower templates: every file under templates/towers whose root carries a Tower.
std::set<std::string> towerTemplates() {
    std::set<std::string> out;
    for (const auto& entry : fs::directory_iterator(kContent / "templates/towers")) {
        if (entry.path().extension() != ".json")
            continue;
        const std::string ref = "towers/" + entry.path().stem().string();
        if (component(readTemplate("templates/" + ref), "Tower"))
            out.insert(ref);
    }
    return out;
}

} // namespace

TEST(BalanceTable, EveryTowerTemplateHasARowAndEveryRowATemplate) {
    std::set<std::string> listed;
    for (const TowerRow& row : towerRows())
        listed.insert(row.templateRef);
    EXPECT_EQ(listed, towerTemplates()) << "content/towers/balance.md, table under \"## Towers\"";
}

TEST(BalanceTable, EveryRowSaysWhatItsTemplateHolds) {
    const std::vector<TowerRow> rows = towerRows();
    ASSERT_FALSE(rows.empty()) << "content/towers/balance.md has no \"## Towers\" table";
    for (const TowerRow& row : rows) {
        SCOPED_TRACE("content/towers/balance.md, row of `" + row.templateRef + "`");
        const json tower = readTemplate("templates/" + row.templateRef);
        const json* t = component(tower, "Tower");
        const json* range = component(tower, "CircleCollider2D");
        ASSERT_NE(t, nullptr);
        ASSERT_NE(range, nullptr);

        // Column title, the template's value.
        const std::vector<std::pair<std::string, double>> expected = {
            {"Price", t->value("towerPrice", 0.0)},
            {"Sell", t->value("towerSellPrice", 0.0)},
            {"Range radius", range->value("radius", 0.0)},
            {"Interval", t->value("shootInterval", 0.0)},
        };
        for (const auto& [column, value] : expected) {
            ASSERT_TRUE(row.columns.count(column)) << "no column \"" << column << "\"";
            const std::optional<double> written = firstNumber(row.columns.at(column));
            ASSERT_TRUE(written.has_value()) << column << ": no number in the cell";
            EXPECT_NEAR(*written, value, 1e-6)
                << column << ": the table says " << *written << ", the template holds " << value;
        }

        // A tower that fires names its shot; the damage column starts with the shot's strength.
        const std::string shot = t->value("projectile", "");
        if (shot.empty())
            continue;
        const json projectile = readTemplate(shot);
        const json* p = component(projectile, "Projectile");
        if (!p)
            p = component(projectile, "ProjectileExplode");
        ASSERT_NE(p, nullptr) << shot << " carries no Projectile";
        const std::optional<double> written = firstNumber(row.columns.at("Damage per shot"));
        ASSERT_TRUE(written.has_value());
        EXPECT_NEAR(*written, p->value("attackStrength", 0.0), 1e-6)
            << "Damage per shot: the table says " << *written << ", " << shot << " holds "
            << p->value("attackStrength", 0.0);
    }
}
