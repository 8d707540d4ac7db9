#pragma once
// Stored settings: the player's key -> value store (int, float or text), kept as one JSON
// file in the data folder. Values live in memory; flush() writes them to disk atomically
// (temporary file, fsync, rename) after keeping the previous file as "<file>.bak".
//
// A file that cannot be read or parsed is reported in the log with its path and reason,
// moved aside to "<file>.corrupt-<n>" (never deleted), the ".bak" copy is tried next, and
// the store goes on with whatever it could recover (possibly nothing).
//
// File layout (UTF-8 JSON). Each value carries its kind so that an int stays an int and a
// float stays a float across a round trip:
//
//   {
//     "version": 1,
//     "values": {
//       "skipTutorial":   {"int": 1},
//       "musicVolumeBgm": {"float": 0.5},
//       "playerData":     {"text": "{...}"}
//     }
//   }
//
// A file whose layout differs (another version, a value of an unknown kind, an int out of
// range, ...) counts as unreadable and takes the recovery path above.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine {

class Settings {
public:
    using Value = std::variant<int, float, std::string>;

    /// Opens the store kept in `folder` (created when missing) under the file name
    /// "settings.json". Nothing is written until flush().
    explicit Settings(std::filesystem::path folder);

    bool has(const std::string& key) const;
    /// Each getter returns `fallback` when the key is missing or holds another kind.
    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    std::string getString(const std::string& key, const std::string& fallback = {}) const;

    /// Setters replace the value and its kind. A key or text that is not valid UTF-8, or a
    /// float that is not finite, cannot be stored in the file: it is refused with an error
    /// in the log and the store keeps what it held before.
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, std::string value);
    void remove(const std::string& key);
    void removeAll();

    /// Writes the store to disk. Returns false (and logs the path and reason) when the
    /// file could not be written; the previous file is then left untouched.
    bool flush();

    const std::filesystem::path& file() const { return file_; }
    const std::filesystem::path& folder() const { return folder_; }

private:
    /// Fills values_ from the file, falling back to the ".bak" copy (constructor only).
    void load();

    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    /// True while an unreadable "settings.json" could not be moved aside; flush() retries
    /// the move first and refuses to write over the file while it fails.
    bool mustSetAsideFile_ = false;
};

} // namespace engine
