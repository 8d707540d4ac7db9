#pragma once
// The game services of builds without a store: the local player signs in to a profile kept
// in the data folder (LocalProfile), achievements and scores are kept there, and the
// achievements and leaderboard screens are overlays of the game's own, made from the
// templates "templates/services/Achievements" and "templates/services/Leaderboard" (each a
// root object with a Canvas drawn above the game).
//
// Sign-in opens (or creates) the profile of the engine's data folder. Its outcome is a
// setting (SignInOutcome): tests and content play a failed or cancelled sign-in with it.
// Initialize() starts a new session, signed out. Reports made while signed out are refused
// (their completion gets false), as a store's client does.
//
// The leaderboard screen lists the best score of every played level; services/ cannot read
// the save record, so the game hands a source of rows over (SocialManager::
// SetLeaderboardSource forwards here).

#include "engine/ui/UiEnums.h"
#include "services/social/GameServicesClient.h"
#include "services/social/LeaderboardRow.h"
#include "services/social/LocalProfile.h"

#include <filesystem>
#include <functional>
#include <vector>

/// How a local sign-in ends.
enum class SignInOutcome { Succeeds, Fails, Cancelled };

namespace engine {
template <> struct EnumNames<SignInOutcome> {
    static constexpr std::array<std::pair<SignInOutcome, const char*>, 3> values{{
        {SignInOutcome::Succeeds, "succeeds"},
        {SignInOutcome::Fails, "fails"},
        {SignInOutcome::Cancelled, "cancelled"},
    }};
};
} // namespace engine

class LocalGameServices : public GameServicesClient {
public:
    static constexpr const char* kAchievementsTemplate = "templates/services/Achievements";
    static constexpr const char* kLeaderboardTemplate = "templates/services/Leaderboard";
    static constexpr double kUnlockedPercent = 100.0;

    using LeaderboardSource = std::function<std::vector<LeaderboardRow>()>;

    void Initialize(const GameServicesConfiguration& configuration) override;
    void SetDebugLog(bool on) override { debugLog_ = on; }
    void Activate() override;
    bool IsAuthenticated() const override { return authenticated_; }
    void Authenticate(Completion done) override;
    void ReportProgress(const std::string& id, double percent, Completion done) override;
    void IncrementAchievement(const std::string& id, int steps, Completion done) override;
    void ReportScore(const std::string& leaderboardId, long score, Completion done) override;
    /// Opens the achievements overlay (one at a time).
    void ShowAchievementsUI() override;
    /// Opens the leaderboard overlay (one at a time) with the rows of the source.
    void ShowLeaderboardUI() override;

    void setSignInOutcome(SignInOutcome outcome) { outcome_ = outcome; }
    SignInOutcome signInOutcome() const { return outcome_; }
    /// Sign-ins asked of the player since Initialize (a signed-in player is not asked).
    int signInPrompts() const { return prompts_; }
    /// The signed-in player's profile (empty while signed out).
    const LocalProfile& profile() const { return profile_; }

    /// Where the leaderboard rows come from (the game's save record); none: no rows.
    static void SetLeaderboardSource(LeaderboardSource source);
    /// The rows of the source now, in its order.
    static std::vector<LeaderboardRow> LeaderboardRows();

    /// The local client when it is the current one, else nullptr.
    static LocalGameServices* local();

private:
    /// Writes the profile; a failure is logged by the profile and the report still counts.
    void save();
    void debug(const std::string& line) const;

    bool debugLog_ = false;
    bool authenticated_ = false;
    SignInOutcome outcome_ = SignInOutcome::Succeeds;
    int prompts_ = 0;
    std::filesystem::path dataFolder_;
    LocalProfile profile_;
};
