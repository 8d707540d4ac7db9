#pragma once
// A small game for the services tests: a content folder with the game's sounds, fonts and
// pictures, its service accounts, the service templates and one scene "services" holding
// the managers as the main scene does (the sound manager with its two audio sources and the
// settings popup's two sliders), run in the headless harness with a data folder that may
// outlive one run. Every run has house advertisements of its own that answer a load at
// the next frame (ServicesRun's `ads` settings change that).

#include "engine/audio/AudioDevice.h"
#include "engine/harness/Harness.h"
#include "services/ServicesTypes.h"
#include "services/ads/AdService.h"
#include "services/ads/HouseAdService.h"
#include "tests/engine/support/TempFolder.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace servicestest {

namespace fs = std::filesystem;

/// Screen geometry of the two sliders (logical px): centred, 400 wide, music above.
inline constexpr float kSliderLeft = 440.0f;
inline constexpr float kSliderWidth = 400.0f;
inline constexpr float kMusicSliderY = 260.0f;
inline constexpr float kEffectsSliderY = 460.0f;

/// The scene: a canvas with the two sliders (the fill and handle parts are left out), the
/// sound manager with its two audio sources, the game services and the advertisements.
inline constexpr const char* kServicesScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "MusicSlider", "components": [
      {"type": "UiRect", "anchor": [0, 0], "pivot": [0, 0.5], "position": [440, 260],
       "size": [400, 40]},
      {"type": "Image", "color": "#404040"},
      {"type": "Slider"}]},
    {"name": "SfxSlider", "components": [
      {"type": "UiRect", "anchor": [0, 0], "pivot": [0, 0.5], "position": [440, 460],
       "size": [400, 40]},
      {"type": "Image", "color": "#404040"},
      {"type": "Slider"}]}]},
  {"name": "SoundManager", "components": [
    {"type": "AudioSource", "loop": true},
    {"type": "AudioSource"},
    {"type": "SoundManager",
     "click": "sounds/click.ogg", "cannon": "sounds/cannon.ogg", "arrow": "sounds/arrow.ogg",
     "fireball": "sounds/fireball.ogg", "thunder": "sounds/thunder.ogg",
     "bossAlert": "sounds/bossAlert.ogg", "gameover": "sounds/gameover.ogg",
     "gameMusic": "sounds/gameMusic.ogg", "loopGame": "sounds/loopGame.ogg",
     "sliderBgm": "Canvas/MusicSlider", "sliderSfx": "Canvas/SfxSlider"}]},
  {"name": "SocialManager", "components": [{"type": "SocialManager"}]},
  {"name": "AdmobManager", "components": [{"type": "AdmobManager"}]}
]})";

/// The content folder: the game's sounds and fonts, the accounts file and the scene.
class ServicesContent {
public:
    ServicesContent() {
        const fs::path game = GATEHOLD_CONTENT_DIR;
        fs::copy(game / "sounds", root() / "sounds", fs::copy_options::recursive);
        fs::copy(game / "fonts", root() / "fonts", fs::copy_options::recursive);
        fs::copy(game / "art", root() / "art", fs::copy_options::recursive);
        fs::create_directories(root() / "templates");
        fs::copy(game / "templates" / "services", root() / "templates" / "services",
                 fs::copy_options::recursive);
        fs::create_directories(root() / "services");
        fs::copy(game / "services" / "accounts.json", root() / "services" / "accounts.json");
        write("scenes/services.json", kServicesScene);
    }
    const fs::path& root() const { return folder_.path(); }
    void write(const std::string& path, const std::string& text) const {
        enginetest::writeFile(root() / path, text);
    }

private:
    enginetest::TempFolder folder_;
};

/// House advertisements that answer every load at the next frame.
inline HouseAdSettings instantAds() {
    HouseAdSettings settings;
    settings.loadDelaySeconds = 0.0f;
    return settings;
}

/// One run of the game on `dataDir`, with the scene "services" loaded and started.
class ServicesRun {
public:
    ServicesRun(const ServicesContent& content, const fs::path& dataDir,
                const std::string& scene = "services", HouseAdSettings ads = instantAds()) {
        registerServicesTypes();
        auto house = std::make_unique<HouseAdService>(std::move(ads));
        ads_ = house.get();
        AdService::install(std::move(house));
        engine::EngineOptions options;
        options.contentRoot = content.root();
        harness_ = std::make_unique<engine::Harness>(dataDir, options);
        if (!scene.empty()) {
            harness_->engine().loadScene(scene);
            harness_->step(); // start-up of the scene's objects
        }
    }
    ~ServicesRun() {
        harness_.reset(); // the managers let go of the advertisements first
        AdService::install(nullptr);
    }
    engine::Harness& harness() { return *harness_; }
    /// The house advertising service of this run.
    HouseAdService& ads() { return *ads_; }
    engine::Engine& engine() { return harness_->engine(); }
    engine::AudioDevice& audio() { return harness_->engine().audio(); }

    /// The audio channels of the object `name`, in the order they were taken.
    std::vector<engine::AudioDevice::Channel> channelsOf(const std::string& name) {
        std::vector<engine::AudioDevice::Channel> found;
        for (engine::AudioDevice::Channel c = 0; c < 64; ++c) {
            try {
                if (audio().channelName(c) == name)
                    found.push_back(c);
            } catch (const std::out_of_range&) {
            }
        }
        return found;
    }

private:
    HouseAdService* ads_ = nullptr;
    std::unique_ptr<engine::Harness> harness_;
};

} // namespace servicestest
