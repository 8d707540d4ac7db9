#pragma once
// Reading the game's JSON content in the content tests: a file, and a component of an object.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace contentjson {

/// The JSON file at `path`; throws naming the file when it cannot be opened or parsed.
inline nlohmann::json read(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error(path.string() + ": cannot be opened");
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(path.string() + ": " + e.what());
    }
}

/// The component of type `type` on an object of a scene or template, or null.
inline const nlohmann::json* component(const nlohmann::json& object, const std::string& type) {
    const auto list = object.find("components");
    if (list == object.end() || !list->is_array())
        return nullptr;
    for (const nlohmann::json& c : *list)
        if (c.value("type", "") == type)
            return &c;
    return nullptr;
}

} // namespace contentjson
