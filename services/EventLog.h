#pragma once
// A local event file in the data folder (the folder of the stored settings): every event is
// appended as one JSON line
//
//   {"name":"IsolateOpenLevel3","parameters":{},"time":"2026-12-23T03:55:01.123Z"}
//
// The analytics backends, the advertisement stand-in and the game-services stand-in each
// keep one such file; nothing leaves the device. A line is written and the file closed at
// once, so a crash loses at most the event being written.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

/// An event file that could not be written; the message names the file and the reason.
class EventLogError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EventLog {
public:
    /// `fileName` is a plain file name inside the data folder ("analytics-engine.jsonl");
    /// `owner` names the service in messages ("engine analytics").
    EventLog(std::string owner, std::string fileName);

    const std::string& owner() const { return owner_; }
    const std::string& fileName() const { return fileName_; }
    /// The file in the data folder of the running engine. Throws EventLogError when no
    /// engine runs.
    std::filesystem::path path() const;

    /// Appends one event. `parameters` must be a JSON object (empty for none). Throws
    /// EventLogError naming the file and the reason when the line cannot be written.
    void Write(const std::string& name,
               const nlohmann::json& parameters = nlohmann::json::object()) const;

    /// Every event of a file, in order (for tools and tests). A missing file has none; a
    /// line that is not JSON throws EventLogError naming the file and the line number.
    static std::vector<nlohmann::json> ReadAll(const std::filesystem::path& file);

    /// The current UTC time as "YYYY-MM-DDTHH:MM:SS.mmmZ".
    static std::string Now();

private:
    std::string owner_;
    std::string fileName_;
};
