/*
 * Reduces each enemy template file to its path and boss flag, in id order, so an entry's index in
 * the result is its enemy id. The first file that is not JSON, or whose flag has the wrong type,
 * ends the whole load with a ContentError.
 */
#include "game/EnemyCatalogue.h"

#include <nlohmann/json.hpp>

namespace {

constexpr const char* kDefenseComponent = "EnemyDefense";

} // namespace

std::string EnemyCatalogue::templatePath(int id) {
    return "templates/enemies/enemy_" + std::to_string(id);
}

std::vector<EnemyTemplateInfo> EnemyCatalogue::load(const engine::Resources& resources, int count) {
    std::vector<EnemyTemplateInfo> result;
    result.reserve(std::size_t(count));
    for (int id = 0; id < count; ++id) {
        EnemyTemplateInfo info;
        info.path = templatePath(id);
        const std::string file = info.path + ".json";
        const std::string text = resources.loadText(file);
        nlohmann::json j;
        try {
            j = nlohmann::json::parse(text);
        } catch (const nlohmann::json::parse_error& e) {
            throw engine::ContentError("enemy template '" + file + "': not valid JSON (" +
                                       e.what() + "). Fix the file or regenerate it.");
        }
        // On a value that is not an object find() returns end(), so the is_object test can follow
        // it.
        auto components = j.find("components");
        if (j.is_object() && components != j.end() && components->is_array()) {
            for (std::size_t i = 0; i < components->size(); ++i) {
                const auto& c = (*components)[i];
                // value() throws on anything but an object, so the is_object test has to come
                // first.
                if (!c.is_object() || c.value("type", "") != kDefenseComponent)
                    continue;
                auto boss = c.find("isBoss");
                if (boss == c.end())
                    continue;
                if (!boss->is_boolean())
                    throw engine::ContentError(
                        "enemy template '" + file + "': /components/" + std::to_string(i) +
                        "/isBoss of EnemyDefense must be true or false, found " +
                        boss->type_name() + ".");
                // If a template holds several such components, the last one with an isBoss
                // decides.
                info.isBoss = boss->get<bool>();
            }
        }
        result.push_back(std::move(info));
    }
    return result;
}
