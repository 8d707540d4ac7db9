#pragma once
// The game's analytics events, each sent to both analytics backends: the operations ending
// in U go to the engine analytics service, those ending in F to the second analytics
// service; the level flow always calls both. Every backend keeps its events on the device,
// as JSON lines in its own file of the data folder (see EventLog); nothing is sent away.
//
// Every call is guarded: a backend that fails (its file cannot be written, no engine runs)
// is written to the log as an error and the game goes on. VideoReward and the advertisement
// events guard each backend on its own; WinLevelU and WinLevelF guard their two events
// together, so when the first one fails the second one of that backend is skipped.
//
// Event names carry the level index (PlayerData.IdLevelOpened) in decimal:
//   OpenLevelU/F(id)       "IsolateOpenLevel<id>"
//   WinLevelU(id, stars)   "WinLevelStar" {"level:star": "<id>:<stars>"}, "IsolateWinLevel<id>"
//   WinLevelF(id, stars)   "WinLevel" {"level": id, "star": stars}, "IsolateWinLevel<id>"
//   CallAdMobU/F(id)       "CallAdMobLevel<id>"
//   VideoReward()          "VideoReward" (engine analytics first)

#include "services/EventLog.h"

#include <string>

class AnalyticsManager {
public:
    /// The event files in the data folder.
    static constexpr const char* kEngineAnalyticsFile = "analytics-engine.jsonl";
    static constexpr const char* kSecondAnalyticsFile = "analytics-second.jsonl";

    /// A level starts (GameManager.initLevel, before anything of the level is built).
    static void OpenLevelU(int idLevelOpened);
    static void OpenLevelF(int idLevelOpened);
    /// A level is won with `totalStars` (0..3).
    static void WinLevelU(int idLevelOpened, int totalStars);
    static void WinLevelF(int idLevelOpened, int totalStars);
    /// Right after every request to show the interstitial, shown or not.
    static void CallAdMobU(int idLevelOpened);
    static void CallAdMobF(int idLevelOpened);
    /// The rewarded video granted its reward.
    static void VideoReward();

    /// Advertisement events to both backends; the game does not send them at present.
    static void HandleOnAdClosed();
    static void HandleOnAdLoaded();
    static void HandleOnAdOpened();
    static void HandleOnAdLeavingApplication();
    /// "HandleOnAdFailedToLoadError" with the parameter "error" = `error`.
    static void HandleOnAdFailedToLoad(const std::string& error);

    /// The two backends (their files, for tools and tests).
    static const EventLog& EngineAnalytics();
    static const EventLog& SecondAnalytics();

private:
    /// Sends `name` without parameters to both backends, each under its own guard.
    static void toBoth(const char* operation, const std::string& name,
                       const nlohmann::json& parameters = nlohmann::json::object());
};
