/*
 * Fills the type registry with the game's components and then connects the service texts to the
 * translation table. Some types are added here directly, while the towers, spells, actors,
 * services, screens and scenery are added by their own functions.
 */
#include "game/GameTypes.h"

#include "actors/ActorTypes.h"
#include "engine/core/TypeRegistry.h"
#include "game/CountdownController.h"
#include "game/GameManager.h"
#include "game/GameManagerButton.h"
#include "game/NotificationManager.h"
#include "game/PauseOverlay.h"
#include "game/WaveBanner.h"
#include "game/WavePreview.h"
#include "screens/I18n.h"
#include "screens/I18nTextTranslator.h"
#include "screens/SceneryTypes.h"
#include "screens/ScreensTypes.h"
#include "services/ServiceTexts.h"
#include "services/ServicesTypes.h"
#include "spells/SpellTypes.h"
#include "towers/BuildSiteHint.h"
#include "towers/TowerTypes.h"

void registerGameTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    // The string is the name that the "type" entry of a scene or template uses, as in { "type":
    // "GameManagerButton" }, so changing it breaks content that still has the old name.
    registry.add<GameManager>("GameManager");
    registry.add<GameManagerButton>("GameManagerButton");
    registry.add<CountdownController>("CountdownController");
    registry.add<NotificationManager>("NotificationManager");
    registry.add<BuildSiteHint>("BuildSiteHint");
    registry.add<WaveBanner>("WaveBanner");
    registry.add<WavePreview>("WavePreview");
    registry.add<PauseOverlay>("PauseOverlay");
    registerTowerTypes();
    registerSpellTypes();
    registerActorTypes();
    registerServicesTypes();
    I18nTextTranslator::registerType();
    registerScreensTypes();
    registerSceneryTypes();
    // The platform services' screens speak the player's language through the game's table.
    ServiceTexts::SetSource([](const std::string& key) { return I18n::Get(key); });
}
