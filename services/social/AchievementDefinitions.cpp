/*
 * Turns the achievements content file into a list in file order, pairing each entry's texts with
 * the id that ServiceAccounts gives for its name. Loading is all or nothing: the first bad field
 * throws, and the single catch in Load logs it and returns an empty list.
 */
#include "services/social/AchievementDefinitions.h"

#include "services/ServiceAccounts.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace {

// An entry that is not an object fails here too, since contains() is then false. The index is
// 0-based: a missing title in the second entry reads "/achievements/1/title must be text".
std::string text(const nlohmann::json& entry, std::size_t index, const char* field) {
    if (!entry.contains(field) || !entry[field].is_string())
        throw engine::ContentError("/achievements/" + std::to_string(index) + "/" + field +
                                   " must be text");
    return entry[field].get<std::string>();
}

} // namespace

AchievementDefinitions AchievementDefinitions::Load(const engine::Resources& resources) {
    AchievementDefinitions defs;
    try {
        const nlohmann::json j = nlohmann::json::parse(resources.loadText(kFile));
        if (!j.is_object() || !j.contains("achievements") || !j["achievements"].is_array())
            throw engine::ContentError("the file must hold {\"achievements\": [ ... ]}");
        const nlohmann::json& list = j["achievements"];
        for (std::size_t i = 0; i < list.size(); ++i) {
            AchievementDefinition d;
            d.name = text(list[i], i, "name");
            d.title = text(list[i], i, "title");
            d.description = text(list[i], i, "description");
            d.icon = text(list[i], i, "icon");
            d.lockedIcon = text(list[i], i, "lockedIcon");
            d.id = ServiceAccounts::Current().achievement(d.name);
            defs.list.push_back(std::move(d));
        }
    } catch (const std::exception& e) {
        spdlog::error("AchievementDefinitions: cannot read '{}' under '{}': {}. The achievements "
                      "screen shows none; fix the file.",
                      kFile, resources.root().string(), e.what());
        // Not defs, which may already hold the entries read before the failing one.
        return AchievementDefinitions{};
    }
    return defs;
}
