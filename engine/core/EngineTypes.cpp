#include "engine/core/EngineTypes.h"

namespace engine {

void registerEngineTypes() {
    registerRenderTypes();
    registerPhysicsTypes();
    registerAnimationTypes();
    registerUiTypes();
    registerAudioTypes();
}

} // namespace engine
