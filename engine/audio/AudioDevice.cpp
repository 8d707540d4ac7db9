/*
 * Plays sounds for named channels through SDL_mixer. A channel is an index into channels_ and has
 * one main sound, started by play(), and any number of overlapping one-shots. Looping main sounds
 * try the single music stream first; everything else takes a mixer channel, recorded in mixer_
 * with its owner. Each start gets a play number, by which a channel later recognises whether a
 * mixer channel or the stream is still its own. Without an open device the same calls still keep
 * counts and check that clips exist, but make no sound.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>
#include <stdexcept>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#ifdef __EMSCRIPTEN__
// A browser keeps a page's sound stopped until the player has touched it; a touch start or
// a press does not count, its end does. Until the sound runs, each touch end, click or key
// asks the sound of the page (SDL's audio context) to start; once it runs the listeners go.
// clang-format off
EM_JS(void, gatehold_resume_sound_on_gesture, (), {
    var events = ['touchend', 'click', 'keydown', 'pointerup'];
    var stop = function() {
        // The capture flag must match the one used when adding, or the listener is not removed.
        events.forEach(function(e) { document.removeEventListener(e, resume, true); });
    };
    var resume = function() {
        var ctx = Module['SDL2'] && Module['SDL2'].audioContext;
        // No audio context yet: the listeners stay, and the next gesture tries again.
        if (!ctx) return;
        if (ctx.state === 'running') { stop(); return; }
        // resume() answers later through a promise, so the state is looked at again then. A
        // refusal is ignored and leaves the listeners in place for another try.
        ctx.resume().then(function() { if (ctx.state === 'running') stop(); }, function() {});
    };
    events.forEach(function(e) { document.addEventListener(e, resume, true); });
});
// clang-format on
#endif

namespace engine {

namespace {

constexpr int kFrequencyHz = 44100;
constexpr int kOutputChannels = 2;        // stereo
constexpr int kBufferSamples = 1024;      // ~23 ms at 44.1 kHz
// start() doubles this when all are busy: 32, 64, 128, then 256, the limit.
constexpr int kInitialMixerChannels = 32; // simultaneous sounds before growing
constexpr int kMaxMixerChannels = 256;

float clampUnit(float v) {
    if (!(v >= 0.0f)) // also catches NaN
        return 0.0f;
    return std::min(v, 1.0f);
}

void resumeSoundOnGesture() {
#ifdef __EMSCRIPTEN__
    gatehold_resume_sound_on_gesture();
#endif
}

} // namespace

// The two fixed channels are created before any return, so they exist without a device as well.
// Their order gives them their numbers: music 0, effects 1.
AudioDevice::AudioDevice(const Resources& resources, bool headless)
    : resources_(resources), clips_(resources) {
    channels_.push_back({.name = "music"});
    channels_.push_back({.name = "effects"});
    if (headless)
        return;

    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        spdlog::error("Audio: cannot start SDL audio: {}. The game runs without sound.",
                      SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC);
    if (Mix_OpenAudio(kFrequencyHz, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferSamples) != 0) {
        spdlog::error("Audio: cannot open the audio device: {}. The game runs without sound.",
                      Mix_GetError());
        // Undone here because the destructor returns early for a device that was not opened.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // mixer_ has one slot per SDL_mixer channel under the same number, so its size follows what
    // the library actually allocated.
    mixer_.resize(static_cast<size_t>(Mix_AllocateChannels(kInitialMixerChannels)));
    open_ = true;
    resumeSoundOnGesture();
}

void AudioDevice::setPaused(bool paused) {
    // Remembered even without a device; startStream() reads it to hold back music that starts
    // during a pause.
    paused_ = paused;
    if (!open_)
        return;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

AudioDevice::~AudioDevice() {
    if (!open_)
        return;
    // Sounds are stopped before the clips they read from are released, and the clips are released
    // while the mixer is still open.
    stopStream();
    Mix_HaltChannel(-1);
    clips_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioDevice::ChannelState& AudioDevice::state(Channel channel) {
    // Casting const away is allowed because this overload runs on a non-const object; the check is
    // thus written once, below.
    return const_cast<ChannelState&>(std::as_const(*this).state(channel));
}

// Throws std::out_of_range for a negative, unknown or removed channel. The public methods that
// take a channel rely on this check instead of testing it themselves.
const AudioDevice::ChannelState& AudioDevice::state(Channel channel) const {
    if (channel < 0 || static_cast<size_t>(channel) >= channels_.size() ||
        !channels_[static_cast<size_t>(channel)].live)
        throw std::out_of_range("AudioDevice: there is no audio channel " +
                                std::to_string(channel) +
                                "; use a channel returned by addChannel() that was not removed");
    return channels_[static_cast<size_t>(channel)];
}

// Takes the first removed slot before growing the list, so numbers come back: with channels 0 to 3
// and 2 removed, the next one added is 2. The slot is replaced whole, so no clip, volume or count
// is inherited.
AudioDevice::Channel AudioDevice::addChannel(std::string name) {
    for (size_t i = 0; i < channels_.size(); ++i) {
        if (!channels_[i].live) {
            channels_[i] = ChannelState{.name = std::move(name)};
            return static_cast<Channel>(i);
        }
    }
    channels_.push_back(ChannelState{.name = std::move(name)});
    return static_cast<Channel>(channels_.size() - 1);
}

void AudioDevice::removeChannel(Channel channel) {
    if (channel == Music || channel == Effects)
        throw std::invalid_argument("AudioDevice: the music and effects channels cannot be "
                                    "removed");
    // Must come first: it throws for an unknown channel, and it clears the mixer slots, which
    // would otherwise belong to whichever channel gets this number next.
    stop(channel);
    state(channel) = ChannelState{.live = false};
}

// Names are not checked for duplicates when added; the lowest live number with the name is
// returned.
std::optional<AudioDevice::Channel> AudioDevice::findChannel(std::string_view name) const {
    for (size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].live && channels_[i].name == name)
            return static_cast<Channel>(i);
    return std::nullopt;
}

const std::string& AudioDevice::channelName(Channel channel) const {
    return state(channel).name;
}

void AudioDevice::setClip(Channel channel, std::string clip) {
    // Takes effect with the next play(); a sound already running is not changed.
    state(channel).clip = std::move(clip);
}

const std::string& AudioDevice::clip(Channel channel) const {
    return state(channel).clip;
}

void AudioDevice::setLoop(Channel channel, bool loop) {
    ChannelState& c = state(channel);
    c.loop = loop;
    // A clip that is already playing keeps going; the new setting counts from its next
    // play, as SDL_mixer fixes the number of loops when a play starts.
}

bool AudioDevice::loop(Channel channel) const {
    return state(channel).loop;
}

void AudioDevice::setVolume(Channel channel, float volume) {
    ChannelState& c = state(channel);
    c.volume = clampUnit(volume);
    if (!open_)
        return;
    // Sounds already running follow the new volume, each with the scale it was started with. Slots
    // whose sound has ended are passed over.
    for (size_t m = 0; m < mixer_.size(); ++m) {
        const MixerSlot& slot = mixer_[m];
        if (slot.owner == channel && ownsMixer(channel, static_cast<int>(m), slot.play))
            applyVolume(static_cast<int>(m), c.volume, slot.volumeScale);
    }
    if (stream_ && streamOwner_ == channel)
        Mix_VolumeMusic(static_cast<int>(std::lround(c.volume * float(MIX_MAX_VOLUME))));
}

float AudioDevice::volume(Channel channel) const {
    return state(channel).volume;
}

// Keeps a total, a count per clip and a count per clip and channel. The callers count before they
// try to play, so these are requests, including ones that stay silent.
void AudioDevice::count(ChannelState& channel, const std::string& clip) {
    ++totalPlays_;
    auto it = plays_.find(clip);
    if (it == plays_.end())
        plays_.emplace(clip, 1);
    else
        ++it->second;
    auto ct = channel.plays.find(clip);
    if (ct == channel.plays.end())
        channel.plays.emplace(clip, 1);
    else
        ++ct->second;
}

bool AudioDevice::checkClip(const std::string& clip) {
    // insert() reports true only for a clip not seen before, so the content is searched and the
    // error logged once per clip. Later calls answer from missingClips_.
    if (checkedClips_.insert(clip).second && !resources_.exists(clip)) {
        spdlog::error("Audio: the clip '{}' is not in the content under '{}'. Add the sound "
                      "file or fix the clip path.",
                      clip, resources_.root().string());
        missingClips_.insert(clip);
    }
    return missingClips_.count(clip) == 0;
}

// The product is clamped, then mapped to SDL_mixer's 0..128: volume 0.5 with scale 0.5 gives 0.25,
// so 32.
void AudioDevice::applyVolume(int mixer, float volume, float volumeScale) const {
    Mix_Volume(mixer, static_cast<int>(std::lround(clampUnit(volume * volumeScale) *
                                                   static_cast<float>(MIX_MAX_VOLUME))));
}

// The number alone proves nothing, as SDL_mixer reuses a channel once its sound has ended. If play
// 7 ends on mixer 3 and play 8 starts there, a channel still holding 3 and 7 gets false. Play 0
// stands for no sound.
bool AudioDevice::ownsMixer(Channel channel, int mixer, unsigned play) const {
    if (!open_ || mixer < 0 || static_cast<size_t>(mixer) >= mixer_.size() || play == 0)
        return false;
    const MixerSlot& slot = mixer_[static_cast<size_t>(mixer)];
    return slot.owner == channel && slot.play == play && Mix_Playing(mixer) != 0;
}

// Plays a decoded clip on a free mixer channel. Returns its play number and sets `mixer`, or
// returns 0 with `mixer` at -1 when the clip cannot be had, all channels are busy or the start
// fails.
unsigned AudioDevice::start(Channel channel, const std::string& clip, bool loop, float volumeScale,
                            int& mixer) {
    mixer = -1;
    Mix_Chunk* chunk = clips_.get(clip);
    if (!chunk)
        return 0;
    // -1 asks for a free channel from any group.
    int m = Mix_GroupAvailable(-1);
    if (m < 0 && static_cast<int>(mixer_.size()) < kMaxMixerChannels) {
        int grown =
            Mix_AllocateChannels(std::min(kMaxMixerChannels, static_cast<int>(mixer_.size()) * 2));
        mixer_.resize(static_cast<size_t>(grown));
        m = Mix_GroupAvailable(-1);
    }
    if (m < 0) {
        spdlog::warn("Audio: all {} mixer channels are busy; the clip '{}' on channel '{}' is "
                     "skipped.",
                     mixer_.size(), clip, state(channel).name);
        return 0;
    }
    // Set before the start, since the mixer channel still has the volume of its previous sound.
    applyVolume(m, state(channel).volume, volumeScale);
    if (Mix_PlayChannel(m, chunk, loop ? -1 : 0) < 0) {
        spdlog::error("Audio: cannot play the clip '{}' on channel '{}': {}.", clip,
                      state(channel).name, Mix_GetError());
        return 0;
    }
    unsigned play = nextPlay_++;
    // 0 is reserved for no sound, so the counter steps over it when it wraps round.
    if (nextPlay_ == 0)
        nextPlay_ = 1;
    mixer_[static_cast<size_t>(m)] = {channel, play, volumeScale};
    mixer = m;
    return play;
}

// Returns 0 whenever the stream cannot be used, and play() then falls back to start(). SDL_mixer
// plays one piece of music at a time, so a stream another channel is still playing is left alone.
unsigned AudioDevice::startStream(Channel channel, const std::string& clip) {
    if (stream_ && streamOwner_ != channel && Mix_PlayingMusic() != 0)
        return 0;
    // Frees this channel's earlier stream, or one of another channel that has ended.
    stopStream();
    const auto file = resources_.resolve(clip);
    if (!file)
        return 0;
    stream_ = Mix_LoadMUS(file->c_str());
    if (!stream_)
        return 0; // decoded whole instead, which reports what is wrong with the file
    Mix_VolumeMusic(static_cast<int>(std::lround(state(channel).volume * float(MIX_MAX_VOLUME))));
    if (Mix_PlayMusic(stream_, -1) != 0) {
        stopStream();
        return 0;
    }
    // Music begun during a pause is held at once; setPaused(false) lets it go on.
    if (paused_)
        Mix_PauseMusic();
    streamOwner_ = channel;
    streamPlay_ = nextPlay_++;
    if (nextPlay_ == 0)
        nextPlay_ = 1;
    return streamPlay_;
}

bool AudioDevice::ownsStream(Channel channel, unsigned play) const {
    return open_ && stream_ && play != 0 && streamOwner_ == channel && streamPlay_ == play &&
           Mix_PlayingMusic() != 0;
}

void AudioDevice::stopStream() {
    if (stream_) {
        Mix_HaltMusic();
        Mix_FreeMusic(stream_);
    }
    stream_ = nullptr;
    // With no owner, the comparisons in play() and stop() no longer match a real channel.
    streamOwner_ = -1;
    streamPlay_ = 0;
}

// Restarts the channel's main sound from its stored clip and loop setting. An empty clip returns
// early and leaves a running sound alone. One-shots on the channel are not cut off.
void AudioDevice::play(Channel channel) {
    ChannelState& c = state(channel);
    if (c.clip.empty())
        return;
    count(c, c.clip);
    if (!open_) {
        checkClip(c.clip);
        // A play number is handed out even without a device, so that isPlaying() reports the
        // channel as playing.
        c.mainPlay = nextPlay_++;
        if (nextPlay_ == 0)
            nextPlay_ = 1;
        return;
    }
    // The check keeps this from halting another channel's sound that has since taken over the same
    // mixer channel.
    if (ownsMixer(channel, c.mainMixer, c.mainPlay))
        Mix_HaltChannel(c.mainMixer);
    if (streamOwner_ == channel)
        stopStream();
    c.mainPlay = 0;
    c.mainMixer = -1;
    if (c.loop) {
        c.mainPlay = startStream(channel, c.clip);
        if (c.mainPlay != 0) {
            // Marks the main sound as being on the music stream, which tells isPlaying() to ask
            // ownsStream().
            c.mainMixer = kStreamMixer;
            return;
        }
    }
    c.mainPlay = start(channel, c.clip, c.loop, 1.0f, c.mainMixer);
}

void AudioDevice::play(Channel channel, std::string clip, bool loop) {
    setClip(channel, std::move(clip));
    setLoop(channel, loop);
    play(channel);
}

// Silences the main sound and all one-shots of the channel. The main play is forgotten before the
// device check, so isPlaying() turns false without a device too.
void AudioDevice::stop(Channel channel) {
    ChannelState& c = state(channel);
    c.mainPlay = 0;
    c.mainMixer = -1;
    if (!open_)
        return;
    if (streamOwner_ == channel)
        stopStream();
    for (size_t m = 0; m < mixer_.size(); ++m) {
        MixerSlot& slot = mixer_[m];
        if (slot.owner != channel)
            continue;
        if (ownsMixer(channel, static_cast<int>(m), slot.play))
            Mix_HaltChannel(static_cast<int>(m));
        // Cleared even when the sound had already ended, so no slot names this channel afterwards.
        slot = MixerSlot{};
    }
}

bool AudioDevice::isPlaying(Channel channel) const {
    const ChannelState& c = state(channel);
    // Nothing runs out without a device, so a clip counts as playing from play() until stop(),
    // looping or not.
    if (!open_)
        return c.mainPlay != 0;
    if (c.mainMixer == kStreamMixer)
        return ownsStream(channel, c.mainPlay);
    return ownsMixer(channel, c.mainMixer, c.mainPlay);
}

// The sound is entered in its mixer slot but not as the main play: isPlaying() does not see it and
// play() does not cut it, while stop() and setVolume() still reach it. The scale is clamped to
// 0..1, so it can only lower the channel's volume.
void AudioDevice::playOneShot(Channel channel, const std::string& clip, float volumeScale) {
    ChannelState& c = state(channel);
    if (clip.empty())
        return;
    count(c, clip);
    if (!open_) {
        checkClip(clip);
        return;
    }
    int mixer = -1;
    start(channel, clip, false, clampUnit(volumeScale), mixer);
}

// True when the clip can be used. With a device it is fetched as start() would fetch it; without
// one, only its presence in the content is checked.
bool AudioDevice::preload(const std::string& clip) {
    if (!open_)
        return checkClip(clip);
    return clips_.get(clip) != nullptr;
}

// Looks up without inserting, so asking about a clip that was never requested gives 0 and adds no
// entry.
int AudioDevice::playCount(const std::string& clip) const {
    auto it = plays_.find(clip);
    return it == plays_.end() ? 0 : it->second;
}

int AudioDevice::playCount(Channel channel, const std::string& clip) const {
    const ChannelState& c = state(channel);
    auto it = c.plays.find(clip);
    return it == c.plays.end() ? 0 : it->second;
}

// Clears the counts only; running sounds and the play numbers that identify them are not touched.
void AudioDevice::resetPlayCounts() {
    plays_.clear();
    totalPlays_ = 0;
    for (ChannelState& c : channels_)
        c.plays.clear();
}

} // namespace engine
