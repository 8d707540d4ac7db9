/*
 * Makes the social components known to the type registry under the names templates use in "type";
 * a renamed string must be changed in the templates too.
 */
#include "services/social/SocialTypes.h"

#include "services/social/AchievementsScreen.h"
#include "services/social/FilePicture.h"
#include "services/social/LeaderboardScreen.h"
#include "services/social/ShareScreen.h"
#include "services/social/SocialButton.h"

void registerSocialTypes(engine::TypeRegistry& registry) {
    registry.add<SocialButton>("SocialButton");
    registry.add<AchievementsScreen>("AchievementsScreen");
    registry.add<LeaderboardScreen>("LeaderboardScreen");
    registry.add<ShareScreen>("ShareScreen");
    registry.add<FilePicture>("FilePicture");
}
