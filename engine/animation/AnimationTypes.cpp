#include "engine/animation/Animator.h"
#include "engine/animation/ParticleEmitter.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void registerAnimationTypes() {
    auto& r = TypeRegistry::instance();
    r.add<Animator>("Animator");
    r.add<ParticleEmitter>("ParticleEmitter");
    // Contacts reach only components whose class handles them.
    Component::noteContactHooks<Animator>();
    Component::noteContactHooks<ParticleEmitter>();
}

} // namespace engine
