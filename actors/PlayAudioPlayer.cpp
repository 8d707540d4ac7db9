/*
 * Plays a sound source only while its handle still resolves.
 */
#include "actors/PlayAudioPlayer.h"

void PlayAudioPlayer::play(const engine::Handle<engine::AudioSource>& source) {
    if (engine::AudioSource* s = source.get())
        s->Play();
}
