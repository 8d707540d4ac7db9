/*
 * Registers AudioSource with the type registry under the name "AudioSource".
 */
#include "engine/audio/AudioSource.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void registerAudioTypes() {
    TypeRegistry::instance().add<AudioSource>("AudioSource");
}

} // namespace engine
