/*
 * Gives a component its own mixer channel, held from Awake to OnDestroy. While channel_ is
 * negative the source holds none, so playing, stopping and volume changes do nothing.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/Engine.h"

namespace engine {

void AudioSource::Awake() {
    AudioDevice& audio = Engine::current().audio();
    channel_ = audio.addChannel(gameObject().name);
    applyVolume();
    if (playOnAwake)
        Play();
}

void AudioSource::Update() {
    // appliedVolume_ starts at -1, outside the 0..1 range, and afterwards holds the last value
    // sent, so an unchanged volume costs no device call.
    if (volume != appliedVolume_)
        applyVolume();
}

void AudioSource::OnDestroy() {
    if (channel_ >= 0 && Engine::exists())
        Engine::current().audio().removeChannel(channel_);
    // The device may hand the freed number to another source, so keeping it would let later calls
    // act on that source's sounds.
    channel_ = -1;
}

void AudioSource::applyVolume() {
    if (channel_ < 0)
        return;
    Engine::current().audio().setVolume(channel_, volume);
    appliedVolume_ = volume;
}

void AudioSource::Play() {
    if (channel_ < 0)
        return;
    AudioDevice& audio = Engine::current().audio();
    applyVolume();
    audio.play(channel_, clip, loop);
}

void AudioSource::Stop() {
    if (channel_ >= 0)
        Engine::current().audio().stop(channel_);
}

bool AudioSource::isPlaying() const {
    return channel_ >= 0 && Engine::current().audio().isPlaying(channel_);
}

void AudioSource::PlayOneShot(const std::string& oneShot, float volumeScale) {
    if (channel_ < 0)
        return;
    applyVolume();
    Engine::current().audio().playOneShot(channel_, oneShot, volumeScale);
}

} // namespace engine
