#include "screens/ScreensTypes.h"

#include "engine/core/TypeRegistry.h"
#include "screens/CanvasButtonClickTower.h"
#include "screens/LevelObjectScript.h"
#include "screens/LevelScript.h"

void registerScreensTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    registry.add<LevelScript>("LevelScript");
    registry.add<LevelObjectScript>("LevelObjectScript");
    registry.add<CanvasButtonClickTower>("CanvasButtonClickTower");
}
