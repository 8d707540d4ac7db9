#pragma once
// One world: its levels in index order. The game has one world (index 0).

#include "game/Level.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

class World {
public:
    int IdWorld = 0;               ///< index of the world, its position in ListWorlds
    std::string NameWorld;         ///< "World " + index
    std::vector<Level> ListLevels; ///< levels in index order
    bool Locked = false;           ///< written as true for every world but index 1; unused

    bool operator==(const World&) const = default;
};

void to_json(nlohmann::ordered_json& j, const World& w);
void from_json(const nlohmann::ordered_json& j, World& w);
