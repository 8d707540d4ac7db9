#include "engine/core/EngineTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void registerRenderTypes() {
    auto& r = TypeRegistry::instance();
    r.add<Camera>("Camera");
    r.add<SpriteRenderer>("SpriteRenderer");
    // Contacts reach only components whose class handles them.
    Component::noteContactHooks<Camera>();
    Component::noteContactHooks<SpriteRenderer>();
}

} // namespace engine
