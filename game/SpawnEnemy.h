#pragma once
// One enemy of a wave on a road: which template is placed and how long the spawner waits
// before placing it.

#include <nlohmann/json.hpp>

#include <string>

class SpawnEnemy {
public:
    int Id = 0;          ///< position of the spawn in its wave
    std::string Name;    ///< never set
    float TimeSpawn = 0; ///< seconds waited before this enemy is placed on its road
    int IdEnemy = 0;     ///< enemy id: index into GameManager's enemy templates
    /// The template `enemies[IdEnemy]`, as its resource path ("templates/enemies/enemy_3").
    /// Written for reference only; the spawner always uses `IdEnemy`.
    std::string Enemy;

    bool operator==(const SpawnEnemy&) const = default;
};

void to_json(nlohmann::ordered_json& j, const SpawnEnemy& s);
void from_json(const nlohmann::ordered_json& j, SpawnEnemy& s);
