/*
 * Makes the popup components creatable by name, so it must run before a template naming them is
 * instantiated.
 */
#include "screens/PopupTypes.h"

#include "engine/core/TypeRegistry.h"
#include "screens/LevelBackdrop.h"
#include "screens/StarReveal.h"

void registerPopupTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    registry.add<LevelBackdrop>("LevelBackdrop");
    registry.add<StarReveal>("StarReveal");
}
