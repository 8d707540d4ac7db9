#pragma once
// The three achievements the level flow unlocks. Their ids are configuration values of the
// game-services account, read from "services/accounts.json" (ServiceAccounts):
//
//   SocialManager::Instance()->UnlockAchievement(AchievementIds::achievement_first_season_won());

#include "services/ServiceAccounts.h"

#include <string>

struct AchievementIds {
    static std::string achievement_you_won_the_first_stage() {
        return ServiceAccounts::Current().achievement("achievement_you_won_the_first_stage");
    }
    static std::string achievement_first_season_won() {
        return ServiceAccounts::Current().achievement("achievement_first_season_won");
    }
    static std::string achievement_first_three_stars_won() {
        return ServiceAccounts::Current().achievement("achievement_first_three_stars_won");
    }
};
