/*
 * Adds four component classes to the one shared type registry, each under a string equal to its
 * class name, so that templates can create them.
 */
#include "screens/SceneryTypes.h"

#include "engine/core/TypeRegistry.h"
#include "screens/CanvasFigure.h"
#include "screens/ObjectAnimated.h"
#include "screens/ObjectAnimatedCD.h"
#include "screens/SelfDestroyScript.h"

void registerSceneryTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    registry.add<ObjectAnimated>("ObjectAnimated");
    registry.add<ObjectAnimatedCD>("ObjectAnimatedCD");
    registry.add<SelfDestroyScript>("SelfDestroyScript");
    registry.add<CanvasFigure>("CanvasFigure");
}
