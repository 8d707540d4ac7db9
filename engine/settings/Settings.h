#pragma once
// Stored settings: the player's key -> value store (int, float or text), kept as one JSON
// file in the data folder. Values live in memory; flush() writes them to disk atomically
// (temporary file, fsync, rename) after keeping the previous file as "<file>.bak".
//
// A file that cannot be read or parsed is reported in the log with its path and reason,
// moved aside to "<file>.corrupt-<n>" (never deleted), the ".bak" copy is tried next, and
// the store goes on with whatever it could recover (possibly nothing).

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
    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::map<std::string, Value> values_;
};

} // namespace engine
