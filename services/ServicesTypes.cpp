/*
 * Adds the service components to the engine's type registry under the names that scene content
 * writes in a component's "type" entry, so changing a string here breaks the scenes that use it;
 * the social types are added by a function of their own.
 */
#include "services/ServicesTypes.h"

#include "engine/core/TypeRegistry.h"
#include "services/AdmobManager.h"
#include "services/SocialManager.h"
#include "services/SoundManager.h"
#include "services/Toast.h"
#include "services/ads/HouseAdCard.h"
#include "services/ads/HouseAdClock.h"
#include "services/ads/HouseAdText.h"
#include "services/social/SocialTypes.h"

void registerServicesTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    registry.add<SoundManager>("SoundManager");
    registry.add<SocialManager>("SocialManager");
    registry.add<AdmobManager>("AdmobManager");
    registry.add<HouseAdCard>("HouseAdCard");
    registry.add<HouseAdClock>("HouseAdClock");
    registry.add<HouseAdText>("HouseAdText");
    registry.add<Toast>("Toast");
    registerSocialTypes(registry);
}
