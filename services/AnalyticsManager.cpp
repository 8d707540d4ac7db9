/*
 * Turns game events into named records and appends them to two event logs, one for each backend.
 * Each public operation builds its event name and parameters, then writes through guarded, which
 * keeps a failed write from reaching the game. The U and F operations touch one log each, while
 * the remaining events pass through toBoth. Nothing is buffered here, so the order of calls is the
 * order of lines in each file.
 */
#include "services/AnalyticsManager.h"

#include <spdlog/spdlog.h>

#include <cstdint>
#include <exception>

namespace {

// The values used with withId are prefixes that get the level number appended. WinLevelStar,
// WinLevel and VideoReward are sent as they stand, with any level carried in the parameters.
constexpr const char* kOpenLevel = "IsolateOpenLevel";
constexpr const char* kWinLevel = "IsolateWinLevel";
constexpr const char* kWinLevelStar = "WinLevelStar";
constexpr const char* kWinLevelWithStars = "WinLevel";
constexpr const char* kCallAdMob = "CallAdMobLevel";
constexpr const char* kVideoReward = "VideoReward";

/// Runs `send`; a failure is logged as an error naming the operation, and swallowed.
template <class Send> void guarded(const char* operation, const EventLog& backend, Send send) {
    // Only exceptions derived from std::exception stop here, which includes the EventLogError that
    // Write throws. Anything else would still reach the caller.
    try {
        send(backend);
    } catch (const std::exception& e) {
        spdlog::error("AnalyticsManager.{}: the {} event was not recorded: {}. The game goes on; "
                      "check that the data folder is writable.",
                      operation, backend.owner(), e.what());
    }
}

// The number follows the name with no separator or padding: "CallAdMobLevel" and 12 give
// "CallAdMobLevel12".
std::string withId(const char* name, int id) {
    return name + std::to_string(id);
}

} // namespace

const EventLog& AnalyticsManager::EngineAnalytics() {
    // Built on the first call and kept until the program ends. Construction only stores the two
    // names, so it needs no running engine; the engine is looked up at each write.
    static const EventLog log("engine analytics", kEngineAnalyticsFile);
    return log;
}

const EventLog& AnalyticsManager::SecondAnalytics() {
    static const EventLog log("second analytics", kSecondAnalyticsFile);
    return log;
}

void AnalyticsManager::toBoth(const char* operation, const std::string& name,
                              const nlohmann::json& parameters) {
    // Two separate guards, so an exception from the first log is already handled when the second
    // write starts.
    guarded(operation, EngineAnalytics(), [&](const EventLog& b) { b.Write(name, parameters); });
    guarded(operation, SecondAnalytics(), [&](const EventLog& b) { b.Write(name, parameters); });
}

void AnalyticsManager::OpenLevelU(int idLevelOpened) {
    guarded("OpenLevelU", EngineAnalytics(),
            [&](const EventLog& b) { b.Write(withId(kOpenLevel, idLevelOpened)); });
}

void AnalyticsManager::OpenLevelF(int idLevelOpened) {
    guarded("OpenLevelF", SecondAnalytics(),
            [&](const EventLog& b) { b.Write(withId(kOpenLevel, idLevelOpened)); });
}

void AnalyticsManager::WinLevelU(int idLevelOpened, int totalStars) {
    guarded("WinLevelU", EngineAnalytics(), [&](const EventLog& b) {
        // Level and stars are joined into one text value: level 3 won with 2 stars gives "3:2".
        const std::string levelStar =
            std::to_string(idLevelOpened) + ":" + std::to_string(totalStars);
        b.Write(kWinLevelStar, {{"level:star", levelStar}});
        b.Write(withId(kWinLevel, idLevelOpened));
    });
}

void AnalyticsManager::WinLevelF(int idLevelOpened, int totalStars) {
    guarded("WinLevelF", SecondAnalytics(), [&](const EventLog& b) {
        // Here level and stars stay separate JSON numbers, so level 3 with 2 stars gives
        // {"level":3,"star":2}.
        b.Write(kWinLevelWithStars,
                {{"level", std::int64_t(idLevelOpened)}, {"star", std::int64_t(totalStars)}});
        b.Write(withId(kWinLevel, idLevelOpened));
    });
}

void AnalyticsManager::CallAdMobU(int idLevelOpened) {
    guarded("CallAdMobU", EngineAnalytics(),
            [&](const EventLog& b) { b.Write(withId(kCallAdMob, idLevelOpened)); });
}

void AnalyticsManager::CallAdMobF(int idLevelOpened) {
    guarded("CallAdMobF", SecondAnalytics(),
            [&](const EventLog& b) { b.Write(withId(kCallAdMob, idLevelOpened)); });
}

void AnalyticsManager::VideoReward() {
    toBoth("VideoReward", kVideoReward);
}

void AnalyticsManager::HandleOnAdClosed() {
    toBoth("HandleOnAdClosed", "HandleOnAdClosed");
}

void AnalyticsManager::HandleOnAdLoaded() {
    toBoth("HandleOnAdLoaded", "HandleOnAdLoaded");
}

void AnalyticsManager::HandleOnAdOpened() {
    toBoth("HandleOnAdOpened", "HandleOnAdOpened");
}

void AnalyticsManager::HandleOnAdLeavingApplication() {
    toBoth("HandleOnAdLeavingApplication", "HandleOnAdLeavingApplication");
}

void AnalyticsManager::HandleOnAdFailedToLoad(const std::string& error) {
    // The event name differs from the operation name: the first appears only in the event file,
    // the second only in the error message of guarded.
    toBoth("HandleOnAdFailedToLoad", "HandleOnAdFailedToLoadError", {{"error", error}});
}
