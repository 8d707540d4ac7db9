/*
 * Looks up screen texts by key, from a replaceable source when one is set and otherwise from the
 * English file. The file is parsed into a table on first need and again when the content root
 * changes. Format builds on Get, so placeholders are filled the same way for both origins.
 */
#include "services/ServiceTexts.h"

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"

#include <spdlog/spdlog.h>

#include <filesystem>
#include <map>
#include <sstream>

namespace {

constexpr const char* kFallbackFile = "I18n/en.txt";

ServiceTexts::Source& source() {
    // A static inside a function is built on first use, so a source can be set even while other
    // static objects are still being initialised.
    static ServiceTexts::Source s;
    return s;
}

/// The "key=value" lines of the English file ("#" comments, "\n" escapes), read once per
/// content folder.
const std::map<std::string, std::string>& english() {
    static std::filesystem::path loadedFrom;
    static std::map<std::string, std::string> table;
    if (!engine::Engine::exists())
        return table;
    const engine::Resources& resources = engine::Engine::current().resources();
    if (loadedFrom == resources.root())
        return table;
    // Recorded before reading, so a file that cannot be read is reported once and not retried on
    // each lookup.
    loadedFrom = resources.root();
    table.clear();
    try {
        std::istringstream in(resources.loadText(kFallbackFile));
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // Only the first equals sign splits the line: "a=b=c" gives key "a" and value "b=c".
            // Spaces around it are kept as part of key and value.
            const auto eq = line.find('=');
            if (line.empty() || line[0] == '#' || eq == std::string::npos)
                continue;
            std::string value = line.substr(eq + 1);
            for (std::size_t at = value.find("\\n"); at != std::string::npos;
                 at = value.find("\\n", at + 1))
                value.replace(at, 2, "\n");
            // emplace does not overwrite, so the first of two lines with the same key wins.
            table.emplace(line.substr(0, eq), std::move(value));
        }
    } catch (const std::exception& e) {
        spdlog::error("ServiceTexts: cannot read '{}' under '{}': {}. The screens show their keys.",
                      kFallbackFile, resources.root().string(), e.what());
    }
    return table;
}

} // namespace

std::string ServiceTexts::Get(const std::string& key) {
    // The source decides alone: its answer is returned as it is, without trying the English table
    // for a key it does not know.
    if (source())
        return source()(key);
    const auto& table = english();
    auto it = table.find(key);
    return it != table.end() ? it->second : key;
}

std::string ServiceTexts::Format(const std::string& key, const std::string& name,
                                 const std::string& value) {
    std::string text = Get(key);
    const std::string mark = "{" + name + "}";
    // Only the first mark is replaced: "{n} of {n}" with n as 3 becomes "3 of {n}". A text without
    // the mark comes back unchanged.
    if (auto at = text.find(mark); at != std::string::npos)
        text.replace(at, mark.size(), value);
    return text;
}

void ServiceTexts::SetSource(Source s) {
    source() = std::move(s);
}
