#pragma once
// A sound source on an object: a clip of its own (played, stopped, optionally looping) and
// one-shot plays of any clip, at the source's volume. Each source is one channel of the
// AudioDevice, taken when the source wakes and given back when it is destroyed.

#include "engine/audio/AudioDevice.h"
#include "engine/core/TypeRegistry.h"

#include <string>

namespace engine {

class AudioSource : public Component {
public:
    std::string clip;         ///< resource path of the source's own clip ("sounds/click.wav")
    float volume = 1.0f;      ///< 0..1
    bool loop = false;        ///< the own clip starts again when it ends
    bool playOnAwake = false; ///< play the own clip when the object wakes

    /// Starts the own clip from the beginning (with the current clip, volume and loop).
    void Play();
    void Stop();
    bool isPlaying() const;
    /// Plays `oneShot` once over whatever the source plays, at volume × `volumeScale`.
    void PlayOneShot(const std::string& oneShot, float volumeScale = 1.0f);
    /// Applies `volume` at once (also done by Play and every frame while it changes).
    void applyVolume();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    template <class T> static void reflect(TypeBuilder<T>& t) {
        t.field("clip", &AudioSource::clip)
            .field("volume", &AudioSource::volume)
            .field("loop", &AudioSource::loop)
            .field("playOnAwake", &AudioSource::playOnAwake);
        t.method("Play", &AudioSource::Play).method("Stop", &AudioSource::Stop);
    }

private:
    AudioDevice::Channel channel_ = -1;
    float appliedVolume_ = -1.0f;
};

} // namespace engine
