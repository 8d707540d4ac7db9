/*
 * Supplies the upgrade records a balance run starts from, in one of two ways. One path loads the
 * main scene in a harness of its own and hands the products under its upgrade panel, with the
 * level rewards, to a ShopPlan; the other parses records from text. Both report failure as nullopt
 * plus a message in `error`.
 */
#include "app/balance/PurchasePlan.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/harness/Harness.h"
#include "game/GameManager.h"
#include "screens/UpgradeManager.h"

#include <algorithm>
#include <sstream>

namespace {

/// The main scene's upgrade panel, as GameManager opens it.
constexpr const char* kPanelPath = "Canvas/UpgradePanel";

// The length limit keeps std::stoi below from overflowing: the largest text accepted is 999999.
// Signs fail the digit test, so ids and levels cannot be negative.
bool allDigits(const std::string& s) {
    return !s.empty() && s.size() < 7 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::optional<ShopPlan> PurchasePlan::load(const engine::EngineOptions& options, int stars,
                                           std::string& error) {
    engine::Harness harness({}, options);
    try {
        harness.engine().loadScene("main");
    } catch (const std::exception& e) {
        error = std::string("the main scene cannot be loaded for the shop's plan: ") + e.what();
        return std::nullopt;
    }
    // One frame lets every Start run before the panel and the GameManager are read.
    harness.step();
    const engine::GameObject* panel = harness.scene().find(kPanelPath);
    GameManager* gm = GameManager::Instance();
    // With both missing, the message names the panel.
    if (!panel || !gm) {
        error = std::string("the main scene has no ") + (panel ? "GameManager" : kPanelPath) +
                ", so the shop's plan is unknown; restore content/scenes/main.json";
        return std::nullopt;
    }
    std::vector<ShopPlan::Product> products = ShopPlan::catalogue(*panel);
    std::vector<int> rewards = ShopPlan::levelRewards(gm->PlayerData());
    if (products.empty() || rewards.empty()) {
        error = std::string("the shop's plan needs ") +
                (products.empty() ? "products below " + std::string(kPanelPath)
                                  : std::string("the levels of a new save")) +
                ", and the content has none";
        return std::nullopt;
    }
    return ShopPlan(std::move(products), std::move(rewards), stars);
}

std::optional<std::vector<UpgradePlayerData>> PurchasePlan::parseRecords(const std::string& text,
                                                                         std::string& error) {
    std::vector<UpgradePlayerData> records;
    std::string item;
    std::string normalised = text;
    // Commas become spaces so that stream extraction splits on either, and doubled or trailing
    // separators yield no empty item. Empty text gives an empty list, not an error.
    std::replace(normalised.begin(), normalised.end(), ',', ' ');
    std::stringstream in(normalised);
    while (in >> item) {
        const std::size_t colon = item.find(':');
        const std::string id = colon == std::string::npos ? "" : item.substr(0, colon);
        const std::string level = colon == std::string::npos ? "" : item.substr(colon + 1);
        // An item without a colon has left both parts empty and fails here. So does "3:1:2", whose
        // level part is "1:2".
        if (!allDigits(id) || !allDigits(level)) {
            error = "'" + item + "' is not an upgrade record Id:NumUpgrade (for example 3:1)";
            return std::nullopt;
        }
        UpgradePlayerData record;
        record.Id = std::stoi(id);
        record.NumUpgrade = std::stoi(level);
        // A repeated Id keeps its first position and its highest level: "3:1,0:0,3:2" gives 3:2,
        // then 0:0.
        auto same = std::find_if(records.begin(), records.end(),
                                 [&](const UpgradePlayerData& r) { return r.Id == record.Id; });
        if (same != records.end())
            same->NumUpgrade = std::max(same->NumUpgrade, record.NumUpgrade);
        else
            records.push_back(record);
    }
    return records;
}
