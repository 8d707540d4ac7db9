#pragma once
// The sound set of an actor's object: four sound sources set in the template and only
// played. Each handle names an object carrying an AudioSource with its clip; any of them
// may be left empty, and playing an empty one does nothing.

#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

class PlayAudioPlayer : public engine::Component {
public:
    engine::Handle<engine::AudioSource> attack; ///< a swing or a throw
    engine::Handle<engine::AudioSource> jump;   ///< the stage hero's jump
    engine::Handle<engine::AudioSource> damage; ///< a hit that does not kill
    engine::Handle<engine::AudioSource> death;  ///< a killing hit

    /// Plays `source` from the start when it is set and still exists.
    static void play(const engine::Handle<engine::AudioSource>& source);

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("attack", &PlayAudioPlayer::attack)
            .field("jump", &PlayAudioPlayer::jump)
            .field("damage", &PlayAudioPlayer::damage)
            .field("death", &PlayAudioPlayer::death);
    }
};
