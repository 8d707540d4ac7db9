#pragma once
// The local player's game-services profile: a name, the achievements with their progress and
// unlock time, and the best score of each leaderboard. The local game services keep it in
// the data folder (the folder of the stored settings) as "game-services/profile.json":
//
//   { "version": 1, "player": {"name": "Player"},
//     "achievements": { "<id>": {"percent": 100.0, "steps": 0,
//                                "unlockedAt": "2026-12-25T10:30:00"} },
//     "leaderboards": { "<id>": 5400 } }
//
// "unlockedAt" is the local date and time (ISO text, no zone) of the report that reached
// 100 %; it is empty while the achievement is locked. The file is written whole through a
// temporary file, fsync and a rename, so a crash leaves the old or the new profile, never a
// torn one. An unreadable file is moved aside to "profile.json.corrupt-<n>" (never deleted)
// with a log line naming the path and the reason, and a new profile starts. The profile is
// the services' own: the save record ("playerData" in settings.json) is never touched.

#include <filesystem>
#include <map>
#include <string>

/// One achievement of the profile.
struct AchievementRecord {
    double percent = 0.0;   ///< progress, 0..100
    int steps = 0;          ///< steps of an incremental achievement
    std::string unlockedAt; ///< local "YYYY-MM-DDTHH:MM:SS" of the unlock; empty: locked

    bool unlocked() const { return !unlockedAt.empty(); }
};

struct LocalProfile {
    static constexpr const char* kFolder = "game-services";
    static constexpr const char* kFile = "profile.json";
    static constexpr int kVersion = 1;
    static constexpr const char* kDefaultPlayerName = "Player";

    std::string playerName = kDefaultPlayerName;
    std::map<std::string, AchievementRecord> achievements; ///< by achievement id
    std::map<std::string, long> bestScores;                ///< leaderboard id -> best score

    /// "<dataFolder>/game-services/profile.json".
    static std::filesystem::path pathIn(const std::filesystem::path& dataFolder);
    /// The profile kept in `dataFolder`: a new one when there is none, or when the file is
    /// unreadable (then set aside, see above). `isNew` tells which.
    static LocalProfile open(const std::filesystem::path& dataFolder, bool& isNew);
    /// Writes the profile to `dataFolder` durably. False (logged with the path and the
    /// reason) when it could not; the previous file is then left as it was.
    bool save(const std::filesystem::path& dataFolder) const;
};
