/*
 * Passes the game's sign-in, achievement, score, share and rating requests on to the current
 * game-services client, the share sheet or the store page. SignInSync raises the loading panel and
 * the OnSignInSyncRequestCompleted handlers lower it, so a caller's callback has to end in one of
 * them. Exceptions from starting the client, signing in, reporting and sharing are caught and
 * logged, and the game goes on without the service. Sharing runs as a routine because the picture
 * can only be taken once the frame is drawn.
 */
#include "services/SocialManager.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/settings/Settings.h"
#include "services/ServiceAccounts.h"
#include "services/ServiceTexts.h"
#include "services/SoundManager.h"
#include "services/Toast.h"
#include "services/social/GameServicesClient.h"
#include "services/social/ShareSheet.h"

#include <spdlog/spdlog.h>

#include <cstdio>

namespace {

constexpr double kUnlockedPercent = 100.0;
/// Highest "-<n>" tried for a share picture taken in a second that already has one.
constexpr int kMaxSameSecondPictures = 100;

// Looks the client up on each call and keeps no reference, so a request goes to whichever client
// is current at that moment.
GameServicesClient& client() {
    return GameServicesClient::current();
}

} // namespace

void SocialManager::Start() {
    GameServicesConfiguration configuration; // every default
    try {
        client().Initialize(configuration);
        client().SetDebugLog(true);
        client().Activate();
        applySignInOutcome();
    } catch (const std::exception& e) {
        spdlog::error("SocialManager: the game-services client failed to start: {}. The game "
                      "goes on without game services.",
                      e.what());
    }
}

// Called before each Authenticate as well as at start-up, so a signInOutcome changed in between
// takes effect at the next sign-in. Does nothing when there is no local client.
void SocialManager::applySignInOutcome() const {
    if (LocalGameServices* local = LocalGameServices::local())
        local->setSignInOutcome(signInOutcome);
}

bool SocialManager::IsAuthenticated() const {
    return client().IsAuthenticated();
}

void SocialManager::showLoadPanel(bool on) {
    if (engine::GameObject* panel = LoadPanel.get())
        panel->setActive(on);
}

void SocialManager::playClick() const {
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlaySfx(sound->Click());
}

// When the player is already signed in, the callback runs before this returns; otherwise it may
// run later, so callers must not count on either order. An exception from the client is answered
// with false, so that a caller waiting behind the loading panel still hears back. An empty
// callback is allowed.
void SocialManager::SignInSync(const std::function<void(bool)>& callback) {
    showLoadPanel(true);
    if (client().IsAuthenticated()) {
        if (callback)
            callback(true);
        return;
    }
    applySignInOutcome();
    try {
        // The callback is captured by value: the client may answer after SignInSync has returned,
        // when the caller's reference may no longer be valid.
        client().Authenticate([callback](bool success) {
            if (callback)
                callback(success);
        });
    } catch (const std::exception& e) {
        spdlog::error("SocialManager: the sign-in failed: {}. The game goes on signed out.",
                      e.what());
        if (callback)
            callback(false);
    }
}

// The panel is lowered last, so it stays up while the game's own function runs; an unset function
// is skipped.
void SocialManager::OnSignInSyncRequestCompleted(bool) {
    if (PlaySignInCompleted)
        PlaySignInCompleted();
    showLoadPanel(false);
}

void SocialManager::OnSignInSyncRequestCompletedAchievement(bool success) {
    if (success)
        client().ShowAchievementsUI();
    showLoadPanel(false);
}

void SocialManager::SignInAsync() {
    if (client().IsAuthenticated())
        return;
    applySignInOutcome();
    try {
        client().Authenticate([](bool) {});
    } catch (const std::exception& e) {
        spdlog::error("SocialManager: the sign-in failed: {}. The game goes on signed out.",
                      e.what());
    }
}

void SocialManager::ShowAchievementsUI() {
    playClick();
    // The answer can arrive after this component has gone with its scene. The handle then gives
    // null and the answer is dropped, where a captured `this` would dangle.
    engine::Handle<SocialManager> self(this);
    SignInSync([self](bool success) {
        if (SocialManager* social = self.get())
            social->OnSignInSyncRequestCompletedAchievement(success);
    });
}

void SocialManager::ShowLeaderboardsUI() {
    SignInAsync();
    client().ShowLeaderboardUI();
}

void SocialManager::UnlockAchievement(const std::string& id) {
    // Recorded before the client is called, so the id stays in the list even when the report
    // fails, and an id reported twice appears twice.
    reported_.push_back(id);
    try {
        client().ReportProgress(id, kUnlockedPercent, [](bool) {});
    } catch (const std::exception& e) {
        spdlog::error("SocialManager: unlocking the achievement '{}' failed: {}", id, e.what());
    }
}

void SocialManager::IncrementAchievement(const std::string& id, int stepsToIncrement) {
    reported_.push_back(id);
    try {
        client().IncrementAchievement(id, stepsToIncrement, [](bool) {});
    } catch (const std::exception& e) {
        spdlog::error("SocialManager: incrementing the achievement '{}' failed: {}", id, e.what());
    }
}

void SocialManager::AddScoreToLeaderboard(const std::string& leaderboardId, long score) {
    try {
        client().ReportScore(leaderboardId, score, [](bool) {});
    } catch (const std::exception& e) {
        spdlog::error("SocialManager: the score for the leaderboard '{}' failed: {}", leaderboardId,
                      e.what());
    }
}

void SocialManager::SetLeaderboardSource(LocalGameServices::LeaderboardSource source) {
    LocalGameServices::SetLeaderboardSource(std::move(source));
}

std::string SocialManager::SharePictureName(const engine::LocalDateTime& at) {
    char name[64];
    // The fields are zero-padded, so the names sort by time: 5 March 2026 at 09:07:03 gives
    // "gatehold-2026-03-05-090703.png".
    std::snprintf(name, sizeof name, "gatehold-%04d-%02d-%02d-%02d%02d%02d.png", at.year(),
                  at.month(), at.day(), at.hour(), at.minute(), at.second());
    return name;
}

std::filesystem::path SocialManager::newSharePicture() const {
    const std::filesystem::path folder =
        engine::Engine::current().settings().folder() / kSharesFolder;
    const std::string name = SharePictureName(engine::LocalClock::now());
    std::filesystem::path file = folder / name;
    const std::string stem = file.stem().string();
    std::error_code ec;
    // The first picture of a second has no number, and the next ones get "-2", "-3" and so on,
    // with "-100" the last name tried. Because `ec` is passed, a failed check does not throw but
    // counts as "not there" and ends the search.
    for (int n = 2; std::filesystem::exists(file, ec) && n <= kMaxSameSecondPictures; ++n)
        file = folder / (stem + "-" + std::to_string(n) + ".png");
    return file;
}

void SocialManager::ShareAll() {
    startRoutine(shareRoutine());
}

engine::Routine SocialManager::shareRoutine() {
    co_await engine::EndOfFrame{}; // the frame is fully drawn
    engine::Engine& e = engine::Engine::current();
    std::filesystem::path picture = newSharePicture();
    std::error_code ec;
    // Needed for the first share, when the folder may not exist yet; a folder that is already
    // there is no error.
    std::filesystem::create_directories(picture.parent_path(), ec);
    bool kept = false;
    if (ec)
        spdlog::error("SocialManager: cannot make the share folder '{}': {}. The share goes on "
                      "without a picture.",
                      picture.parent_path().string(), ec.message());
    else
        kept =
            e.options().drawEveryFrame ? e.renderer().capture(picture) : e.captureScreen(picture);
    if (!kept) {
        spdlog::error("SocialManager: the screen could not be kept as '{}'; the share goes on "
                      "without a picture.",
                      picture.string());
        // The empty path marks a share without a picture, both in the request and in
        // LastSharePicture().
        picture.clear();
    }
    lastShare_ = picture;
    ShareRequest request{kShareSubject, kShareText, picture};
    try {
        ShareSheet::current().Share(request);
    } catch (const std::exception& ex) {
        spdlog::error("SocialManager: the share sheet failed: {}", ex.what());
    }
}

void SocialManager::rate() {
    playClick();
    const std::string address = kRateAddress + ServiceAccounts::Current().storeApplicationId;
    if (engine::Engine::current().openUrl(address))
        return;
    spdlog::warn("SocialManager: the store page {} could not be opened; the player was told.",
                 address);
    Toast::Show(ServiceTexts::Get(kRateFailedKey));
}
