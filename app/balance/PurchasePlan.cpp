#include "app/balance/PurchasePlan.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace {

/// Header cell that starts a plan table.
constexpr const char* kPlanHeader = "| Before level";

std::string trim(const std::string& s) {
    std::size_t a = 0;
    std::size_t b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    return s.substr(a, b - a);
}

std::vector<std::string> cells(const std::string& row) {
    std::vector<std::string> out;
    std::stringstream in(row);
    std::string cell;
    std::getline(in, cell, '|'); // before the first bar
    while (std::getline(in, cell, '|'))
        out.push_back(trim(cell));
    if (!out.empty() && out.back().empty())
        out.pop_back();
    return out;
}

bool allDigits(const std::string& s) {
    return !s.empty() && s.size() < 7 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::optional<std::vector<UpgradePlayerData>> PurchasePlan::parseRecords(const std::string& text,
                                                                         std::string& error) {
    std::vector<UpgradePlayerData> records;
    std::string item;
    std::string normalised = text;
    std::replace(normalised.begin(), normalised.end(), ',', ' ');
    std::replace(normalised.begin(), normalised.end(), '`', ' ');
    std::stringstream in(normalised);
    while (in >> item) {
        const std::size_t colon = item.find(':');
        const std::string id = colon == std::string::npos ? "" : item.substr(0, colon);
        const std::string level = colon == std::string::npos ? "" : item.substr(colon + 1);
        if (!allDigits(id) || !allDigits(level)) {
            error = "'" + item + "' is not an upgrade record Id:NumUpgrade (for example 3:1)";
            return std::nullopt;
        }
        UpgradePlayerData record;
        record.Id = std::stoi(id);
        record.NumUpgrade = std::stoi(level);
        auto same = std::find_if(records.begin(), records.end(),
                                 [&](const UpgradePlayerData& r) { return r.Id == record.Id; });
        if (same != records.end())
            same->NumUpgrade = std::max(same->NumUpgrade, record.NumUpgrade);
        else
            records.push_back(record);
    }
    return records;
}

std::string PurchasePlan::recordsText(const std::vector<UpgradePlayerData>& records) {
    std::ostringstream text;
    for (std::size_t i = 0; i < records.size(); ++i)
        text << (i ? " " : "") << records[i].Id << ':' << records[i].NumUpgrade;
    return text.str();
}

std::optional<PurchasePlan> PurchasePlan::parse(const std::string& markdown, std::string& error) {
    std::stringstream in(markdown);
    std::string line;
    int lineNumber = 0;
    bool inTable = false;
    bool found = false;
    std::vector<std::optional<std::vector<UpgradePlayerData>>> rows(kLevels);
    while (std::getline(in, line)) {
        ++lineNumber;
        const std::string row = trim(line);
        if (!inTable) {
            if (row.rfind(kPlanHeader, 0) == 0)
                inTable = found = true;
            continue;
        }
        if (row.empty() || row[0] != '|')
            break; // the table ends
        const std::vector<std::string> c = cells(row);
        if (c.size() < 2 || c[0].find_first_not_of("-: ") == std::string::npos)
            continue; // the separator row
        if (!allDigits(c[0]) || std::stoi(c[0]) >= kLevels) {
            error = "line " + std::to_string(lineNumber) + ": level '" + c[0] +
                    "' is not a level number 0 to " + std::to_string(kLevels - 1);
            return std::nullopt;
        }
        std::string why;
        auto records = parseRecords(c[1], why);
        if (!records) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        }
        rows[std::size_t(std::stoi(c[0]))] = std::move(*records);
    }
    if (!found)
        return std::nullopt;
    PurchasePlan plan;
    std::vector<UpgradePlayerData> carried{UpgradePlayerData{}}; // a new save owns the cannon
    for (int level = 0; level < kLevels; ++level) {
        if (rows[std::size_t(level)])
            carried = *rows[std::size_t(level)];
        plan.owned_[std::size_t(level)] = carried;
    }
    return plan;
}

PurchasePlan PurchasePlan::provisional(bool threeStars) {
    // Tower kind ids: 0 cannon (and the bomb), 1 cannon levels 2 and 3, 3 arrow, 4 arrow
    // levels 2 and 3, 6 slow, 7 poison, 8 lava. Written from the purchase plan of
    // content/shop/economy.md: the 2-star player (the floor the levels are balanced for)
    // and the 3-star player.
    static const char* const kTwoStars[kLevels] = {
        "0:0",
        "0:0 3:0",
        "0:0 3:0",
        "0:0 3:0 1:0",
        "0:0 3:0 1:0",
        "0:0 3:0 1:0 6:0",
        "0:0 3:0 1:0 6:0",
        "0:0 3:0 1:0 6:0",
        "0:0 3:0 1:0 6:0 7:0",
        "0:0 3:0 1:0 6:0 7:0",
        "0:0 3:0 1:0 6:0 7:0",
        "0:0 3:0 1:0 6:0 7:0 4:0",
        "0:0 3:0 1:0 6:0 7:0 4:0",
        "0:0 3:0 1:0 6:0 7:0 4:0",
        "0:0 3:0 1:0 6:0 7:0 4:0 8:0",
    };
    static const char* const kThreeStars[kLevels] = {
        "0:0",
        "0:0 3:0",
        "0:0 3:0 1:0",
        "0:0 3:0 1:0 6:0",
        "0:0 3:0 1:0 6:0",
        "0:0 3:0 1:0 6:0 7:0",
        "0:1 3:0 1:0 6:0 7:0",
        "0:1 3:0 1:0 6:0 7:0",
        "0:1 3:0 1:0 6:0 7:0 4:0",
        "0:1 3:0 1:0 6:0 7:0 4:0",
        "0:1 3:0 1:0 6:0 7:0 4:0 8:0",
        "0:1 3:1 1:0 6:0 7:0 4:0 8:0",
        "0:1 3:1 1:0 6:0 7:0 4:0 8:0",
        "0:1 3:1 1:0 6:1 7:0 4:0 8:0",
        "0:1 3:1 1:0 6:1 7:0 4:0 8:0",
    };
    PurchasePlan plan;
    plan.source_ = threeStars ? "built-in copy of the 3-star plan of content/shop/economy.md"
                              : "built-in copy of the 2-star plan of content/shop/economy.md";
    std::string unused;
    for (int level = 0; level < kLevels; ++level)
        plan.owned_[std::size_t(level)] =
            *parseRecords(threeStars ? kThreeStars[level] : kTwoStars[level], unused);
    return plan;
}

PurchasePlan PurchasePlan::load(const std::filesystem::path& contentRoot, bool threeStars,
                                std::string& error) {
    const std::filesystem::path path = contentRoot / kPlanFile;
    std::ifstream file(path);
    if (!file || threeStars)
        return provisional(threeStars);
    std::stringstream text;
    text << file.rdbuf();
    std::string why;
    auto plan = parse(text.str(), why);
    if (!plan) {
        if (!why.empty())
            error = path.string() + ", purchase plan table: " + why +
                    "; the bot's built-in plan is used";
        return provisional(false);
    }
    plan->source_ = path.string();
    return *plan;
}

const std::vector<UpgradePlayerData>& PurchasePlan::ownedBefore(int level) const {
    return owned_[std::size_t(std::clamp(level, 0, kLevels - 1))];
}
