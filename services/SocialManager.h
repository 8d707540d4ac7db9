#pragma once
// The game services of the phone's store: sign-in of the local player, achievements and
// leaderboards. One per scene, reached through Singleton.
//
// The game-services client of this build is a local stand-in: the local player signs in
// at once (unless `signInSucceeds` is off, which plays a cancelled or failed sign-in), and
// every achievement and score report is kept in the data folder's "game-services.jsonl".
// Completion callbacks run on the main thread, before the call returns.
//
// Level flow:
//   SocialManager::Instance()->SignInSync([](bool) { ...open the level list... });
//   SocialManager::Instance()->UnlockAchievement(AchievementIds::achievement_first_season_won());

#include "engine/core/TypeRegistry.h"
#include "game/singleton/Singleton.h"
#include "services/EventLog.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class SocialManager : public Singleton<SocialManager> {
public:
    static constexpr const char* kGameServicesFile = "game-services.jsonl";

    /// Stand-in client setting (content): a sign-in succeeds; off: every sign-in fails.
    bool signInSucceeds = true;

    /// Signs the local player in. Already signed in: `callback(true)` at once; otherwise the
    /// client authenticates and calls `callback(success)` when done.
    void SignInSync(const std::function<void(bool)>& callback);
    /// Signs the local player in when not signed in; the result is ignored.
    void SignInAsync();
    /// Reports progress 100 % for the achievement `id` (an id of AchievementIds).
    void UnlockAchievement(const std::string& id);
    /// Adds `stepsToIncrement` steps to the incremental achievement `id`.
    void IncrementAchievement(const std::string& id, int stepsToIncrement);
    /// Reports `score` to the leaderboard `leaderboardId`.
    void AddScoreToLeaderboard(const std::string& leaderboardId, long score);

    bool IsAuthenticated() const { return authenticated_; }
    /// Achievement ids in the order they were reported (unlocked or incremented) this run.
    const std::vector<std::string>& ReportedAchievements() const { return reported_; }
    /// Progress in percent of each unlocked achievement, steps of each incremented one.
    const std::map<std::string, double>& AchievementProgress() const { return progress_; }

    /// At start: initialises the game-services client (with its debug log on).
    void Start() override;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("signInSucceeds", &SocialManager::signInSucceeds);
        t.method("SignInAsync", &SocialManager::SignInAsync);
    }

private:
    /// The stand-in client authenticates the local player.
    bool authenticate();
    /// Records a report of the client in "game-services.jsonl"; a failure is logged and the
    /// report's result ignored, as with the real client.
    void record(const std::string& name, const nlohmann::json& parameters);

    bool authenticated_ = false;
    std::vector<std::string> reported_;
    std::map<std::string, double> progress_;
};
