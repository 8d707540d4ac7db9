#pragma once
// The enemy templates behind the enemy ids of the level tables (ids 0 to 14), as the save
// record needs them: the template's resource path, written into each spawn, and whether
// the template is a boss, which gives its spawn one more second of waiting.

#include "engine/resources/Resources.h"

#include <string>
#include <vector>

/// What the save record needs of one enemy template.
struct EnemyTemplateInfo {
    std::string path;    ///< resource path without ".json" ("templates/enemies/enemy_8")
    bool isBoss = false; ///< the `isBoss` field of the template's EnemyDefense component

    bool operator==(const EnemyTemplateInfo&) const = default;
};

class EnemyCatalogue {
public:
    /// Number of enemy templates the level tables use (ids 0 to 14).
    static constexpr int kEnemyTemplateCount = 15;

    /// "templates/enemies/enemy_<id>".
    static std::string templatePath(int id);

    /// Reads "templates/enemies/enemy_<id>.json" for ids 0 to count - 1. A template without
    /// an EnemyDefense component, or whose component has no `isBoss`, is not a boss.
    /// Throws engine::ContentError naming the file, the field and the reason when a file
    /// is missing, is not JSON, or holds an `isBoss` that is not true or false.
    static std::vector<EnemyTemplateInfo> load(const engine::Resources& resources,
                                               int count = kEnemyTemplateCount);
};
