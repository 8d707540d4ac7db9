#pragma once
// One wave of one road: the enemies placed on that road, in spawn order.

#include "game/SpawnEnemy.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

class Wave {
public:
    int Id = 0;                             ///< index of the wave in its road (0 to 4)
    std::string Name;                       ///< "Wave " + index
    int IdRoad = 0;                         ///< index of its road
    std::vector<SpawnEnemy> ListSpawnEnemy; ///< the enemies of the wave, in spawn order
    float TimeStart = 0;       ///< seconds from the wave start to the first spawn on this road
    int TotalEnemies = 0;      ///< number of entries of ListSpawnEnemy
    int currentSpawnEnemy = 0; ///< enemies of this wave already placed (run-time state)

    bool operator==(const Wave&) const = default;
};

void to_json(nlohmann::ordered_json& j, const Wave& w);
void from_json(const nlohmann::ordered_json& j, Wave& w);
