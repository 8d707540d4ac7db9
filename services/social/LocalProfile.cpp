#include "services/social/LocalProfile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kTempSuffix = ".tmp";
constexpr const char* kCorruptSuffix = ".corrupt-";
/// Highest n tried for "profile.json.corrupt-<n>".
constexpr int kMaxCorruptCopies = 10000;
/// The player's own data, private to the user.
constexpr mode_t kFileMode = 0600;
constexpr int kJsonIndent = 2;

fs::path withSuffix(const fs::path& p, const std::string& suffix) {
    return fs::path(p.native() + suffix);
}

/// Writes `text` to `path` (created or truncated) and forces it to the storage device.
bool writeDurably(const fs::path& path, const std::string& text, std::string& reason) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, kFileMode);
    if (fd < 0) {
        reason = std::string("cannot create: ") + std::strerror(errno);
        return false;
    }
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            reason = std::string("write failed: ") + std::strerror(errno);
            ::close(fd);
            return false;
        }
        p += n;
        left -= std::size_t(n);
    }
    if (::fsync(fd) != 0) {
        reason = std::string("fsync failed: ") + std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        reason = std::string("close failed: ") + std::strerror(errno);
        return false;
    }
    return true;
}

/// Makes the rename inside `folder` durable (a file system that refuses fsync on a folder
/// has the data on disk already).
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

/// Moves an unreadable profile to the first free "<file>.corrupt-<n>" and says so.
void setAside(const fs::path& file, const std::string& reason) {
    std::error_code ec;
    for (int n = 1; n <= kMaxCorruptCopies; ++n) {
        const fs::path target = withSuffix(file, kCorruptSuffix + std::to_string(n));
        if (fs::exists(fs::symlink_status(target, ec)))
            continue;
        fs::rename(file, target, ec);
        if (ec) {
            spdlog::error("LocalGameServices: the player profile '{}' is unreadable ({}) and "
                          "cannot be moved aside to '{}': {}. A new profile starts; fix the "
                          "folder's permissions or move the file away by hand.",
                          file.string(), reason, target.string(), ec.message());
            return;
        }
        spdlog::error("LocalGameServices: the player profile '{}' is unreadable ({}); it was "
                      "kept as '{}' and a new profile starts.",
                      file.string(), reason, target.string());
        return;
    }
    spdlog::error("LocalGameServices: the player profile '{}' is unreadable ({}) and every "
                  "'{}<n>' up to {} is taken. A new profile starts; remove old copies.",
                  file.string(), reason, withSuffix(file, kCorruptSuffix).string(),
                  kMaxCorruptCopies);
}

/// The profile in `j`; throws with the field at fault.
LocalProfile decode(const json& j) {
    if (!j.is_object())
        throw std::runtime_error("the file must hold one JSON object");
    if (j.value("version", 0) != LocalProfile::kVersion)
        throw std::runtime_error("\"version\" must be " + std::to_string(LocalProfile::kVersion));
    LocalProfile profile;
    if (j.contains("player"))
        profile.playerName = j.at("player").at("name").get<std::string>();
    if (j.contains("achievements")) {
        if (!j["achievements"].is_object())
            throw std::runtime_error("\"achievements\" must be an object of id: record");
        for (auto it = j["achievements"].begin(); it != j["achievements"].end(); ++it) {
            AchievementRecord r;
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
    json achievements = json::object();
    for (const auto& [id, r] : profile.achievements)
        achievements[id] = {
            {"percent", r.percent}, {"steps", r.steps}, {"unlockedAt", r.unlockedAt}};
    json boards = json::object();
    for (const auto& [id, best] : profile.bestScores)
        boards[id] = best;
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
    isNew = true;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec)))
        return LocalProfile{};
    std::string reason;
    try {
        if (!fs::is_regular_file(file))
            throw std::runtime_error("not a regular file");
        std::ifstream in(file, std::ios::binary);
        if (!in)
            throw std::runtime_error(std::string("cannot open for reading: ") +
                                     std::strerror(errno));
        LocalProfile profile = decode(json::parse(in));
        isNew = false;
        return profile;
    } catch (const std::exception& e) {
        reason = e.what();
    }
    setAside(file, reason);
    return LocalProfile{};
}

bool LocalProfile::save(const fs::path& dataFolder) const {
    const fs::path file = pathIn(dataFolder);
    const fs::path temp = withSuffix(file, kTempSuffix);
    auto fail = [&](const fs::path& where, const std::string& reason) {
        spdlog::error("LocalGameServices: cannot write the player profile '{}': {}: {}. The "
                      "previous profile is kept; check the data folder's space and permissions.",
                      file.string(), where.string(), reason);
        std::error_code ignored;
        fs::remove(temp, ignored);
        return false;
    };
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec)
        return fail(file.parent_path(), ec.message());
    std::string reason;
    if (!writeDurably(temp, encode(*this).dump(kJsonIndent) + "\n", reason))
        return fail(temp, reason);
    fs::rename(temp, file, ec);
    if (ec)
        return fail(file, ec.message());
    syncFolder(file.parent_path());
    return true;
}
