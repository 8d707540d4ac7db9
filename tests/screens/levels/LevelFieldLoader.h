#pragma once
// Loads a level template into a headless scene for the level tests. The level files carry
// the colliders and waypoint markers of the physics and actor code; while one of those
// component types is not registered in this build, loadLenient() leaves those components
// out (and lists them), so the layout, the art and the road structure can still be checked.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/resources/Resources.h"

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace levels_test {

/// Number of level templates and the resource path of each.
constexpr int kLevelCount = 15;
inline std::string levelPath(int level) {
    const std::string n = (level < 10 ? "0" : "") + std::to_string(level);
    return "templates/levels/level_" + n;
}
inline std::string levelRootName(int level) {
    return "World0Level" + std::to_string(level);
}

/// A component of the file that this build could not create.
struct SkippedComponent {
    std::string objectName;
    std::string type;
};

/// Removes components whose type is not registered, recording them.
inline void stripUnknown(nlohmann::json& o, std::vector<SkippedComponent>& skipped) {
    if (o.contains("components")) {
        nlohmann::json kept = nlohmann::json::array();
        for (auto& c : o["components"]) {
            const std::string type = c.value("type", "");
            if (engine::TypeRegistry::instance().find(type))
                kept.push_back(c);
            else
                skipped.push_back({o.value("name", ""), type});
        }
        o["components"] = kept;
    }
    if (o.contains("children"))
        for (auto& ch : o["children"])
            stripUnknown(ch, skipped);
}

/// The level's JSON as stored.
inline nlohmann::json readLevelJson(engine::Engine& e, int level) {
    return e.templates().readJson(engine::withJsonExtension(levelPath(level)));
}

/// Builds the level into the scene (inactive, as stored), leaving out unknown components.
inline engine::GameObject* loadLenient(engine::Engine& e, int level,
                                       std::vector<SkippedComponent>* skipped = nullptr) {
    nlohmann::json j = readLevelJson(e, level);
    std::vector<SkippedComponent> local;
    stripUnknown(j, skipped ? *skipped : local);
    auto roots = e.templates().build(nlohmann::json::array({j}), levelPath(level) + ".json", "");
    return e.scene().adopt(std::move(roots.front()));
}

/// The types a level file uses that this build has not registered yet.
inline std::set<std::string> missingTypes(engine::Engine& e) {
    std::set<std::string> out;
    for (int l = 0; l < kLevelCount; ++l) {
        std::vector<SkippedComponent> skipped;
        nlohmann::json j = readLevelJson(e, l);
        stripUnknown(j, skipped);
        for (const auto& s : skipped)
            out.insert(s.type);
    }
    return out;
}

} // namespace levels_test
