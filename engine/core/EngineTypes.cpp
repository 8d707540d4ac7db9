/*
 * Registers the engine's component types: the subsystem functions run first, then CameraFollow and
 * ParallaxLayer go straight into the one TypeRegistry under those names.
 */
#include "engine/core/EngineTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/CameraFollow.h"
#include "engine/render/ParallaxLayer.h"

namespace engine {

void registerEngineTypes() {
    registerRenderTypes();
    registerPhysicsTypes();
    registerAnimationTypes();
    registerUiTypes();
    registerAudioTypes();
    TypeRegistry::instance().add<CameraFollow>("CameraFollow");
    TypeRegistry::instance().add<ParallaxLayer>("ParallaxLayer");
}

} // namespace engine
