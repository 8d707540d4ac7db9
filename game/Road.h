#pragma once
// One road of a level: its five waves. The scene names the road's objects after its index
// ("Road0", "Road1", ...).

#include "game/Wave.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

class Road {
public:
    int Id = 0;                  ///< index of the road in its level (0 to 2)
    std::string Name;            ///< "Road " + index
    int IdLevel = 0;             ///< index of its level
    std::vector<Wave> ListWaves; ///< the waves in order
    int TotalWaves = 0;          ///< index of the last wave (4: five waves)
    int currentWave = 0;         ///< index of the wave in progress (run-time state)

    bool operator==(const Road&) const = default;
};

void to_json(nlohmann::ordered_json& j, const Road& r);
void from_json(const nlohmann::ordered_json& j, Road& r);
