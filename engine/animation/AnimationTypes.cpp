#include "engine/animation/Animator.h"
#include "engine/animation/ParticleEmitter.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void registerAnimationTypes() {
    auto& r = TypeRegistry::instance();
    r.add<Animator>("Animator");
    r.add<ParticleEmitter>("ParticleEmitter");
}

} // namespace engine
