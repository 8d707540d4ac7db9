#pragma once
// The game services of the phone's store (sign-in of the local player, achievements,
// leaderboards and their screens), the share sheet and the store page for rating. One per
// scene, reached through Singleton; it holds no game state of its own.
//
// It talks to the platform only through GameServicesClient and ShareSheet (services/social/):
// a store build installs its SDK's client and sheet at start-up; otherwise the local ones
// keep a player profile in the data folder and draw overlays of the game's own.
//
// Scene set-up (content), on the root object "SocialManager":
//   { "type": "SocialManager", "LoadPanel": "Canvas/LoadPanel" }
// with "signInOutcome": "fails" or "cancelled" to play a sign-in that does not succeed
// (local client only).
//
// Level flow:
//   social->SignInSync([](bool ok) { SocialManager::Instance()->OnSignInSyncRequestCompleted(ok);
//   }); social->UnlockAchievement(AchievementIds::achievement_first_season_won());
// The game sets `PlaySignInCompleted` (open the level list, hide the loading panel) and hands
// the leaderboard rows over with SetLeaderboardSource; see each member.

#include "engine/core/Handle.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "game/singleton/Singleton.h"
#include "services/social/LocalGameServices.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class SocialManager : public Singleton<SocialManager> {
public:
    /// The share request's subject and text.
    static constexpr const char* kShareSubject = "Subject goes here";
    static constexpr const char* kShareText = "Hello world!";
    /// Folder of the kept share pictures, in the data folder.
    static constexpr const char* kSharesFolder = "shares";
    /// The store page address, followed by the store application id (ServiceAccounts).
    static constexpr const char* kRateAddress = "market://details?id=";
    /// Language key of the toast shown when the store page cannot be opened.
    static constexpr const char* kRateFailedKey = "social.rate.failed";

    // ---- Scene references and settings (content) ------------------------------------------
    /// The loading overlay shown while a sign-in runs ("Canvas/LoadPanel").
    engine::Handle<engine::GameObject> LoadPanel;
    /// How a sign-in of the local client ends (tests and content); a store client ignores it.
    SignInOutcome signInOutcome = SignInOutcome::Succeeds;

    /// Set by the game: what follows the Play button's sign-in (open the level list and hide
    /// the loading panel). Run by OnSignInSyncRequestCompleted, whatever the sign-in gave.
    std::function<void()> PlaySignInCompleted;

    // ---- Operations -----------------------------------------------------------------------
    /// Start-up: sets the client up with the default configuration, debug log on, and makes
    /// it the game's active game services.
    void Start() override;

    /// Shows the loading panel, then signs the local player in: already signed in,
    /// `callback(true)` at once; otherwise the client authenticates and calls
    /// `callback(success)` when done.
    void SignInSync(const std::function<void(bool)>& callback);
    /// After the Play button's sign-in: runs PlaySignInCompleted whatever `success` is, and
    /// hides the loading panel.
    void OnSignInSyncRequestCompleted(bool success);
    /// After the achievements button's sign-in: shows the achievements screen when `success`;
    /// hides the loading panel in every case.
    void OnSignInSyncRequestCompletedAchievement(bool success);
    /// Signs the local player in when not signed in; the result is ignored.
    void SignInAsync();
    /// The achievements button: the Click clip, then SignInSync into the achievements screen.
    void ShowAchievementsUI();
    /// The leaderboard button: SignInAsync(), then the leaderboard screen at once.
    void ShowLeaderboardsUI();
    /// Reports progress 100 % for the achievement `id`; the result is ignored.
    void UnlockAchievement(const std::string& id);
    /// Adds `stepsToIncrement` steps to the incremental achievement `id`; result ignored.
    void IncrementAchievement(const std::string& id, int stepsToIncrement);
    /// Reports `score` to the leaderboard `leaderboardId`; the result is ignored.
    void AddScoreToLeaderboard(const std::string& leaderboardId, long score);
    /// The share button: at the end of this frame the screen is kept as a PNG under the data
    /// folder's "shares/" and shared with the subject and text above.
    void ShareAll();
    /// The rate button: the Click clip, then the store page. When it cannot be opened a
    /// toast says so (and the log); the game goes on.
    void rate();

    // ---- Read-only --------------------------------------------------------------------------
    bool IsAuthenticated() const;
    /// Achievement ids in the order they were reported (unlocked or incremented) this run.
    const std::vector<std::string>& ReportedAchievements() const { return reported_; }
    /// The picture of the last share (empty before one, or when it could not be kept).
    const std::filesystem::path& LastSharePicture() const { return lastShare_; }

    /// Where the leaderboard screen's rows come from (the game's save record):
    ///   SocialManager::SetLeaderboardSource([] { ...one row per played level... });
    static void SetLeaderboardSource(LocalGameServices::LeaderboardSource source);
    /// "gatehold-2026-12-25-103000.png" for that local moment.
    static std::string SharePictureName(const engine::LocalDateTime& at);

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("LoadPanel", &SocialManager::LoadPanel)
            .field("signInOutcome", &SocialManager::signInOutcome);
        t.method("SignInAsync", &SocialManager::SignInAsync)
            .method("ShowAchievementsUI", &SocialManager::ShowAchievementsUI)
            .method("ShowLeaderboardsUI", &SocialManager::ShowLeaderboardsUI)
            .method("ShareAll", &SocialManager::ShareAll)
            .method("rate", &SocialManager::rate);
    }

private:
    /// The share routine: waits for the end of the frame, keeps the screen, shares.
    engine::Routine shareRoutine();
    /// A free file for a picture taken now under the data folder's "shares/".
    std::filesystem::path newSharePicture() const;
    /// The local client takes the content's sign-in outcome.
    void applySignInOutcome() const;
    void showLoadPanel(bool on);
    void playClick() const;

    std::vector<std::string> reported_;
    std::filesystem::path lastShare_;
};
