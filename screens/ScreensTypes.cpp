/*
 * Adds the component classes of the level map, the shop and the tutorial to the shared type
 * registry, each under its class name, and then runs the registration of the pop-ups.
 */
#include "screens/ScreensTypes.h"
#include "screens/TutorialUpgradeCaption.h"

#include "engine/core/TypeRegistry.h"
#include "screens/CanvasButtonBuyClickTower.h"
#include "screens/CanvasButtonClickTower.h"
#include "screens/CanvasButtonUpgradeClickTower.h"
#include "screens/LevelObjectScript.h"
#include "screens/LevelScript.h"
#include "screens/PopupTypes.h"
#include "screens/ScrollSnapRect.h"
#include "screens/ShopTab.h"
#include "screens/StageEntry.h"
#include "screens/TutorialCanvasManager.h"
#include "screens/TutorialUpgradeCaption.h"
#include "screens/UpgradeManager.h"

void registerScreensTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    // The string is what gets registered, so a class can be renamed in C++ without touching
    // content as long as its string stays.
    registry.add<LevelScript>("LevelScript");
    registry.add<TutorialUpgradeCaption>("TutorialUpgradeCaption");
    registry.add<LevelObjectScript>("LevelObjectScript");
    registry.add<CanvasButtonClickTower>("CanvasButtonClickTower");
    registry.add<UpgradeManager>("UpgradeManager");
    registry.add<ShopTab>("ShopTab");
    registry.add<CanvasButtonUpgradeClickTower>("CanvasButtonUpgradeClickTower");
    registry.add<CanvasButtonBuyClickTower>("CanvasButtonBuyClickTower");
    registry.add<TutorialCanvasManager>("TutorialCanvasManager");
    registry.add<StageEntry>("StageEntry");
    registry.add<ScrollSnapRect>("ScrollSnapRect");
    // The pop-up types are added in a function of their own, so a caller of registerScreensTypes()
    // needs no separate call for them.
    registerPopupTypes();
}
