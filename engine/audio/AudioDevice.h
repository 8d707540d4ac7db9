#pragma once
// The sound output: logical channels over SDL_mixer.
//
// A logical channel is one audio source: it has a clip of its own that play() starts
// (optionally looping), a volume 0..1, and one-shot plays of any clip that mix over it at
// the channel's volume. Two channels always exist: "music" (AudioDevice::Music) and
// "effects" (AudioDevice::Effects); addChannel() makes more, e.g. one per audio source of
// an object.
//
// Clip names are resource paths ("sounds/click.wav"), resolved through Resources. Any
// format SDL_mixer decodes works (WAV, OGG, ...). Clips are decoded whole on first use and
// kept, except one: a channel's own looping clip (the music) is streamed from its file
// while no other channel streams, so a long piece is never held decoded (a minute of music
// is some 10 MB) and starting it costs no decoding up front. A second looping clip while
// the stream is taken is decoded as any other.
//
// Headless (asked for, or when no audio device can be opened) nothing is heard, but every
// requested play is counted per clip and per channel, so tests can see what the game
// played. Counting happens with real output too.
//
// One AudioDevice at a time: it owns SDL's audio subsystem while it lives. Main thread
// only.

#include "engine/audio/ClipCache.h"
#include "engine/resources/Resources.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

struct _Mix_Music;
using Mix_Music = _Mix_Music;

namespace engine {

class AudioDevice {
public:
    /// Index of a logical channel.
    using Channel = int;
    static constexpr Channel Music = 0;
    static constexpr Channel Effects = 1;

    /// `resources` must outlive the device. With `headless` set no audio device is opened.
    AudioDevice(const Resources& resources, bool headless);
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice();

    /// True when nothing is heard: headless was asked for or the device failed to open.
    bool headless() const { return !open_; }

    /// Silences the whole output while the game is in the background (the page hidden, the
    /// app left) and lets it go on where it was. Plays, counts and volumes are untouched; a
    /// paused clip still counts as playing.
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    // --- Channels -----------------------------------------------------------------------

    /// A new channel (volume 1, no clip, not looping). `name` is for the log and for
    /// findChannel(); it need not be unique.
    Channel addChannel(std::string name);
    /// Stops the channel's sounds and frees it; its number may be handed out again by
    /// addChannel(). Music and Effects cannot be removed.
    void removeChannel(Channel channel);
    /// The first live channel with that name ("music", "effects", ...).
    std::optional<Channel> findChannel(std::string_view name) const;
    const std::string& channelName(Channel channel) const;

    /// The clip that play() starts. Changing it does not stop what is playing.
    void setClip(Channel channel, std::string clip);
    const std::string& clip(Channel channel) const;
    void setLoop(Channel channel, bool loop);
    bool loop(Channel channel) const;
    /// Volume 0..1 (clamped), applied at once to everything the channel is playing.
    void setVolume(Channel channel, float volume);
    float volume(Channel channel) const;

    // --- Playback -----------------------------------------------------------------------

    /// Starts the channel's clip from the beginning, replacing its previous play (one-shots
    /// go on). Nothing happens without a clip.
    void play(Channel channel);
    /// setClip(), setLoop(), then play().
    void play(Channel channel, std::string clip, bool loop);
    /// Stops the channel's clip and its one-shots.
    void stop(Channel channel);
    /// True while the channel's clip plays. Headless, a play lasts until stop() or the next
    /// play(), as no time passes for sound there.
    bool isPlaying(Channel channel) const;
    /// Plays `clip` once over whatever the channel plays, at the channel's volume times
    /// `volumeScale` (0..1).
    void playOneShot(Channel channel, const std::string& clip, float volumeScale = 1.0f);

    /// Loads a clip ahead of its first play. False when it cannot be loaded (or, headless,
    /// when the file is missing).
    bool preload(const std::string& clip);

    // --- Counting (for tests) ----------------------------------------------------------

    /// Plays requested of `clip` (play() and playOneShot()), on any channel.
    int playCount(const std::string& clip) const;
    /// Plays requested of `clip` on one channel.
    int playCount(Channel channel, const std::string& clip) const;
    /// Plays requested of every clip on every channel.
    int totalPlays() const { return totalPlays_; }
    void resetPlayCounts();

private:
    struct ChannelState {
        std::string name;
        std::string clip;
        bool loop = false;
        float volume = 1.0f;
        bool live = true;
        /// Play id of the channel's own clip on the mixer, 0 when not playing.
        unsigned mainPlay = 0;
        int mainMixer = -1;
        std::map<std::string, int, std::less<>> plays;
    };
    /// What one SDL_mixer channel is playing, and for which logical channel.
    struct MixerSlot {
        Channel owner = -1;
        unsigned play = 0;
        float volumeScale = 1.0f;
    };

    ChannelState& state(Channel channel);
    const ChannelState& state(Channel channel) const;
    void count(ChannelState& channel, const std::string& clip);
    /// Starts `clip` on a free mixer channel; returns its play id (0 when it did not start).
    unsigned start(Channel channel, const std::string& clip, bool loop, float volumeScale,
                   int& mixer);
    bool ownsMixer(Channel channel, int mixer, unsigned play) const;
    void applyVolume(int mixer, float volume, float volumeScale) const;
    /// Headless check that a clip exists, once per clip.
    bool checkClip(const std::string& clip);
    /// Streams `clip` in a loop as the channel's own play; its play id, or 0 when the stream
    /// is taken by another channel's play or the clip cannot be streamed.
    unsigned startStream(Channel channel, const std::string& clip);
    /// Whether the stream plays the channel's play `play`.
    bool ownsStream(Channel channel, unsigned play) const;
    /// Ends the stream and frees it.
    void stopStream();

    /// The mixer slot of a channel's own play that is the stream.
    static constexpr int kStreamMixer = -2;

    const Resources& resources_;
    ClipCache clips_;
    bool open_ = false;
    bool paused_ = false;
    std::vector<ChannelState> channels_;
    std::vector<MixerSlot> mixer_;
    Mix_Music* stream_ = nullptr; ///< the streamed clip, nullptr when none is loaded
    Channel streamOwner_ = -1;
    unsigned streamPlay_ = 0;
    unsigned nextPlay_ = 1;
    std::map<std::string, int, std::less<>> plays_;
    int totalPlays_ = 0;
    std::unordered_set<std::string> checkedClips_;
    std::unordered_set<std::string> missingClips_;
};

} // namespace engine
