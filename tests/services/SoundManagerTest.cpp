/*
 * Runs SoundManager in the headless harness and checks what the audio device would play and how
 * loud. A volume set in code or by a slider reaches the device channel within a frame, and it
 * reaches the next run only through SaveAudioPrefs and the data folder. The manager is a single
 * shared instance, so tests that start several runs call ResetInstance between them. The scene's
 * first audio source is the music channel and its second the effects channel.
 */
#include "services/SoundManager.h"

#include "engine/settings/Settings.h"
#include "tests/engine/support/LogCapture.h"
#include "tests/services/ServicesScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace servicestest;

namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    // The run is a local of the test body and is already gone when this clears the shared instance
    // for the next test.
    void TearDown() override { SoundManager::ResetInstance(); }

    /// The music and effects volumes the audio device plays at.
    static std::pair<float, float> heardVolumes(ServicesRun& run) {
        // Channels are listed by ascending number, so music comes first and effects second.
        const auto channels = run.channelsOf("SoundManager");
        EXPECT_EQ(channels.size(), 2u);
        // EXPECT_EQ does not stop, and ASSERT_EQ cannot be used in a function that returns a
        // value. The pair of -1 avoids reading past the list and equals no volume expected here.
        if (channels.size() != 2)
            return {-1.0f, -1.0f};
        return {run.audio().volume(channels[0]), run.audio().volume(channels[1])};
    }
    static engine::Slider& slider(ServicesRun& run, const char* path) {
        return *run.harness().scene().find(path)->get<engine::Slider>();
    }

    ServicesContent content;
    enginetest::TempFolder data;
};

} // namespace

TEST_F(SoundManagerTest, AFirstRunPlaysBothChannelsAtHalfVolume) {
    ServicesRun run(content, data.path());
    SoundManager* sound = SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    // An exact comparison works because 0.5 has an exact float value; 0.2 or 0.9 in the tests
    // below need EXPECT_FLOAT_EQ.
    EXPECT_EQ(sound->musicVolumeBgm, 0.5f);
    EXPECT_EQ(sound->musicVolumeSfx, 0.5f);
    EXPECT_EQ(heardVolumes(run), std::make_pair(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(slider(run, "Canvas/MusicSlider").value(), 0.5f);
    EXPECT_FLOAT_EQ(slider(run, "Canvas/SfxSlider").value(), 0.5f);
    EXPECT_FALSE(run.engine().settings().has(SoundManager::kMusicVolumeKey))
        << "nothing is stored before the settings popup closes";
}

TEST_F(SoundManagerTest, VolumesSavedWhenTheSettingsCloseAreHeardInTheNextRun) {
    {
        // The inner block ends the first run before the second one opens the same data folder.
        ServicesRun run(content, data.path());
        SoundManager::Instance()->SetVolumeBgm(0.2f);
        SoundManager::Instance()->SetVolumeSfx(0.9f);
        run.harness().step();
        EXPECT_TRUE(SoundManager::Instance()->SaveAudioPrefs());
    }
    // Without the old instance, the volumes checked below have to come from the stored settings.
    SoundManager::ResetInstance();
    ServicesRun next(content, data.path());
    EXPECT_FLOAT_EQ(SoundManager::Instance()->musicVolumeBgm, 0.2f);
    EXPECT_FLOAT_EQ(SoundManager::Instance()->musicVolumeSfx, 0.9f);
    const auto [music, effects] = heardVolumes(next);
    EXPECT_FLOAT_EQ(music, 0.2f);
    EXPECT_FLOAT_EQ(effects, 0.9f);
    EXPECT_FLOAT_EQ(slider(next, "Canvas/MusicSlider").value(), 0.2f);
    EXPECT_FLOAT_EQ(slider(next, "Canvas/SfxSlider").value(), 0.9f);
}

TEST_F(SoundManagerTest, AVolumeChangedWithoutSavingIsLostWhenTheGameEnds) {
    {
        ServicesRun run(content, data.path());
        SoundManager::Instance()->SetVolumeBgm(0.1f);
        run.harness().step();
        // Shows that the change did take effect, so the half volume further down means it was lost
        // and not ignored.
        EXPECT_FLOAT_EQ(heardVolumes(run).first, 0.1f);
    }
    SoundManager::ResetInstance();
    ServicesRun next(content, data.path());
    EXPECT_EQ(heardVolumes(next), std::make_pair(0.5f, 0.5f));
}

TEST_F(SoundManagerTest, MovingASliderChangesOnlyItsChannelsVolume) {
    ServicesRun run(content, data.path());
    // Taps at x = 440 + 0.75 * 400 = 740, three quarters along the slider. The tolerance of 0.01
    // below equals 4 pixels of its width.
    run.harness().tapScreen({kSliderLeft + 0.75f * kSliderWidth, kMusicSliderY});
    auto [music, effects] = heardVolumes(run);
    EXPECT_NEAR(music, 0.75f, 0.01f);
    EXPECT_FLOAT_EQ(effects, 0.5f);

    run.harness().tapScreen({kSliderLeft + 0.25f * kSliderWidth, kEffectsSliderY});
    // Reads both volumes again, as the music has to keep its 0.75 while the effects slider moves.
    std::tie(music, effects) = heardVolumes(run);
    EXPECT_NEAR(music, 0.75f, 0.01f);
    EXPECT_NEAR(effects, 0.25f, 0.01f);
    EXPECT_NEAR(SoundManager::Instance()->musicVolumeSfx, 0.25f, 0.01f);
}

TEST_F(SoundManagerTest, AVolumeSetInCodeIsHeardAndShownFromTheNextFrame) {
    ServicesRun run(content, data.path());
    SoundManager::Instance()->SetVolumeSfx(0.3f);
    EXPECT_FLOAT_EQ(heardVolumes(run).second, 0.5f) << "not before the next frame";
    run.harness().step();
    EXPECT_FLOAT_EQ(heardVolumes(run).second, 0.3f);
    EXPECT_FLOAT_EQ(slider(run, "Canvas/SfxSlider").value(), 0.3f);
}

TEST_F(SoundManagerTest, VolumesStayBetweenSilenceAndFull) {
    struct Case {
        const char* name;
        float set;
        float heard;
    };
    const Case cases[] = {
        {"above full", 1.7f, 1.0f},
        {"below silence", -0.2f, 0.0f},
        {"silence", 0.0f, 0.0f},
        {"not a number keeps the volume", std::numeric_limits<float>::quiet_NaN(), 0.5f},
    };
    for (const Case& c : cases) {
        // All cases share one data folder, but nothing is saved, so each run starts at 0.5 again.
        // The last case relies on that as the volume to be kept.
        ServicesRun run(content, data.path());
        SoundManager::Instance()->SetVolumeBgm(c.set);
        run.harness().step();
        EXPECT_FLOAT_EQ(heardVolumes(run).first, c.heard) << c.name;
        SoundManager::ResetInstance();
    }
}

TEST_F(SoundManagerTest, AStoredVolumeOutOfRangeIsHeldToFull) {
    {
        // Writes the settings directly, since a value such as 3.0 has to be in the file before the
        // manager starts. The block closes them before the run opens the same folder.
        engine::Settings settings(data.path());
        settings.setFloat(SoundManager::kMusicVolumeKey, 3.0f);
        settings.setFloat(SoundManager::kEffectsVolumeKey, 0.4f);
        // Has to stop the test on failure, because with nothing stored the run would only show the
        // default volumes.
        ASSERT_TRUE(settings.flush());
    }
    ServicesRun run(content, data.path());
    const auto [music, effects] = heardVolumes(run);
    EXPECT_FLOAT_EQ(music, 1.0f);
    EXPECT_FLOAT_EQ(effects, 0.4f);
}

TEST_F(SoundManagerTest, EffectsArePlayedOnceOnTheEffectsChannelAndMusicOnTheMusicChannel) {
    ServicesRun run(content, data.path());
    SoundManager& sound = *SoundManager::Instance();
    const auto channels = run.channelsOf("SoundManager");
    // Stops here if a channel is missing, because the next line indexes both.
    ASSERT_EQ(channels.size(), 2u);
    const auto music = channels[0], effects = channels[1];

    const std::string clips[] = {sound.Click(),    sound.Cannon(),  sound.Arrow(),
                                 sound.Fireball(), sound.Thunder(), sound.BossAlert(),
                                 sound.Gameover()};
    for (const std::string& clip : clips) {
        ASSERT_FALSE(clip.empty());
        sound.PlaySfx(clip);
        // Counts are kept per channel and clip, so 1 also means that no two of these effects share
        // a sound file.
        EXPECT_EQ(run.audio().playCount(effects, clip), 1) << clip;
        EXPECT_EQ(run.audio().playCount(music, clip), 0) << clip;
    }

    sound.PlayMusic(sound.LoopGame());
    EXPECT_EQ(run.audio().clip(music), "sounds/loopGame.ogg");
    EXPECT_TRUE(sound.AudioSrcBgm()->isPlaying());
    sound.PlayMusic(sound.GameMusic());
    EXPECT_EQ(run.audio().clip(music), "sounds/gameMusic.ogg");
    // Checked after two PlayMusic calls, so changing the clip must not clear the loop setting.
    EXPECT_TRUE(run.audio().loop(music)) << "the scene makes the music loop";
    sound.StopMusic();
    EXPECT_FALSE(sound.AudioSrcBgm()->isPlaying());
    EXPECT_EQ(run.audio().playCount(effects, "sounds/gameMusic.ogg"), 0);
}

TEST_F(SoundManagerTest, AnObjectWithoutItsAudioSourcesIsReportedAndStaysSilent) {
    content.write("scenes/bare.json",
                  R"({"objects":[{"name":"Sound","components":[{"type":"SoundManager",
                      "click":"sounds/click.ogg"}]}]})");
    enginetest::LogCapture log;
    ServicesRun run(content, data.path(), "bare");
    SoundManager& sound = *SoundManager::Instance();
    EXPECT_TRUE(log.contains("SoundManager on 'Sound'")) << log.text();
    EXPECT_TRUE(log.contains("needs two")) << log.text();
    // The click sound is set in this scene, so the silence comes from the missing audio sources
    // and not from an empty clip name.
    sound.PlaySfx(sound.Click());
    sound.PlayMusic(sound.Click());
    run.harness().step();
    EXPECT_EQ(sound.AudioSrcBgm(), nullptr);
    EXPECT_EQ(run.audio().totalPlays(), 0);
}
