#include "engine/settings/Settings.h"

#include "engine/core/JsonCursor.h"
#include "engine/core/JsonLimits.h"
#include "engine/core/JsonText.h"
#include "engine/settings/AtomicFile.h"
#include "engine/settings/StorageSync.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kFileName = "settings.json";
constexpr const char* kBackupSuffix = ".bak";
constexpr const char* kTempSuffix = ".tmp";
constexpr const char* kCorruptSuffix = ".corrupt-";
constexpr int kFormatVersion = 1;
constexpr int kJsonIndent = 2;
/// Mode of files the store creates: the player's own data, private to the user.
constexpr mode_t kFileMode = 0600;
/// Highest n tried for "<file>.corrupt-<n>" before giving up on setting a file aside.
constexpr int kMaxCorruptCopies = 10000;

constexpr const char* kKindInt = "int";
constexpr const char* kKindFloat = "float";
constexpr const char* kKindText = "text";

fs::path withSuffix(const fs::path& p, const std::string& suffix) {
    return fs::path(p.native() + suffix);
}

std::string errnoText(int err) {
    return std::strerror(err);
}

/// Outcome of reading one candidate file.
enum class LoadOutcome { Missing, Loaded, Bad };

/// Writes `text` to `path` (created or truncated) and forces it to the storage device.
bool writeFileDurably(const fs::path& path, const std::string& text, std::string& reason) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, kFileMode);
    if (fd < 0) {
        reason = "cannot create: " + errnoText(errno);
        return false;
    }
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            reason = "write failed: " + errnoText(errno);
            ::close(fd);
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        reason = "fsync failed: " + errnoText(errno);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        reason = "close failed: " + errnoText(errno);
        return false;
    }
    return true;
}

/// Makes the renames inside `folder` durable. Some file systems refuse fsync on a folder
/// (EINVAL); the data itself is already on disk then, so that is only worth a warning.
void syncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        spdlog::warn("Settings: cannot open the data folder '{}' to sync it: {}", folder.string(),
                     errnoText(errno));
        return;
    }
    if (::fsync(fd) != 0 && errno != EINVAL)
        spdlog::warn("Settings: syncing the data folder '{}' failed: {}", folder.string(),
                     errnoText(errno));
    ::close(fd);
}

void removeQuietly(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);
}

/// True when `s` can be written as JSON text (valid UTF-8).
bool isStorableText(const std::string& s) {
    if (JsonText::isAscii(s))
        return true;
    try {
        (void)json(s).dump();
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

/// Decodes one stored entry {"<kind>": value}; on failure sets `reason`.
bool decodeValue(const json& entry, Settings::Value& out, std::string& reason) {
    if (!entry.is_object() || entry.size() != 1) {
        reason = "expected an object with one member \"int\", \"float\" or \"text\"";
        return false;
    }
    const auto member = entry.begin();
    const std::string& kind = member.key();
    const json& v = member.value();
    if (kind == kKindInt) {
        bool fits = false;
        if (v.is_number_unsigned())
            fits = v.get<json::number_unsigned_t>() <=
                   static_cast<json::number_unsigned_t>(std::numeric_limits<int>::max());
        else if (v.is_number_integer())
            fits = v.get<json::number_integer_t>() >= std::numeric_limits<int>::min() &&
                   v.get<json::number_integer_t>() <= std::numeric_limits<int>::max();
        if (!fits) {
            reason = "\"int\" must be a whole number within the range of a 32-bit int";
            return false;
        }
        out = static_cast<int>(v.get<json::number_integer_t>());
        return true;
    }
    if (kind == kKindFloat) {
        if (!v.is_number()) {
            reason = "\"float\" must be a number";
            return false;
        }
        double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
            reason = "\"float\" is outside the range of a float";
            return false;
        }
        out = static_cast<float>(d);
        return true;
    }
    if (kind == kKindText) {
        if (!v.is_string()) {
            reason = "\"text\" must be a string";
            return false;
        }
        out = v.get<std::string>();
        return true;
    }
    reason = "unknown kind \"" + kind + "\" (expected \"int\", \"float\" or \"text\")";
    return false;
}

/// Reads one stored entry {"<kind>": value} of a file as the store writes it.
bool readEntryDirectly(JsonCursor& in, Settings::Value& out) {
    int members = 0;
    return in.anyObject([&](std::string_view kind) {
        if (++members > 1)
            return false;
        if (kind == kKindInt) {
            int i = 0;
            if (!in.integer(i))
                return false;
            out = i;
        } else if (kind == kKindFloat) {
            float f = 0;
            if (!in.number(f))
                return false;
            out = f;
        } else if (kind == kKindText) {
            std::string t;
            if (!in.escapedText(t))
                return false;
            out = std::move(t);
        } else {
            return false;
        }
        return true;
    }) && members == 1;
}

/// The file as the store writes it, read without a tree (the save record it carries is
/// large). False when the text is anything else, for parseStore's careful reading; what it
/// takes, it reads exactly as that reading does.
bool readStoreDirectly(const std::string& text, std::map<std::string, Settings::Value>& out) {
    JsonCursor in(text);
    std::map<std::string, Settings::Value> result;
    static constexpr std::string_view keys[] = {"values", "version"};
    const bool read = in.object(keys, [&](std::size_t k) {
        if (k == 1) {
            int version = 0;
            return in.integer(version) && version == kFormatVersion;
        }
        return in.anyObject([&](std::string_view key) {
            Settings::Value v;
            return readEntryDirectly(in, v) && result.emplace(key, std::move(v)).second;
        });
    });
    if (!read || !in.atEnd())
        return false;
    out = std::move(result);
    return true;
}

/// Parses the whole file text; on failure sets `reason` (with the JSON pointer when the
/// fault is inside one value).
bool parseStore(const std::string& text, std::map<std::string, Settings::Value>& out,
                std::string& reason) {
    if (readStoreDirectly(text, out))
        return true;
    json doc;
    // Any fault of the text (bad syntax, a number beyond a double such as 1e400, nesting
    // deeper than JsonLimits allows) is a reason, never an exception out of the store.
    if (!JsonLimits::parse(text, doc, reason))
        return false;
    if (!doc.is_object()) {
        reason = "the top level is not a JSON object";
        return false;
    }
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() ||
        version->get<json::number_integer_t>() != kFormatVersion) {
        reason = "/version: expected " + std::to_string(kFormatVersion);
        return false;
    }
    auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) {
        reason = "/values: expected an object of stored values";
        return false;
    }
    std::map<std::string, Settings::Value> result;
    for (const auto& [key, entry] : values->items()) {
        Settings::Value v;
        std::string why;
        if (!decodeValue(entry, v, why)) {
            reason = (json::json_pointer("/values") / key).to_string() + ": " + why;
            return false;
        }
        result.emplace(key, std::move(v));
    }
    out = std::move(result);
    return true;
}

/// The file's text, byte for byte as nlohmann::json's dump(kJsonIndent) prints the layout
/// of the file comment (keys in sorted order, as both maps keep them), written directly:
/// the save record it carries is large and saved often.
std::string encodeStore(const std::map<std::string, Settings::Value>& values) {
    const std::string indent1(kJsonIndent, ' ');
    const std::string indent2(2 * kJsonIndent, ' ');
    const std::string indent3(3 * kJsonIndent, ' ');
    std::size_t textBytes = 0;
    for (const auto& [key, value] : values)
        if (const std::string* t = std::get_if<std::string>(&value))
            textBytes += t->size() + t->size() / 8;
    std::string out;
    out.reserve(textBytes + values.size() * 64 + 64);
    out += "{\n";
    out += indent1;
    out += "\"values\": ";
    if (values.empty()) {
        out += "{}";
    } else {
        out += "{\n";
        bool first = true;
        for (const auto& [key, value] : values) {
            if (!first)
                out += ",\n";
            first = false;
            out += indent2;
            JsonText::appendString(out, key);
            out += ": {\n";
            out += indent3;
            if (const int* i = std::get_if<int>(&value)) {
                out += '"';
                out += kKindInt;
                out += "\": ";
                JsonText::appendInt(out, *i);
            } else if (const float* f = std::get_if<float>(&value)) {
                out += '"';
                out += kKindFloat;
                out += "\": ";
                JsonText::appendNumber(out, *f);
            } else {
                out += '"';
                out += kKindText;
                out += "\": ";
                JsonText::appendString(out, std::get<std::string>(value));
            }
            out += '\n';
            out += indent2;
            out += '}';
        }
        out += '\n';
        out += indent1;
        out += '}';
    }
    out += ",\n";
    out += indent1;
    out += "\"version\": ";
    JsonText::appendInt(out, kFormatVersion);
    out += "\n}\n";
    return out;
}

/// Tries one candidate file; a Bad outcome has a `reason`.
LoadOutcome tryLoad(const fs::path& path, std::map<std::string, Settings::Value>& out,
                    std::string& reason) {
    std::string text;
    switch (AtomicFile::read(path, text, reason)) {
    case AtomicFile::ReadOutcome::Missing:
        return LoadOutcome::Missing;
    case AtomicFile::ReadOutcome::Bad:
        return LoadOutcome::Bad;
    case AtomicFile::ReadOutcome::Loaded:
        break;
    }
    if (!parseStore(text, out, reason))
        return LoadOutcome::Bad;
    return LoadOutcome::Loaded;
}

/// Moves an unreadable file to the first free "<file>.corrupt-<n>". Returns the new path,
/// or an empty path (and logs why) when it could not be moved.
fs::path setAside(const fs::path& path) {
    std::error_code ec;
    for (int n = 1; n <= kMaxCorruptCopies; ++n) {
        fs::path target = withSuffix(path, kCorruptSuffix + std::to_string(n));
        if (fs::exists(fs::symlink_status(target, ec)))
            continue;
        fs::rename(path, target, ec);
        if (ec) {
            spdlog::error("Settings: cannot move the unreadable file '{}' aside to '{}': {}. "
                          "It is kept in place and will not be overwritten; fix the folder's "
                          "permissions or move the file away by hand.",
                          path.string(), target.string(), ec.message());
            return {};
        }
        spdlog::error("Settings: the unreadable file '{}' was kept as '{}'.", path.string(),
                      target.string());
        return target;
    }
    spdlog::error("Settings: cannot move the unreadable file '{}' aside: '{}1' to '{}{}' "
                  "are all taken. Remove old copies from the data folder.",
                  path.string(), withSuffix(path, kCorruptSuffix).string(),
                  withSuffix(path, kCorruptSuffix).string(), kMaxCorruptCopies);
    return {};
}

} // namespace

Settings::Settings(std::filesystem::path folder)
    : folder_(std::move(folder)), file_(folder_ / kFileName) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec)
        spdlog::error("Settings: cannot create the data folder '{}': {}. The settings start "
                      "empty and cannot be saved; pass a writable folder with --data-dir.",
                      folder_.string(), ec.message());
    load();
}

void Settings::load() {
    const fs::path backup = withSuffix(file_, kBackupSuffix);
    std::string reason;
    LoadOutcome main = tryLoad(file_, values_, reason);
    if (main == LoadOutcome::Loaded) {
        source_ = Source::File;
        return;
    }
    if (main == LoadOutcome::Bad) {
        spdlog::error("Settings: cannot read the settings file '{}': {}. Trying the backup "
                      "copy '{}'.",
                      file_.string(), reason, backup.string());
        mustSetAsideFile_ = setAside(file_).empty();
    }

    std::string backupReason;
    LoadOutcome bak = tryLoad(backup, values_, backupReason);
    if (bak == LoadOutcome::Loaded) {
        spdlog::warn("Settings: loaded {} value(s) from the backup copy '{}'.", values_.size(),
                     backup.string());
        source_ = Source::Backup;
        return;
    }
    if (bak == LoadOutcome::Bad) {
        spdlog::error("Settings: cannot read the backup copy '{}' either: {}. The settings "
                      "start empty.",
                      backup.string(), backupReason);
        mustSetAsideBackup_ = setAside(backup).empty();
    } else if (main == LoadOutcome::Bad) {
        spdlog::error("Settings: there is no backup copy '{}'. The settings start empty.",
                      backup.string());
    }
    values_.clear();
    source_ = Source::None;
}

bool Settings::setAsideLoaded(const std::string& reason) {
    const fs::path backup = withSuffix(file_, kBackupSuffix);
    if (source_ == Source::File) {
        spdlog::error("Settings: the settings file '{}' cannot be used: {}. It is set aside "
                      "whole and the backup copy '{}' is tried.",
                      file_.string(), reason, backup.string());
        mustSetAsideFile_ = setAside(file_).empty();
        std::string backupReason;
        values_.clear();
        switch (tryLoad(backup, values_, backupReason)) {
        case LoadOutcome::Loaded:
            spdlog::warn("Settings: loaded {} value(s) from the backup copy '{}'.", values_.size(),
                         backup.string());
            source_ = Source::Backup;
            return true;
        case LoadOutcome::Bad:
            spdlog::error("Settings: cannot read the backup copy '{}' either: {}.", backup.string(),
                          backupReason);
            mustSetAsideBackup_ = setAside(backup).empty();
            break;
        case LoadOutcome::Missing:
            spdlog::error("Settings: there is no backup copy '{}'.", backup.string());
            break;
        }
    } else if (source_ == Source::Backup) {
        spdlog::error("Settings: the backup copy '{}' cannot be used either: {}. It is set "
                      "aside whole.",
                      backup.string(), reason);
        mustSetAsideBackup_ = setAside(backup).empty();
    }
    values_.clear();
    source_ = Source::None;
    return false;
}

bool Settings::has(const std::string& key) const {
    return values_.count(key) != 0;
}

int Settings::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : fallback;
}

float Settings::getFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string Settings::getString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : fallback;
}

namespace {
bool acceptKey(const std::string& key) {
    if (isStorableText(key))
        return true;
    spdlog::error("Settings: refused a key that is not valid UTF-8; the value was not stored. "
                  "Use a UTF-8 key.");
    return false;
}
} // namespace

void Settings::setInt(const std::string& key, int value) {
    if (acceptKey(key))
        values_[key] = value;
}

void Settings::setFloat(const std::string& key, float value) {
    if (!acceptKey(key))
        return;
    if (!std::isfinite(value)) {
        spdlog::error("Settings: refused a float value that is not finite for key '{}'; the "
                      "key keeps its previous value. Store a finite number.",
                      key);
        return;
    }
    values_[key] = value;
}

void Settings::setString(const std::string& key, std::string value) {
    if (!acceptKey(key))
        return;
    if (!isStorableText(value)) {
        spdlog::error("Settings: refused a text that is not valid UTF-8 for key '{}'; the key "
                      "keeps its previous value. Store UTF-8 text.",
                      key);
        return;
    }
    values_[key] = std::move(value);
}

void Settings::remove(const std::string& key) {
    values_.erase(key);
}

void Settings::removeAll() {
    values_.clear();
}

bool Settings::flush() {
    const fs::path temp = withSuffix(file_, kTempSuffix);
    const fs::path backup = withSuffix(file_, kBackupSuffix);
    const fs::path backupTemp = withSuffix(backup, kTempSuffix);
    auto fail = [&](const fs::path& where, const std::string& reason) {
        spdlog::error("Settings: cannot save the settings to '{}' ({}: {}). The previous file "
                      "is left untouched; make the data folder '{}' writable or pass another "
                      "one with --data-dir.",
                      file_.string(), where.string(), reason, folder_.string());
        removeQuietly(temp);
        removeQuietly(backupTemp);
        return false;
    };

    if (mustSetAsideFile_) {
        if (!setAside(file_).empty())
            mustSetAsideFile_ = false;
        else
            return fail(file_, "the unreadable file could not be moved aside");
    }
    if (mustSetAsideBackup_) {
        if (!setAside(backup).empty())
            mustSetAsideBackup_ = false;
        else
            return fail(backup, "the unreadable backup copy could not be moved aside");
    }

    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec)
        return fail(folder_, ec.message());

    std::string reason;
    if (!writeFileDurably(temp, encodeStore(values_), reason))
        return fail(temp, reason);

    // Keep the file being replaced as the backup copy. The backup is itself replaced by
    // a rename, so at every moment both names hold a complete file.
    if (fs::exists(fs::symlink_status(file_, ec))) {
        // A leftover of an interrupted save may be a second name of the file itself: it
        // goes before anything is made under its name, never written through.
        if (::unlink(backupTemp.c_str()) != 0 && errno != ENOENT)
            return fail(backupTemp, "cannot remove it: " + errnoText(errno));
        // The file was forced to the device when it was saved, so a second name for it is
        // a complete backup without copying or syncing its bytes. Where the folder has no
        // hard links (FAT, some network folders, the browser's storage) it is copied.
        if (::linkat(AT_FDCWD, file_.c_str(), AT_FDCWD, backupTemp.c_str(), AT_SYMLINK_FOLLOW) !=
            0) {
            std::string previous;
            if (AtomicFile::read(file_, previous, reason) != AtomicFile::ReadOutcome::Loaded)
                return fail(file_, reason);
            if (!writeFileDurably(backupTemp, previous, reason))
                return fail(backupTemp, reason);
        }
        fs::rename(backupTemp, backup, ec);
        if (ec)
            return fail(backup, ec.message());
        // A rename between two names of one file changes nothing: after a save stopped
        // between its two renames the backup is the file itself, and the temporary name
        // stays. The backup holds that file, so the temporary name can go.
        (void)::unlink(backupTemp.c_str());
    }

    fs::rename(temp, file_, ec);
    if (ec)
        return fail(file_, ec.message());
    syncFolder(folder_);
    StorageSync::written();
    return true;
}

} // namespace engine
