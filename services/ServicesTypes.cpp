#include "services/ServicesTypes.h"

#include "engine/core/TypeRegistry.h"
#include "services/AdmobManager.h"
#include "services/SocialManager.h"
#include "services/SoundManager.h"
#include "services/Toast.h"

void registerServicesTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    registry.add<SoundManager>("SoundManager");
    registry.add<SocialManager>("SocialManager");
    registry.add<AdmobManager>("AdmobManager");
    registry.add<Toast>("Toast");
}
