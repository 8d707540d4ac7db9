#pragma once
// Reading helpers shared by the save-record types. A field that is missing keeps its
// default (a record written by an older build may lack a field); a field of the wrong kind
// is an error. Errors are std::invalid_argument whose text is the path of the bad value
// from the record's root and the reason, e.g.
//   "GameWorlds/ListWorlds/0/ListLevels/3/Locked: expected true or false".

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace record_json {

using Json = nlohmann::ordered_json;

[[noreturn]] void fail(const std::string& path, const std::string& reason);
/// Fails unless `j` is a JSON object; `what` names the record for the message.
void requireObject(const Json& j, const char* what);

void readField(const Json& j, const char* name, int& dst);
void readField(const Json& j, const char* name, float& dst);
void readField(const Json& j, const char* name, double& dst);
void readField(const Json& j, const char* name, bool& dst);
/// A null string reads as the empty text.
void readField(const Json& j, const char* name, std::string& dst);
void readField(const Json& j, const char* name, std::vector<int>& dst);
void readField(const Json& j, const char* name, std::vector<std::string>& dst);

/// A nested record read with its own from_json; errors are prefixed with `name`.
template <class T> void readRecord(const Json& j, const char* name, T& dst) {
    auto it = j.find(name);
    if (it == j.end())
        return;
    try {
        from_json(*it, dst);
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument(std::string(name) + "/" + e.what());
    }
}

/// A list of nested records; errors are prefixed with `name` and the position.
template <class T> void readRecordList(const Json& j, const char* name, std::vector<T>& dst) {
    auto it = j.find(name);
    if (it == j.end())
        return;
    if (!it->is_array())
        fail(name, "expected a list");
    dst.clear();
    dst.resize(it->size());
    for (std::size_t i = 0; i < it->size(); ++i) {
        try {
            from_json((*it)[i], dst[i]);
        } catch (const std::invalid_argument& e) {
            throw std::invalid_argument(std::string(name) + "/" + std::to_string(i) + "/" +
                                        e.what());
        }
    }
}

} // namespace record_json
