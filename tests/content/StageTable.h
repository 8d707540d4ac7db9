#pragma once
// Reads the designers' table of the stage hero (content/stage/hero.md) for the content
// tests: its markdown tables by heading, the template numbers and what they give.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace stage_table {

constexpr double kGravity = 9.81;    ///< units per second squared
constexpr double kStep = 1.0 / 60.0; ///< seconds of one physics step
constexpr double kGapShare = 0.6;    ///< share of the reach a new player is asked to use

using Row = std::map<std::string, std::string>; ///< column title -> cell, trimmed

inline std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

inline std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string cell;
    std::getline(in, cell, '|');
    while (std::getline(in, cell, '|'))
        out.push_back(trim(cell));
    if (!out.empty() && out.back().empty())
        out.pop_back();
    return out;
}

struct Table {
    std::map<std::string, std::vector<Row>> sections; ///< "## Heading" -> its table's rows

    const std::vector<Row>& rows(const std::string& heading) const {
        static const std::vector<Row> none;
        const auto it = sections.find(heading);
        return it == sections.end() ? none : it->second;
    }
    const Row* find(const std::string& heading, const std::string& column,
                    const std::string& value) const {
        for (const Row& r : rows(heading))
            if (r.count(column) && r.at(column) == value)
                return &r;
        return nullptr;
    }
};

inline Table read(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error(file.string() + ": cannot be opened");
    Table table;
    std::string line, heading;
    std::vector<std::string> titles;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) {
            heading = trim(line.substr(3));
            titles.clear();
            continue;
        }
        if (line.rfind("|", 0) != 0) {
            titles.clear();
            continue;
        }
        const auto c = cells(line);
        if (titles.empty()) {
            titles = c;
            continue;
        }
        if (!c.empty() && c[0].find_first_not_of("-: ") == std::string::npos)
            continue; // the line under the titles
        Row row;
        for (std::size_t i = 0; i < titles.size() && i < c.size(); ++i)
            row[titles[i]] = c[i];
        table.sections[heading].push_back(row);
    }
    return table;
}

/// The first number of a cell ("6.50", "−0.2" with a minus sign of either kind).
inline double number(const Row& row, const std::string& column) {
    const auto it = row.find(column);
    if (it == row.end())
        throw std::runtime_error("hero.md: a row has no column \"" + column + "\"");
    std::string text = it->second;
    const std::string unicodeMinus = "\u2212";
    for (auto p = text.find(unicodeMinus); p != std::string::npos; p = text.find(unicodeMinus))
        text.replace(p, unicodeMinus.size(), "-");
    static const std::regex re(R"((-?\d+(\.\d+)?))");
    std::smatch m;
    if (!std::regex_search(text, m, re))
        throw std::runtime_error("hero.md: column \"" + column +
                                 "\" holds no number: " + it->second);
    return std::stod(m.str(1));
}

/// The hero's numbers and what they give.
struct Hero {
    double movementSpeed = 0.0; ///< units per second
    double jumpForce = 0.0;     ///< force applied for one physics step
    double mass = 1.0;
    double climpSpeed = 0.0; ///< units per second

    double takeOffSpeed() const { return (jumpForce / mass - kGravity) * kStep; }
    double jumpHeight() const { return takeOffSpeed() * takeOffSpeed() / (2.0 * kGravity); }
    double airTime() const { return 2.0 * takeOffSpeed() / kGravity; }
    double longestJump() const { return movementSpeed * airTime(); }
    /// How far the hero runs in the air before coming down on ground `rise` units higher
    /// (lower ground counts as the same height); 0 when it is out of reach.
    double reach(double rise) const {
        const double v = takeOffSpeed();
        const double up = std::max(rise, 0.0);
        const double d = v * v - 2.0 * kGravity * up;
        if (d < 0.0)
            return 0.0;
        return movementSpeed * (v + std::sqrt(d)) / kGravity;
    }
};

inline Hero hero(const Table& t) {
    Hero h;
    auto value = [&](const char* field) {
        const Row* r = t.find("Hero template", "Field", field);
        if (!r)
            throw std::runtime_error(std::string("hero.md: table \"Hero template\" has no row \"") +
                                     field + "\"");
        return number(*r, "Value");
    };
    h.movementSpeed = value("movementSpeed");
    h.jumpForce = value("jumpForce");
    h.mass = value("mass");
    h.climpSpeed = value("climpSpeed");
    return h;
}

struct Limits {
    double highestStep = 0.0;   ///< units
    double widestGap = 0.0;     ///< units
    double lowestSurface = 0.0; ///< world y
};

inline Limits limits(const Table& t) {
    auto value = [&](const char* name) {
        const Row* r = t.find("Level limits", "Limit", name);
        if (!r)
            throw std::runtime_error(std::string("hero.md: table \"Level limits\" has no row \"") +
                                     name + "\"");
        return number(*r, "Value");
    };
    return {value("Highest step up"), value("Widest gap"), value("Lowest surface")};
}

} // namespace stage_table
