#include "engine/core/EngineTypes.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void registerPhysicsTypes() {
    // auto& r = TypeRegistry::instance(); r.add<...>("...");
}

} // namespace engine
