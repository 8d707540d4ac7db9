/*
 * Translates the player profile between its JSON file and the in-memory maps. Reading is strict:
 * decode() throws at the first field it cannot accept, and open() turns that, like a failed read,
 * into a set-aside file and a new profile, so callers get a usable profile either way. Writing
 * goes through encode(), whose output must stay acceptable to decode(), since a mismatch would
 * cost the player the profile at the next start.
 */
#include "services/social/LocalProfile.h"

#include "engine/settings/AtomicFile.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kJsonIndent = 2;

/// The profile in `j`; throws with the field at fault.
LocalProfile decode(const json& j) {
    if (!j.is_object())
        throw std::runtime_error("the file must hold one JSON object");
    // A missing version reads as 0 and is refused like a wrong one. Raising kVersion therefore
    // rejects existing files unless decode() learns to read them.
    if (j.value("version", 0) != LocalProfile::kVersion)
        throw std::runtime_error("\"version\" must be " + std::to_string(LocalProfile::kVersion));
    // Missing sections keep the defaults, so a file with only a version gives an empty profile
    // named "Player". A "player" section without a "name" makes at() throw and rejects the whole
    // file.
    LocalProfile profile;
    if (j.contains("player"))
        profile.playerName = j.at("player").at("name").get<std::string>();
    // The contains() check has to come first: on a const json, operator[] with an absent key is
    // undefined behaviour.
    if (j.contains("achievements")) {
        if (!j["achievements"].is_object())
            throw std::runtime_error("\"achievements\" must be an object of id: record");
        for (auto it = j["achievements"].begin(); it != j["achievements"].end(); ++it) {
            AchievementRecord r;
            // Absent fields take the given default, but a field of the wrong type, or a record
            // that is not an object, throws.
            r.percent = it->value("percent", 0.0);
            r.steps = it->value("steps", 0);
            r.unlockedAt = it->value("unlockedAt", std::string());
            profile.achievements[it.key()] = r;
        }
    }
    if (j.contains("leaderboards")) {
        if (!j["leaderboards"].is_object())
            throw std::runtime_error("\"leaderboards\" must be an object of id: score");
        for (auto it = j["leaderboards"].begin(); it != j["leaderboards"].end(); ++it)
            profile.bestScores[it.key()] = it->get<long>();
    }
    return profile;
}

json encode(const LocalProfile& profile) {
    // Starts as an object rather than a default json, which is null: with no achievements the file
    // then holds {} and not null, which decode() would refuse. The same goes for the boards below.
    json achievements = json::object();
    for (const auto& [id, r] : profile.achievements)
        achievements[id] = {
            {"percent", r.percent}, {"steps", r.steps}, {"unlockedAt", r.unlockedAt}};
    json boards = json::object();
    for (const auto& [id, best] : profile.bestScores)
        boards[id] = best;
    // The doubled braces around "name" make an object; a single pair would build the array
    // ["name", ...], and at("name") would throw on reading.
    return {{"version", LocalProfile::kVersion},
            {"player", {{"name", profile.playerName}}},
            {"achievements", achievements},
            {"leaderboards", boards}};
}

} // namespace

fs::path LocalProfile::pathIn(const fs::path& dataFolder) {
    return dataFolder / kFolder / kFile;
}

LocalProfile LocalProfile::open(const fs::path& dataFolder, bool& isNew) {
    const fs::path file = pathIn(dataFolder);
    // Assumed until a decode succeeds, so each of the other ways out reports a new profile.
    isNew = true;
    std::string text, reason;
    switch (engine::AtomicFile::read(file, text, reason)) {
    case engine::AtomicFile::ReadOutcome::Missing:
        return LocalProfile{};
    case engine::AtomicFile::ReadOutcome::Loaded:
        try {
            LocalProfile profile = decode(json::parse(text));
            // Comes after decode(), which may throw; the catch then leaves isNew true and goes on
            // to set the file aside.
            isNew = false;
            return profile;
        } catch (const std::exception& e) {
            reason = e.what();
        }
        break;
    case engine::AtomicFile::ReadOutcome::Bad:
        break;
    }
    std::string asideReason;
    const fs::path aside = engine::AtomicFile::setAside(file, asideReason);
    if (aside.empty())
        spdlog::error("LocalGameServices: the player profile '{}' is unreadable ({}) and cannot "
                      "be moved aside: {}. A new profile starts; fix the folder's permissions or "
                      "move the file away by hand.",
                      file.string(), reason, asideReason);
    else
        spdlog::error("LocalGameServices: the player profile '{}' is unreadable ({}); it was "
                      "kept as '{}' and a new profile starts.",
                      file.string(), reason, aside.string());
    return LocalProfile{};
}

bool LocalProfile::save(const fs::path& dataFolder) const {
    const fs::path file = pathIn(dataFolder);
    std::error_code ec;
    // The error_code overload reports failure without throwing, and an existing folder is no
    // error. If it does fail, the condition below short-circuits and no write is tried.
    fs::create_directories(file.parent_path(), ec);
    std::string reason = ec ? ec.message() : std::string();
    if (ec || !engine::AtomicFile::write(file, encode(*this).dump(kJsonIndent) + "\n", reason)) {
        spdlog::error("LocalGameServices: cannot write the player profile '{}': {}. The previous "
                      "profile is kept; check the data folder's space and permissions.",
                      file.string(), reason);
        return false;
    }
    return true;
}
