#pragma once
// The game's identifiers with the platform services: the achievement ids of the game
// services, the store application id and the two advertisement unit ids. They are
// configuration, kept in the content file "services/accounts.json":
//
//   { "achievements": { "achievement_first_season_won": "<id>", ... },
//     "storeApplicationId": "<id>",
//     "interstitialAdUnitId": "<id>", "rewardedVideoAdUnitId": "<id>" }
//
// A file that is missing or malformed is reported in the log with its path and reason; the
// game goes on with the names themselves standing in for the ids.

#include "engine/resources/Resources.h"

#include <map>
#include <string>

struct ServiceAccounts {
    static constexpr const char* kFile = "services/accounts.json";

    /// Achievement name (as the game's code knows it) -> the id the game services issued.
    std::map<std::string, std::string, std::less<>> achievements;
    std::string storeApplicationId = "storeApplicationId";
    /// The ad unit id of the interstitial, also used for the banner.
    std::string interstitialAdUnitId = "interstitialAdUnitId";
    std::string rewardedVideoAdUnitId = "rewardedVideoAdUnitId";

    /// The id of the achievement called `name`; `name` itself when the file lacks it (logged).
    std::string achievement(const std::string& name) const;

    /// Reads the file from `resources`; never throws (see above).
    static ServiceAccounts Load(const engine::Resources& resources);
    /// The accounts of the running engine's content, read once per content folder.
    static const ServiceAccounts& Current();
};
