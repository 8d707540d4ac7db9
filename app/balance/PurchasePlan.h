#pragma once
// What the balance bot puts into the save's upgrade records before it starts a level: the
// shop's purchase plan (ShopPlan, screens/ShopPlan.h) of a careful 2-star or 3-star player,
// worked out from the catalogue and the level rewards of the content being played, or
// records written on the command line ("0:0,3:1").

#include "engine/core/Engine.h"
#include "game/UpgradePlayerData.h"
#include "screens/ShopPlan.h"

#include <optional>
#include <string>
#include <vector>

namespace PurchasePlan {

/// The shop's plan for a player winning every level with `stars` stars, from the main
/// scene's upgrade panel and a new save's levels, both of the content `options` point at.
/// nullopt, with `error` naming the scene object or file and the fix, when the content
/// holds no upgrade panel or no levels.
std::optional<ShopPlan> load(const engine::EngineOptions& options, int stars, std::string& error);

/// Reads "0:0,1:2" or "0:0 1:2" as upgrade records (a repeated Id keeps its highest level);
/// nullopt (with `error`) on a bad pair.
std::optional<std::vector<UpgradePlayerData>> parseRecords(const std::string& text,
                                                           std::string& error);

} // namespace PurchasePlan
