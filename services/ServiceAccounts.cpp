/*
 * Loads the service ids from a JSON content file and keeps one copy in memory for the current
 * content folder. Load checks the shape of the file and falls back to the defaults as a whole when
 * anything is wrong. Lookups by achievement name then work on that copy and fall back to the name
 * itself.
 */
#include "services/ServiceAccounts.h"

#include "engine/core/Engine.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <memory>

namespace {

void readText(const nlohmann::json& j, const char* field, std::string& out) {
    // A missing field is no error: out keeps the default it already holds, which is the field's
    // own name.
    if (!j.contains(field))
        return;
    if (!j[field].is_string())
        throw engine::ContentError(std::string("the field \"") + field + "\" must be text");
    out = j[field].get<std::string>();
}

} // namespace

std::string ServiceAccounts::achievement(const std::string& name) const {
    auto it = achievements.find(name);
    if (it != achievements.end())
        return it->second;
    spdlog::error("ServiceAccounts: '{}' has no id for the achievement '{}'; the name is used as "
                  "its id. Add \"{}\" under \"achievements\".",
                  kFile, name, name);
    // Returning the name keeps callers working with a non-empty id for a non-empty name, but the
    // error is logged again on each such lookup.
    return name;
}

ServiceAccounts ServiceAccounts::Load(const engine::Resources& resources) {
    ServiceAccounts accounts;
    try {
        const nlohmann::json j = nlohmann::json::parse(resources.loadText(kFile));
        if (!j.is_object())
            throw engine::ContentError("the file must hold one JSON object");
        if (j.contains("achievements")) {
            if (!j["achievements"].is_object())
                throw engine::ContentError("\"achievements\" must be an object of name: id");
            for (auto it = j["achievements"].begin(); it != j["achievements"].end(); ++it) {
                if (!it->is_string())
                    throw engine::ContentError("the id of the achievement \"" + it.key() +
                                               "\" must be text");
                accounts.achievements[it.key()] = it->get<std::string>();
            }
        }
        readText(j, "storeApplicationId", accounts.storeApplicationId);
        readText(j, "interstitialAdUnitId", accounts.interstitialAdUnitId);
        readText(j, "rewardedVideoAdUnitId", accounts.rewardedVideoAdUnitId);
    } catch (const std::exception& e) {
        spdlog::error("ServiceAccounts: cannot read '{}' under '{}': {}. The service names stand "
                      "in for their ids; fix the file.",
                      kFile, resources.root().string(), e.what());
        // A fresh object is returned so that values read before the failure are dropped. If all
        // achievements were read but "storeApplicationId" is a number, the achievements are lost
        // too and every id falls back.
        return ServiceAccounts{};
    }
    return accounts;
}

const ServiceAccounts& ServiceAccounts::Current() {
    static std::filesystem::path loadedFrom;
    static std::unique_ptr<ServiceAccounts> current;
    const engine::Resources& resources = engine::Engine::current().resources();
    // A failed load is cached like a good one, so a broken file is read and reported once until
    // the content root changes. Editing the file under the same root has no effect during the run.
    if (!current || loadedFrom != resources.root()) {
        // This destroys the previous accounts, so a reference from an earlier call must not be
        // held across a change of content folder.
        current = std::make_unique<ServiceAccounts>(Load(resources));
        loadedFrom = resources.root();
    }
    return *current;
}
