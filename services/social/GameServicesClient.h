#pragma once
// What the game needs of a store's game-services client: sign-in of the local player,
// achievements, leaderboards and the platform's screens for them. SocialManager talks only
// to this interface; a store build installs its SDK's client at start-up, before the first
// scene starts:
//
//   GameServicesClient::install(std::make_unique<StoreGameServices>());
//
// Without one, current() makes the local client (LocalGameServices), which keeps the player's
// profile in the data folder and draws its own screens.
//
// Every completion callback runs on the main thread (the local client calls it before the
// call returns). A callback receives true when the platform took the request.

#include <functional>
#include <memory>
#include <string>

/// The client's set-up. Every field has the platform's default.
struct GameServicesConfiguration {
    /// Ask the player for nothing beyond sign-in (the store's default scopes).
    bool requestEmail = false;
    bool requestServerAuthCode = false;
};

class GameServicesClient {
public:
    using Completion = std::function<void(bool success)>;

    virtual ~GameServicesClient() = default;

    /// Start-up of SocialManager: sets the client up with `configuration`.
    virtual void Initialize(const GameServicesConfiguration& configuration) = 0;
    /// Writes the client's own debug lines to the log while on.
    virtual void SetDebugLog(bool on) = 0;
    /// Makes this client the game's active game-services implementation.
    virtual void Activate() = 0;

    virtual bool IsAuthenticated() const = 0;
    /// Signs the local player in; `done(success)` when the sign-in ends (false when it failed
    /// or the player cancelled it).
    virtual void Authenticate(Completion done) = 0;

    /// Reports `percent` (0..100) of the achievement `id`; 100 unlocks it.
    virtual void ReportProgress(const std::string& id, double percent, Completion done) = 0;
    /// Adds `steps` to the incremental achievement `id`.
    virtual void IncrementAchievement(const std::string& id, int steps, Completion done) = 0;
    /// Reports `score` to the leaderboard `leaderboardId`.
    virtual void ReportScore(const std::string& leaderboardId, long score, Completion done) = 0;

    /// The platform's achievements screen, over the game.
    virtual void ShowAchievementsUI() = 0;
    /// The platform's leaderboard screen, over the game.
    virtual void ShowLeaderboardUI() = 0;

    /// The installed client; the local one when none was installed.
    static GameServicesClient& current();
    /// Replaces the client (nullptr: the local one is made again on the next current()).
    static void install(std::unique_ptr<GameServicesClient> client);
};
