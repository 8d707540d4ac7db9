/*
 * Holds the two volumes in musicVolumeBgm and musicVolumeSfx and carries them to the audio
 * channels and the sliders. Awake finds the channels, Start loads the stored volumes and then
 * connects the sliders, and Update copies the fields outward. A slider moved by the player comes
 * back through SetVolumeBgm or SetVolumeSfx, which change only the field; the stored settings stay
 * as they are until SaveAudioPrefs.
 */
#include "services/SoundManager.h"

#include "engine/core/Engine.h"
#include "engine/settings/Settings.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

/// A volume as the channels take it: 0..1. nullopt for a value that is not a number.
std::optional<float> validVolume(float vol) {
    // NaN has to be caught first, because comparisons with it are false and clamp would let it
    // through. Other values are limited: 1.4 gives 1.0 and -0.2 gives 0.0.
    if (std::isnan(vol))
        return std::nullopt;
    return std::clamp(vol, 0.0f, 1.0f);
}

} // namespace

void SoundManager::Awake() {
    std::vector<engine::AudioSource*> sources;
    for (const auto& c : gameObject().components())
        if (c->isLive())
            if (auto* source = dynamic_cast<engine::AudioSource*>(c.get()))
                sources.push_back(source);
    if (sources.size() < 2)
        spdlog::error("SoundManager on '{}': the object has {} AudioSource component(s) and "
                      "needs two (the first for the music, the second for the effects); add "
                      "them before the SoundManager in the scene.",
                      gameObject().path(), sources.size());
    // With a single source the music gets it and the effects channel stays null, so PlaySfx then
    // does nothing.
    audioSrcBgm = sources.size() > 0 ? sources[0] : nullptr;
    audioSrcSfx = sources.size() > 1 ? sources[1] : nullptr;
}

void SoundManager::readStoredVolume(const char* key, float& volume) {
    const engine::Settings& settings = engine::Engine::current().settings();
    if (!settings.has(key))
        return;
    // The present volume is the fallback, and a stored NaN leaves it unchanged.
    if (auto stored = validVolume(settings.getFloat(key, volume)))
        volume = *stored;
}

void SoundManager::Start() {
    readStoredVolume(kMusicVolumeKey, musicVolumeBgm);
    readStoredVolume(kEffectsVolumeKey, musicVolumeSfx);
    // The listeners capture `this`, so their ids are kept for OnDestroy, which must remove them
    // before the component is gone.
    if (engine::Slider* s = sliderBgm.get())
        sliderBgmListener_ = s->onValueChanged.add([this](float v) { SetVolumeBgm(v); });
    if (engine::Slider* s = sliderSfx.get())
        sliderSfxListener_ = s->onValueChanged.add([this](float v) { SetVolumeSfx(v); });
}

// The fields are the source of truth: a volume written straight to a channel lasts only until the
// next Update.
void SoundManager::Update() {
    if (engine::AudioSource* bgm = audioSrcBgm.get()) {
        bgm->volume = musicVolumeBgm;
        bgm->applyVolume();
    }
    if (engine::AudioSource* sfx = audioSrcSfx.get()) {
        sfx->volume = musicVolumeSfx;
        sfx->applyVolume();
    }
    // The sliders show the volumes in force, without calling back into SetVolume.
    if (engine::Slider* s = sliderBgm.get(); s && audioSrcBgm.exists())
        s->setValueWithoutNotify(audioSrcBgm->volume);
    if (engine::Slider* s = sliderSfx.get(); s && audioSrcSfx.exists())
        s->setValueWithoutNotify(audioSrcSfx->volume);
}

void SoundManager::OnDestroy() {
    if (engine::Slider* s = sliderBgm.get(); s && sliderBgmListener_)
        s->onValueChanged.remove(sliderBgmListener_);
    if (engine::Slider* s = sliderSfx.get(); s && sliderSfxListener_)
        s->onValueChanged.remove(sliderSfxListener_);
    // Zero stands for "not listening", so a repeated call removes nothing.
    sliderBgmListener_ = sliderSfxListener_ = 0;
}

void SoundManager::SetVolumeBgm(float vol) {
    if (auto v = validVolume(vol))
        musicVolumeBgm = *v;
}

void SoundManager::SetVolumeSfx(float vol) {
    if (auto v = validVolume(vol))
        musicVolumeSfx = *v;
}

bool SoundManager::SaveAudioPrefs() {
    engine::Settings& settings = engine::Engine::current().settings();
    settings.setFloat(kMusicVolumeKey, musicVolumeBgm);
    settings.setFloat(kEffectsVolumeKey, musicVolumeSfx);
    return settings.flush();
}

void SoundManager::PlaySfx(const std::string& clip) {
    if (engine::AudioSource* sfx = audioSrcSfx.get())
        sfx->PlayOneShot(clip);
}

void SoundManager::PlayMusic(const std::string& clip) {
    if (engine::AudioSource* bgm = audioSrcBgm.get()) {
        // Play() takes no clip of its own, so the channel's clip has to be set before it.
        bgm->clip = clip;
        bgm->Play();
    }
}

void SoundManager::StopMusic() {
    if (engine::AudioSource* bgm = audioSrcBgm.get())
        bgm->Stop();
}
