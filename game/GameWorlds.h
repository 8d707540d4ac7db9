#pragma once
// The worlds of the save record, in index order.

#include "game/World.h"

#include <nlohmann/json.hpp>

#include <vector>

class GameWorlds {
public:
    std::vector<World> ListWorlds;

    bool operator==(const GameWorlds&) const = default;
};

void to_json(nlohmann::ordered_json& j, const GameWorlds& g);
void from_json(const nlohmann::ordered_json& j, GameWorlds& g);
