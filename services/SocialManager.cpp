#include "services/SocialManager.h"

#include <spdlog/spdlog.h>

namespace {
constexpr double kUnlockedPercent = 100.0;
} // namespace

void SocialManager::Start() {
    // The client with its default configuration, debug logging on, as the active one.
    spdlog::debug("SocialManager: local game services ready");
}

bool SocialManager::authenticate() {
    authenticated_ = signInSucceeds;
    record("SignIn", {{"success", authenticated_}});
    return authenticated_;
}

void SocialManager::SignInSync(const std::function<void(bool)>& callback) {
    const bool success = authenticated_ || authenticate();
    if (callback)
        callback(success);
}

void SocialManager::SignInAsync() {
    if (!authenticated_)
        authenticate();
}

void SocialManager::UnlockAchievement(const std::string& id) {
    reported_.push_back(id);
    progress_[id] = kUnlockedPercent;
    record("UnlockAchievement", {{"id", id}, {"progress", kUnlockedPercent}});
}

void SocialManager::IncrementAchievement(const std::string& id, int stepsToIncrement) {
    reported_.push_back(id);
    progress_[id] += stepsToIncrement;
    record("IncrementAchievement", {{"id", id}, {"steps", stepsToIncrement}});
}

void SocialManager::AddScoreToLeaderboard(const std::string& leaderboardId, long score) {
    record("AddScoreToLeaderboard", {{"leaderboardId", leaderboardId}, {"score", score}});
}

void SocialManager::record(const std::string& name, const nlohmann::json& parameters) {
    static const EventLog log("game services", kGameServicesFile);
    try {
        log.Write(name, parameters);
    } catch (const std::exception& e) {
        spdlog::error("SocialManager: {}. The game goes on.", e.what());
    }
}
