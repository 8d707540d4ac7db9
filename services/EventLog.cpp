/*
 * Appends events to a file as single JSON lines and reads such files back. Write finds the path,
 * builds the whole line in memory, then opens, writes and closes the file within one call, so no
 * handle is held between events. Failures surface as EventLogError, and callers decide whether
 * they matter.
 */
#include "services/EventLog.h"

#include "engine/core/Engine.h"
#include "engine/settings/Settings.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>

EventLog::EventLog(std::string owner, std::string fileName)
    : owner_(std::move(owner)), fileName_(std::move(fileName)) {}

std::filesystem::path EventLog::path() const {
    // Write comes through here first, so without an engine it throws before any file is touched.
    if (!engine::Engine::exists())
        throw EventLogError(owner_ + ": no engine is running, so there is no data folder for '" +
                            fileName_ + "'");
    return engine::Engine::current().settings().folder() / fileName_;
}

void EventLog::Write(const std::string& name, const nlohmann::json& parameters) const {
    const std::filesystem::path file = path();
    // Parameters that are not an object are replaced by an empty one, so readers find an object
    // there in every line. The dump below uses no indentation and escapes line breaks inside
    // strings, which keeps one event on one line.
    nlohmann::json line = {
        {"name", name},
        {"parameters", parameters.is_object() ? parameters : nlohmann::json::object()},
        {"time", Now()}};
    // Invalid UTF-8 in a name or parameter is replaced rather than making the line unwritable.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    // A C stream, so that the reason of a failure (errno) can be reported.
    errno = 0;
    std::FILE* out = std::fopen(file.c_str(), "ab");
    if (!out)
        throw EventLogError(owner_ + ": cannot open '" + file.string() + "' to add the event '" +
                            name + "': " + std::strerror(errno));
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // Saved before fclose, which may change errno. The message uses this value when the write
    // failed, and the newer errno when only the close failed.
    const int writeErrno = errno;
    // The close is checked too, because buffered bytes may reach the disk only now and a full disk
    // can show up here.
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed)
        throw EventLogError(owner_ + ": cannot write the event '" + name + "' to '" +
                            file.string() + "': " + std::strerror(written ? errno : writeErrno));
}

std::vector<nlohmann::json> EventLog::ReadAll(const std::filesystem::path& file) {
    std::vector<nlohmann::json> events;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return events;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Empty lines are counted as well, so the number in an error matches the position in the
        // file.
        ++number;
        if (line.empty())
            continue;
        try {
            events.push_back(nlohmann::json::parse(line));
        } catch (const nlohmann::json::parse_error& e) {
            throw EventLogError("'" + file.string() + "' line " + std::to_string(number) +
                                " is not JSON: " + e.what());
        }
    }
    return events;
}

std::string EventLog::Now() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The remainder keeps only the part below one second: 1500123 ms since the epoch gives 123.
    // Smaller values are padded when printed, so 7 becomes "007".
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, int(millis));
    return text;
}
