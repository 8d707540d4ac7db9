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
// range, a number beyond a double, nesting deeper than engine::JsonLimits allows, ...)
// counts as unreadable and takes the recovery path above. A file the store could read but
// whose content its user cannot (a damaged save record) is handed back with
// setAsideLoaded(), which takes the same path: the file is set aside whole, the backup is
// tried, and a backup is never replaced by data that failed to load.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine {

class Settings {
public:
    using Value = std::variant<int, float, std::string>;
    using Values = std::map<std::string, Value>;

    /// Where the values in memory were read from when the store was opened.
    enum class Source {
        None,   ///< nothing could be read: the store started empty
        File,   ///< "settings.json"
        Backup, ///< "settings.json.bak", because the file was missing or unreadable
    };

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

    /// Where the values in memory came from (see Source).
    Source source() const { return source_; }
    /// Called when the caller cannot use what was read from source() (`reason`, logged with
    /// the file's path). That file is set aside whole as "<file>.corrupt-<n>" (never
    /// overwritten); when it was "settings.json", the backup copy is loaded in its place and
    /// true is returned. Otherwise the store is left empty (Source::None) and false returned.
    bool setAsideLoaded(const std::string& reason);

    /// Every value in memory, and their replacement (no check: they come from a store).
    const Values& values() const { return values_; }
    void setValues(Values values) { values_ = std::move(values); }

    const std::filesystem::path& file() const { return file_; }
    const std::filesystem::path& folder() const { return folder_; }

private:
    /// Fills values_ from the file, falling back to the ".bak" copy (constructor only).
    void load();

    std::filesystem::path folder_;
    std::filesystem::path file_;
    Values values_;
    Source source_ = Source::None;
    /// True while an unreadable "settings.json" could not be moved aside; flush() retries
    /// the move first and refuses to write over the file while it fails.
    bool mustSetAsideFile_ = false;
    /// The same for an unusable "settings.json.bak": flush() does not write over it.
    bool mustSetAsideBackup_ = false;
};

} // namespace engine
