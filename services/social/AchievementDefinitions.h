#pragma once
// What the local game services show of each achievement: its title and description (keys of
// the language files) and its two icons, read from the content file
// "services/achievements.json" in screen order:
//
//   { "achievements": [ { "name": "achievement_first_season_won",
//                         "title": "social.achievement.first_season.title",
//                         "description": "social.achievement.first_season.description",
//                         "icon": "art/services/social/achievement_first_season.svg",
//                         "lockedIcon": "art/services/social/achievement_first_season_locked.svg" }
//                         ] }
//
// "name" is the achievement's name in the game's code; its id is the one the accounts file
// (ServiceAccounts) gives it. A missing or malformed file is logged with its path and the
// field at fault, and the screen shows no achievements.

#include "engine/resources/Resources.h"

#include <string>
#include <vector>

struct AchievementDefinition {
    std::string name;        ///< the code's name ("achievement_first_season_won")
    std::string id;          ///< the id of the game services (from ServiceAccounts)
    std::string title;       ///< language key
    std::string description; ///< language key
    std::string icon;        ///< picture while unlocked (resource path)
    std::string lockedIcon;  ///< picture while locked (resource path)
};

struct AchievementDefinitions {
    static constexpr const char* kFile = "services/achievements.json";

    std::vector<AchievementDefinition> list;

    /// Reads the file from `resources`, ids from the running engine's accounts; never throws.
    static AchievementDefinitions Load(const engine::Resources& resources);
};
