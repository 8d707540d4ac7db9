#include "game/GameTypes.h"

#include "actors/ActorTypes.h"
#include "engine/core/TypeRegistry.h"
#include "game/CountdownController.h"
#include "game/GameManager.h"
#include "game/GameManagerButton.h"
#include "screens/I18nTextTranslator.h"
#include "screens/ScreensTypes.h"
#include "services/ServicesTypes.h"
#include "spells/SpellManager.h"
#include "towers/TowerManager.h"

void registerGameTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    registry.add<GameManager>("GameManager");
    registry.add<GameManagerButton>("GameManagerButton");
    registry.add<CountdownController>("CountdownController");
    registry.add<TowerManager>("TowerManager");
    registry.add<SpellManager>("SpellManager");
    registerActorTypes();
    registerServicesTypes();
    I18nTextTranslator::registerType();
    registerScreensTypes();
}
