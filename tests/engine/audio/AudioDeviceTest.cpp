/*
 * Checks AudioDevice in two modes: headless, where plays are only recorded, and with an opened
 * device, where clips are loaded and mixed. The fixture writes small WAV files into a temporary
 * content folder, and the tests request plays on channels and read back counts, volumes and
 * playing state. The headless tests fix the rules for counting, missing clips, volume limits and
 * reuse of channels. The device tests use SDL's dummy driver unless the environment names another,
 * check that channels do not disturb each other, and skip themselves when no device opens.
 */
#include "engine/audio/AudioDevice.h"

#include "tests/engine/support/LogCapture.h"
#include "tests/engine/support/TempFolder.h"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>

using namespace engine;
using enginetest::LogCapture;
using enginetest::TempFolder;
using enginetest::writeFile;
namespace fs = std::filesystem;

namespace {

// Appends the low byte first, whatever the byte order of the machine, as WAV headers require. For
// 22050, which is 0x5622, two bytes give 22 56. The count may be at most 4, because a shift by 32
// bits or more is undefined for this type.
void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

/// A valid 16-bit mono PCM WAV file of silence.
std::string silentWav(std::uint32_t samples) {
    // The length in seconds is samples divided by this rate: 2205 samples last 0.1 s and 22050
    // last 1 s.
    constexpr std::uint32_t kRate = 22050;
    const std::uint32_t dataBytes = samples * 2;
    std::string w = "RIFF";
    // The RIFF size leaves out the first 8 bytes of the file. The header has 44 bytes, so 36 of
    // them count along with the data: 2205 samples give 36 + 4410 = 4446.
    putLittleEndian(w, 36 + dataBytes, 4);
    w += "WAVEfmt ";
    putLittleEndian(w, 16, 4);        // format chunk size
    putLittleEndian(w, 1, 2);         // PCM
    putLittleEndian(w, 1, 2);         // mono
    putLittleEndian(w, kRate, 4);     // sample rate
    putLittleEndian(w, kRate * 2, 4); // byte rate
    putLittleEndian(w, 2, 2);         // block align
    putLittleEndian(w, 16, 2);        // bits per sample
    w += "data";
    putLittleEndian(w, dataBytes, 4);
    // Signed 16-bit silence is the value zero, so zero bytes will do for each sample.
    w.append(dataBytes, '\0');
    return w;
}

class AudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(temp.path() / "sounds" / "click.wav", silentWav(2205));
        writeFile(temp.path() / "sounds" / "cannon.wav", silentWav(2205));
        writeFile(temp.path() / "music" / "loopGame.wav", silentWav(22050));
        // This file exists but cannot be decoded, which sets it apart from a missing one: the
        // device tests need both kinds of failure.
        writeFile(temp.path() / "sounds" / "broken.wav", "not a sound file");
    }

    TempFolder temp;
    // Declared after temp because members are built in order and this one needs the folder's path.
    // Destruction runs the other way, so the folder outlasts it.
    Resources resources{temp.path()};
};

} // namespace

TEST_F(AudioDeviceTest, HeadlessCountsEveryRequestedPlayPerClipAndPerChannel) {
    AudioDevice audio(resources, true);
    ASSERT_TRUE(audio.headless());
    audio.playOneShot(AudioDevice::Effects, "sounds/click.wav");
    audio.playOneShot(AudioDevice::Effects, "sounds/click.wav", 0.5f);
    audio.playOneShot(AudioDevice::Effects, "sounds/cannon.wav");
    audio.play(AudioDevice::Music, "music/loopGame.wav", true);
    // Names no clip, so the channel repeats the one it was last given, and the repeat counts as
    // another play.
    audio.play(AudioDevice::Music); // the same clip again
    AudioDevice::Channel hero = audio.addChannel("jump");
    audio.playOneShot(hero, "sounds/click.wav");

    // The total for a clip is the sum over its channels: 2 on the effects channel and 1 on the
    // added one.
    EXPECT_EQ(audio.playCount("sounds/click.wav"), 3);
    EXPECT_EQ(audio.playCount(AudioDevice::Effects, "sounds/click.wav"), 2);
    EXPECT_EQ(audio.playCount(hero, "sounds/click.wav"), 1);
    EXPECT_EQ(audio.playCount(AudioDevice::Music, "sounds/click.wav"), 0);
    EXPECT_EQ(audio.playCount("sounds/cannon.wav"), 1);
    EXPECT_EQ(audio.playCount("music/loopGame.wav"), 2);
    EXPECT_EQ(audio.playCount("never/played.wav"), 0);
    // 3 clicks, 1 cannon and 2 plays of the music make 6.
    EXPECT_EQ(audio.totalPlays(), 6);

    audio.resetPlayCounts();
    EXPECT_EQ(audio.totalPlays(), 0);
    EXPECT_EQ(audio.playCount("sounds/click.wav"), 0);
    EXPECT_EQ(audio.playCount(AudioDevice::Effects, "sounds/click.wav"), 0);
}

TEST_F(AudioDeviceTest, APlayWithoutAClipPlaysAndCountsNothing) {
    AudioDevice audio(resources, true);
    // No clip has been set on this channel yet, so there is nothing to repeat and nothing to
    // count.
    audio.play(AudioDevice::Effects);
    audio.playOneShot(AudioDevice::Effects, "");
    EXPECT_EQ(audio.totalPlays(), 0);
    EXPECT_FALSE(audio.isPlaying(AudioDevice::Effects));
}

TEST_F(AudioDeviceTest, HeadlessChannelPlaysUntilStopped) {
    AudioDevice audio(resources, true);
    EXPECT_FALSE(audio.isPlaying(AudioDevice::Music));
    audio.play(AudioDevice::Music, "music/loopGame.wav", true);
    EXPECT_TRUE(audio.isPlaying(AudioDevice::Music));
    EXPECT_FALSE(audio.isPlaying(AudioDevice::Effects)) << "channels are independent";
    EXPECT_EQ(audio.clip(AudioDevice::Music), "music/loopGame.wav");
    EXPECT_TRUE(audio.loop(AudioDevice::Music));
    // Stopping ends the play but leaves the channel's clip set, so a later play() without a path
    // still has one to use.
    audio.stop(AudioDevice::Music);
    EXPECT_FALSE(audio.isPlaying(AudioDevice::Music));
    EXPECT_EQ(audio.clip(AudioDevice::Music), "music/loopGame.wav") << "stop keeps the clip";
}

TEST_F(AudioDeviceTest, HeadlessReportsAMissingClipOnceAndStillCountsItsPlays) {
    AudioDevice audio(resources, true);
    LogCapture log;
    audio.playOneShot(AudioDevice::Effects, "sounds/missing.wav");
    audio.playOneShot(AudioDevice::Effects, "sounds/missing.wav");
    EXPECT_EQ(audio.playCount("sounds/missing.wav"), 2);
    // Copied before the preload() calls below, so anything they report is not part of the search.
    const std::string text = log.text();
    const auto first = text.find("sounds/missing.wav");
    ASSERT_NE(first, std::string::npos) << text;
    // Searches again from just past the first match. Finding nothing proves that two plays led to
    // a single report.
    EXPECT_EQ(text.find("sounds/missing.wav", first + 1), std::string::npos) << text;
    EXPECT_FALSE(audio.preload("sounds/missing.wav"));
    EXPECT_TRUE(audio.preload("sounds/click.wav"));
}

TEST_F(AudioDeviceTest, AClipPathLeavingTheContentIsRefused) {
    AudioDevice audio(resources, true);
    LogCapture log;
    EXPECT_FALSE(audio.preload("../outside.wav"));
    // preload() also returns false for a file that is merely missing, so the message is what shows
    // that the path itself was refused.
    EXPECT_TRUE(log.contains("\"..\"")) << log.text();
}

TEST_F(AudioDeviceTest, VolumesAreClampedToTheUnitRangePerChannel) {
    struct Case {
        float given;
        float kept;
    };
    // NaN needs a rule of its own, because it compares false with both limits and would slip
    // through an ordinary clamp; it becomes 0. Infinity is handled like any value above 1.
    const std::vector<Case> cases = {
        {0.5f, 0.5f},
        {0.0f, 0.0f},
        {1.0f, 1.0f},
        {-0.25f, 0.0f},
        {3.0f, 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), 1.0f},
    };
    AudioDevice audio(resources, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        // Set again for each case, so that a change leaking over from the music channel would
        // show.
        audio.setVolume(AudioDevice::Effects, 0.3f);
        audio.setVolume(AudioDevice::Music, c.given);
        EXPECT_EQ(audio.volume(AudioDevice::Music), c.kept);
        EXPECT_EQ(audio.volume(AudioDevice::Effects), 0.3f) << "the other channel changed";
    }
}

TEST_F(AudioDeviceTest, ChannelsAreFoundByNameAndFreedChannelsAreReused) {
    AudioDevice audio(resources, true);
    EXPECT_EQ(audio.findChannel("music"), AudioDevice::Music);
    EXPECT_EQ(audio.findChannel("effects"), AudioDevice::Effects);
    EXPECT_EQ(audio.findChannel("attack"), std::nullopt);

    AudioDevice::Channel attack = audio.addChannel("attack");
    AudioDevice::Channel death = audio.addChannel("death");
    EXPECT_NE(attack, death);
    EXPECT_EQ(audio.findChannel("death"), death);
    EXPECT_EQ(audio.volume(attack), 1.0f);

    // Gives the channel a volume, a clip and a running play, so that the checks after its reuse
    // can tell a reset from values that were never changed.
    audio.setVolume(attack, 0.2f);
    audio.play(attack, "sounds/click.wav", false);
    audio.removeChannel(attack);
    EXPECT_EQ(audio.findChannel("attack"), std::nullopt);
    // A removed channel's number is treated like one that never existed, and does not read as
    // silence or a default volume.
    EXPECT_THROW(audio.volume(attack), std::out_of_range);
    EXPECT_EQ(audio.playCount("sounds/click.wav"), 1) << "the plays stay counted";

    AudioDevice::Channel again = audio.addChannel("jump");
    // The freed number is handed out again. A copy of the old number kept elsewhere would now
    // refer to the new channel without any error.
    EXPECT_EQ(again, attack);
    EXPECT_EQ(audio.volume(again), 1.0f) << "a reused channel starts fresh";
    EXPECT_FALSE(audio.isPlaying(again));
    EXPECT_EQ(audio.clip(again), "");

    // The built-in channel exists but may not be removed, hence a different exception from the one
    // for unknown numbers.
    EXPECT_THROW(audio.removeChannel(AudioDevice::Music), std::invalid_argument);
    EXPECT_THROW(audio.play(99), std::out_of_range);
    EXPECT_THROW(audio.playOneShot(-1, "sounds/click.wav"), std::out_of_range);
}

// The driver has to be set before the device opens. The last argument of setenv is 0, so a driver
// already chosen in the environment is kept.
TEST_F(AudioDeviceTest, WithADeviceAChannelLoopsUntilStoppedAndCountsAsHeadless) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    LogCapture log;
    AudioDevice audio(resources, false);
    // The request for a device can end in headless mode. The log capture was started first so that
    // the reason for the skip can be shown.
    if (audio.headless())
        GTEST_SKIP() << "no audio device here: " << log.text();

    EXPECT_TRUE(audio.preload("sounds/click.wav"));
    EXPECT_FALSE(audio.preload("sounds/broken.wav"));
    EXPECT_TRUE(log.contains("sounds/broken.wav")) << log.text();
    EXPECT_FALSE(audio.preload("sounds/missing.wav"));

    audio.setVolume(AudioDevice::Music, 0.4f);
    audio.play(AudioDevice::Music, "music/loopGame.wav", true);
    EXPECT_TRUE(audio.isPlaying(AudioDevice::Music));
    // Plays the same clip on a channel that is already playing it. The count of 2 checked further
    // down includes this replay.
    audio.play(AudioDevice::Music, "music/loopGame.wav", true);
    EXPECT_TRUE(audio.isPlaying(AudioDevice::Music)) << "a replay keeps the channel playing";
    audio.setVolume(AudioDevice::Music, 0.8f);
    EXPECT_EQ(audio.volume(AudioDevice::Music), 0.8f);

    // Each click lasts 0.1 s and the loop does not wait, so the plays pile up and the mixer has to
    // find room without taking the music's place.
    for (int i = 0; i < 80; ++i) // more than the first set of mixer channels
        audio.playOneShot(AudioDevice::Effects, "sounds/click.wav");
    EXPECT_TRUE(audio.isPlaying(AudioDevice::Music)) << "one-shots must not cut the music";
    EXPECT_EQ(audio.playCount(AudioDevice::Effects, "sounds/click.wav"), 80);

    audio.stop(AudioDevice::Effects);
    EXPECT_TRUE(audio.isPlaying(AudioDevice::Music)) << "stopping effects stops only effects";
    audio.stop(AudioDevice::Music);
    EXPECT_FALSE(audio.isPlaying(AudioDevice::Music));
    EXPECT_EQ(audio.playCount("music/loopGame.wav"), 2);

    // The previous clip on this channel was playable; a failed load must not leave the channel
    // reported as playing.
    audio.play(AudioDevice::Effects, "sounds/broken.wav", false);
    EXPECT_FALSE(audio.isPlaying(AudioDevice::Effects)) << "a clip that cannot load plays not";
}

// Follows three channels that share one clip through pausing, stopping, restarting and removal.
// The order matters: which channel holds the stream depends on who was playing when the next loop
// began.
TEST_F(AudioDeviceTest, WithADeviceSeveralLoopingChannelsPlayAndStopEachOnItsOwn) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    LogCapture log;
    AudioDevice audio(resources, false);
    if (audio.headless())
        GTEST_SKIP() << "no audio device here: " << log.text();
    const AudioDevice::Channel second = audio.addChannel("second music");
    const AudioDevice::Channel third = audio.addChannel("third music");

    // The first looping clip is streamed; the second, while it plays, is decoded.
    audio.play(AudioDevice::Music, "music/loopGame.wav", true);
    audio.play(second, "music/loopGame.wav", true);
    EXPECT_TRUE(audio.isPlaying(AudioDevice::Music));
    EXPECT_TRUE(audio.isPlaying(second));

    audio.setPaused(true);
    // The volume is changed while paused on purpose: the change must neither end the play nor get
    // in the way of resuming it.
    audio.setVolume(AudioDevice::Music, 0.3f);
    audio.setPaused(false);
    EXPECT_TRUE(audio.isPlaying(AudioDevice::Music)) << "pause and volume keep the plays";
    EXPECT_TRUE(audio.isPlaying(second));

    audio.stop(second);
    EXPECT_FALSE(audio.isPlaying(second));
    EXPECT_TRUE(audio.isPlaying(AudioDevice::Music));

    // The stream's channel stops: another channel's loop takes the stream; the first
    // channel's old play is over and stays over.
    audio.stop(AudioDevice::Music);
    audio.play(third, "music/loopGame.wav", true);
    // The same clip is running again, but for another channel. The music channel must not take
    // that play for its own.
    EXPECT_FALSE(audio.isPlaying(AudioDevice::Music));
    EXPECT_TRUE(audio.isPlaying(third));
    // The stream is now in use by the third channel, so this play has to run beside it without
    // ending it.
    audio.play(AudioDevice::Music, "music/loopGame.wav", true);
    EXPECT_TRUE(audio.isPlaying(AudioDevice::Music));
    EXPECT_TRUE(audio.isPlaying(third));

    // A removed channel ends its play; a looping clip that cannot load plays not.
    audio.removeChannel(third);
    EXPECT_TRUE(audio.isPlaying(AudioDevice::Music));
    audio.play(second, "sounds/broken.wav", true);
    EXPECT_FALSE(audio.isPlaying(second));
    audio.play(second, "sounds/missing.wav", true);
    EXPECT_FALSE(audio.isPlaying(second));
    EXPECT_TRUE(audio.isPlaying(AudioDevice::Music));
    // Two plays on the music channel and one on each added channel make 4. The play of the removed
    // channel still counts, and the clips that failed have counts of their own.
    EXPECT_EQ(audio.playCount("music/loopGame.wav"), 4);
}
