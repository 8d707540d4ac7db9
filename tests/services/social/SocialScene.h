#pragma once
// A small game for the game-services tests: a content folder with the game's sounds, fonts,
// language files, service accounts, the services' templates and the interface art, and one
// scene "social" holding what the main scene holds for the game services - the loading
// panel, a level list the Play button opens, the four social buttons of the main menu, the
// sound manager and the social manager - run in the headless harness on a data folder that
// may outlive one run (a restart is a new run on the same folder).

#include "engine/core/LocalClock.h"
#include "engine/harness/Harness.h"
#include "game/singleton/Singleton.h"
#include "services/ServiceTexts.h"
#include "services/ServicesTypes.h"
#include "services/SocialManager.h"
#include "services/Toast.h"
#include "services/social/GameServicesClient.h"
#include "services/social/LocalGameServices.h"
#include "services/social/ShareSheet.h"
#include "tests/engine/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace socialtest {

namespace fs = std::filesystem;

/// Screen points of the scene's buttons and of an overlay's close button (logical px).
inline constexpr engine::Vec2 kAchievementsButton{484.0f, 650.0f};
inline constexpr engine::Vec2 kLeaderboardButton{588.0f, 650.0f};
inline constexpr engine::Vec2 kShareButton{692.0f, 650.0f};
inline constexpr engine::Vec2 kRateButton{796.0f, 650.0f};
inline constexpr engine::Vec2 kOverlayClose{996.0f, 94.0f};

/// The loading panel, the level list and the menu's row of social buttons.
inline constexpr const char* kSocialScene = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera", "background": [40, 52, 38, 255]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "MainMenu", "components": [
      {"type": "UiRect", "anchor": [0.5, 0.5], "size": [1280, 720]},
      {"type": "Image", "sprite": "art/ui/menu_background.svg", "raycastTarget": false}],
     "children": [
      {"name": "SocialButtons", "components": [
        {"type": "UiRect", "anchor": [0.5, 1], "position": [0, -70], "size": [420, 96]}],
       "children": [
        {"name": "Button_Achievements", "components": [
          {"type": "UiRect", "position": [-156, 0], "size": [80, 88]},
          {"type": "Image", "sprite": "art/ui/button_achievements_normal.svg"},
          {"type": "Button"}, {"type": "SocialButton", "method": "ShowAchievementsUI"}]},
        {"name": "Button_Leaderboard", "components": [
          {"type": "UiRect", "position": [-52, 0], "size": [80, 88]},
          {"type": "Image", "sprite": "art/ui/button_leaderboard_normal.svg"},
          {"type": "Button"}, {"type": "SocialButton", "method": "ShowLeaderboardsUI"}]},
        {"name": "Button_Share", "components": [
          {"type": "UiRect", "position": [52, 0], "size": [80, 88]},
          {"type": "Image", "sprite": "art/ui/button_share_normal.svg"},
          {"type": "Button"}, {"type": "SocialButton", "method": "ShareAll"}]},
        {"name": "Button_Rate", "components": [
          {"type": "UiRect", "position": [156, 0], "size": [80, 88]},
          {"type": "Image", "sprite": "art/ui/button_rate_normal.svg"},
          {"type": "Button"}, {"type": "SocialButton", "method": "rate"}]}]}]},
    {"name": "LevelListPage", "active": false, "components": [
      {"type": "UiRect", "anchor": [0.5, 0.5], "size": [1280, 720]},
      {"type": "Image", "color": "#2a4a2a"}]},
    {"name": "LoadPanel", "active": false, "components": [
      {"type": "UiRect", "anchor": [0.5, 0.5], "size": [1280, 720]},
      {"type": "Image", "color": [0, 0, 0, 160]}]}]},
  {"name": "SoundManager", "components": [
    {"type": "AudioSource", "loop": true}, {"type": "AudioSource"},
    {"type": "SoundManager", "click": "sounds/click.ogg"}]},
  {"name": "SocialManager", "components": [
    {"type": "SocialManager", "LoadPanel": "Canvas/LoadPanel"}]}
]})";

/// The content folder, copied from the game's.
class SocialContent {
public:
    SocialContent() {
        const fs::path game = GATEHOLD_CONTENT_DIR;
        for (const char* folder : {"sounds", "fonts", "I18n", "services", "templates/services",
                                   "art/ui", "art/services", "physics"}) {
            fs::create_directories((root() / folder).parent_path());
            fs::copy(game / folder, root() / folder, fs::copy_options::recursive);
        }
        write("scenes/social.json", kSocialScene);
    }
    const fs::path& root() const { return folder_.path(); }
    void write(const std::string& path, const std::string& text) const {
        enginetest::writeFile(root() / path, text);
    }

private:
    enginetest::TempFolder folder_;
};

/// One run of the game on `dataDir` with the scene "social" loaded and started.
class SocialRun {
public:
    SocialRun(const SocialContent& content, const fs::path& dataDir) {
        registerServicesTypes();
        resetGameSingletons();
        engine::EngineOptions options;
        options.contentRoot = content.root();
        harness_ = std::make_unique<engine::Harness>(dataDir, options);
        harness_->engine().loadScene("social");
        harness_->step(); // start-up of the scene's objects
    }
    ~SocialRun() { resetGameSingletons(); }

    engine::Harness& harness() { return *harness_; }
    engine::Scene& scene() { return harness_->scene(); }
    SocialManager& social() { return *SocialManager::Instance(); }
    LocalGameServices& local() { return *LocalGameServices::local(); }
    bool active(const std::string& path) {
        engine::GameObject* o = scene().find(path);
        return o && o->activeInHierarchy();
    }
    /// The overlay of type T open now, or nullptr.
    template <class T> T* overlay() { return scene().findObjectOfType<T>(); }

private:
    std::unique_ptr<engine::Harness> harness_;
};

/// Every game-services test starts with the local client and sheet and a set clock.
class SocialTest : public ::testing::Test {
protected:
    SocialTest() {
        GameServicesClient::install(nullptr);
        ShareSheet::install(nullptr);
        ServiceTexts::SetSource(nullptr);
        LocalGameServices::SetLeaderboardSource(nullptr);
        engine::LocalClock::set(engine::LocalDateTime::fromFields(2026, 12, 25, 10, 30, 0));
    }
    ~SocialTest() override {
        engine::LocalClock::useSystemClock();
        GameServicesClient::install(nullptr);
        ShareSheet::install(nullptr);
        LocalGameServices::SetLeaderboardSource(nullptr);
    }

    SocialContent content;
    enginetest::TempFolder data;
};

} // namespace socialtest
