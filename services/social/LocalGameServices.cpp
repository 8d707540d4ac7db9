/*
 * Stands in for a store's game services, with a profile file as the player's account.
 * Authenticate() loads that profile into memory and remembers its folder; while signed in, the
 * report methods change the copy in memory and write the whole file again before they answer. The
 * achievements screen is filled from the same copy, while leaderboard rows come from a source
 * shared by the whole process. Completions run synchronously, inside the call that received them.
 */
#include "services/social/LocalGameServices.h"

#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"
#include "engine/settings/Settings.h"
#include "services/social/AchievementDefinitions.h"
#include "services/social/AchievementsScreen.h"
#include "services/social/LeaderboardScreen.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace {

// Built on first use, so a source can be set before a client exists. It belongs to no instance,
// and Initialize() leaves it in place.
LocalGameServices::LeaderboardSource& leaderboardSource() {
    static LocalGameServices::LeaderboardSource source;
    return source;
}

/// The local date and time now as ISO text without a zone: "2026-12-25T10:30:00".
std::string isoNow() {
    std::string text = engine::LocalClock::now().text();
    std::replace(text.begin(), text.end(), ' ', 'T');
    return text;
}

// Callers may pass an empty completion; calling an empty std::function would throw
// std::bad_function_call.
void complete(const GameServicesClient::Completion& done, bool success) {
    if (done)
        done(success);
}

} // namespace

// The chosen sign-in outcome and the debug switch keep their values, so a test may set them before
// this call. Clearing the folder makes save() do nothing until the next sign-in.
void LocalGameServices::Initialize(const GameServicesConfiguration&) {
    authenticated_ = false;
    prompts_ = 0;
    profile_ = LocalProfile{};
    dataFolder_.clear();
}

void LocalGameServices::Activate() {
    debug("local game services active; the profile is kept in the data folder");
}

void LocalGameServices::debug(const std::string& line) const {
    if (debugLog_)
        spdlog::debug("LocalGameServices: {}", line);
}

void LocalGameServices::Authenticate(Completion done) {
    // Counted before the outcome is looked at, so failed and cancelled sign-ins count as well.
    ++prompts_;
    if (outcome_ != SignInOutcome::Succeeds) {
        authenticated_ = false;
        spdlog::warn("LocalGameServices: sign-in {}; the game goes on signed out.",
                     outcome_ == SignInOutcome::Cancelled ? "cancelled by the player" : "failed");
        complete(done, false);
        return;
    }
    if (!engine::Engine::exists()) {
        spdlog::error("LocalGameServices: no engine runs, so there is no data folder for the "
                      "player profile; sign-in fails.");
        complete(done, false);
        return;
    }
    dataFolder_ = engine::Engine::current().settings().folder();
    bool isNew = false;
    profile_ = LocalProfile::open(dataFolder_, isNew);
    if (isNew)
        save(); // the new player's profile exists from the first sign-in
    // Must be set before the completion runs, so that a report made from inside it is accepted.
    authenticated_ = true;
    debug("signed in as \"" + profile_.playerName + "\" (" +
          LocalProfile::pathIn(dataFolder_).string() + ")");
    complete(done, true);
}

void LocalGameServices::save() {
    if (!dataFolder_.empty())
        profile_.save(dataFolder_);
}

void LocalGameServices::ReportProgress(const std::string& id, double percent, Completion done) {
    if (!authenticated_) {
        debug("progress of '" + id + "' refused: not signed in");
        complete(done, false);
        return;
    }
    // An id seen for the first time gets a locked record at 0 % here; ids are not checked against
    // the achievement definitions.
    AchievementRecord& r = profile_.achievements[id];
    // A lower report does not take progress back, and the result stays within 0..100: with 40
    // stored, 25 leaves 40 and 130 stores 100.
    r.percent = std::clamp(std::max(r.percent, percent), 0.0, kUnlockedPercent);
    // The unlock time is written once: later reports of 100 % find the record unlocked and keep
    // the first time.
    if (r.percent >= kUnlockedPercent && !r.unlocked())
        r.unlockedAt = isoNow();
    save();
    debug("progress of '" + id + "': " + std::to_string(r.percent) + " %");
    complete(done, true);
}

void LocalGameServices::IncrementAchievement(const std::string& id, int steps, Completion done) {
    if (!authenticated_) {
        debug("increment of '" + id + "' refused: not signed in");
        complete(done, false);
        return;
    }
    // Steps add up over calls: 3 stored and 2 reported give 5. Percent and unlock time are not
    // derived from them; ReportProgress() sets those.
    profile_.achievements[id].steps += steps;
    save();
    complete(done, true);
}

void LocalGameServices::ReportScore(const std::string& leaderboardId, long score, Completion done) {
    if (!authenticated_) {
        debug("score for '" + leaderboardId + "' refused: not signed in");
        complete(done, false);
        return;
    }
    // emplace leaves an existing entry alone and returns it. The first score is therefore stored
    // as it comes, even a negative one, and later ones can only raise it: 5400 stays after a 5000
    // and gives way to a 6000.
    auto [it, added] = profile_.bestScores.emplace(leaderboardId, score);
    if (!added)
        it->second = std::max(it->second, score);
    save();
    complete(done, true);
}

void LocalGameServices::ShowAchievementsUI() {
    if (!engine::Engine::exists())
        return;
    const AchievementDefinitions defs =
        AchievementDefinitions::Load(engine::Engine::current().resources());
    // open() may return an overlay that is already shown; Show() then fills it again with the
    // current profile.
    if (AchievementsScreen* screen = SocialOverlay::open<AchievementsScreen>(kAchievementsTemplate))
        screen->Show(defs, profile_);
}

void LocalGameServices::ShowLeaderboardUI() {
    if (!engine::Engine::exists())
        return;
    if (LeaderboardScreen* screen = SocialOverlay::open<LeaderboardScreen>(kLeaderboardTemplate))
        screen->Show(LeaderboardRows());
}

void LocalGameServices::SetLeaderboardSource(LeaderboardSource source) {
    leaderboardSource() = std::move(source);
}

// Asks the source on every call and caches nothing, so the rows are as fresh as the source makes
// them.
std::vector<LeaderboardRow> LocalGameServices::LeaderboardRows() {
    return leaderboardSource() ? leaderboardSource()() : std::vector<LeaderboardRow>{};
}

LocalGameServices* LocalGameServices::local() {
    return dynamic_cast<LocalGameServices*>(&GameServicesClient::current());
}
