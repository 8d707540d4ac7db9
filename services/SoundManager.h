#pragma once
// The game's two audio channels, its sound clips and the player's two volume settings.
//
// The object carries two AudioSource components: the first is the music channel, the
// second the effects channel. Every other part of the game plays its sounds as one-shots
// on the effects channel (PlaySfx(Cannon()), ...); the level flow switches the music clip
// (PlayMusic(GameMusic())).
//
// The volumes (0..1, 0.5 on a first run) are read from the stored settings "musicVolumeBgm"
// and "musicVolumeSfx" at start, applied to the channels every frame, shown on the two
// sliders of the settings popup every frame, and written back only by SaveAudioPrefs()
// (when the settings popup closes). A slider moved by the player sets its volume, which the
// channel takes on the next frame.
//
// Scene set-up (content):
//   { "name": "SoundManager", "components": [
//       { "type": "AudioSource", "loop": true },                 <- music
//       { "type": "AudioSource" },                               <- effects
//       { "type": "SoundManager", "click": "sounds/click.ogg", ...,
//         "sliderBgm": "Canvas/Settings/MusicSlider", "sliderSfx": "Canvas/Settings/SfxSlider" } ]
//         }

#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "game/singleton/Singleton.h"

#include <string>

class SoundManager : public Singleton<SoundManager> {
public:
    /// Stored-settings keys of the two volumes.
    static constexpr const char* kMusicVolumeKey = "musicVolumeBgm";
    static constexpr const char* kEffectsVolumeKey = "musicVolumeSfx";
    /// Volume of a channel the player never set (0..1).
    static constexpr float kDefaultVolume = 0.5f;

    // ---- Clips: resource paths under content, set in the scene --------------------------
    std::string click;     ///< effects: a menu or button tap
    std::string cannon;    ///< effects: a cannon projectile is fired
    std::string arrow;     ///< effects: an arrow projectile is fired
    std::string fireball;  ///< effects: a fireball is thrown
    std::string thunder;   ///< effects: the bomb's blast
    std::string bossAlert; ///< effects: a boss enters the level
    std::string gameover;  ///< effects: a level is lost
    std::string gameMusic; ///< music: played while a level runs
    std::string loopGame;  ///< music: played in the menus

    float musicVolumeBgm = kDefaultVolume; ///< music volume, 0..1
    float musicVolumeSfx = kDefaultVolume; ///< effects volume, 0..1

    /// The sliders of the settings popup (content); either may be missing.
    engine::Handle<engine::Slider> sliderBgm;
    engine::Handle<engine::Slider> sliderSfx;

    // ---- Read-only properties -----------------------------------------------------------
    const std::string& Click() const { return click; }
    const std::string& Cannon() const { return cannon; }
    const std::string& Arrow() const { return arrow; }
    const std::string& Fireball() const { return fireball; }
    const std::string& Thunder() const { return thunder; }
    const std::string& BossAlert() const { return bossAlert; }
    const std::string& Gameover() const { return gameover; }
    const std::string& GameMusic() const { return gameMusic; }
    const std::string& LoopGame() const { return loopGame; }
    /// The music and effects channels; nullptr when the object lacks its audio sources.
    engine::AudioSource* AudioSrcBgm() const { return audioSrcBgm.get(); }
    engine::AudioSource* AudioSrcSfx() const { return audioSrcSfx.get(); }

    // ---- Operations -----------------------------------------------------------------------
    /// Set the music or effects volume (clamped to 0..1); the channel takes it on the next
    /// frame. Called by the sliders when the player moves them. A value that is not a
    /// number is ignored.
    void SetVolumeBgm(float vol);
    void SetVolumeSfx(float vol);
    /// Writes both volumes to the stored settings and flushes them to storage. Returns
    /// false when the settings file could not be written (the store logs why).
    bool SaveAudioPrefs();

    /// Plays `clip` once on the effects channel (a sound effect).
    void PlaySfx(const std::string& clip);
    /// Makes `clip` the music channel's clip and plays it from the start.
    void PlayMusic(const std::string& clip);
    /// Stops the music channel.
    void StopMusic();

    /// On creation: takes the object's audio sources, the first as music, the second as
    /// effects (an error names the object when one is missing).
    void Awake() override;
    /// At start: reads the stored volumes and listens to the sliders.
    void Start() override;
    /// Every frame: applies the volumes to the channels, then shows them on the sliders.
    void Update() override;
    /// Stops listening to the sliders.
    void OnDestroy() override;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("click", &SoundManager::click)
            .field("cannon", &SoundManager::cannon)
            .field("arrow", &SoundManager::arrow)
            .field("fireball", &SoundManager::fireball)
            .field("thunder", &SoundManager::thunder)
            .field("bossAlert", &SoundManager::bossAlert)
            .field("gameover", &SoundManager::gameover)
            .field("gameMusic", &SoundManager::gameMusic)
            .field("loopGame", &SoundManager::loopGame)
            .field("musicVolumeBgm", &SoundManager::musicVolumeBgm)
            .field("musicVolumeSfx", &SoundManager::musicVolumeSfx)
            .field("sliderBgm", &SoundManager::sliderBgm)
            .field("sliderSfx", &SoundManager::sliderSfx);
        t.method("SaveAudioPrefs", &SoundManager::saveAudioPrefsFromContent)
            .method("StopMusic", &SoundManager::StopMusic);
    }

private:
    /// SaveAudioPrefs for a button of the content (operations called there return nothing).
    void saveAudioPrefsFromContent() { SaveAudioPrefs(); }
    /// Reads one stored volume into `volume`; a missing key keeps it.
    static void readStoredVolume(const char* key, float& volume);

    engine::Handle<engine::AudioSource> audioSrcBgm;
    engine::Handle<engine::AudioSource> audioSrcSfx;
    int sliderBgmListener_ = 0;
    int sliderSfxListener_ = 0;
};
