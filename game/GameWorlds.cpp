/*
 * Converts the list of worlds to and from a JSON object with the single key "ListWorlds", keeping
 * index order.
 */
#include "game/GameWorlds.h"

#include "game/RecordJson.h"

void to_json(nlohmann::ordered_json& j, const GameWorlds& g) {
    j = nlohmann::ordered_json::object();
    j["ListWorlds"] = g.ListWorlds;
}

void from_json(const nlohmann::ordered_json& j, GameWorlds& g) {
    record_json::requireObject(j, "GameWorlds");
    record_json::readRecordList(j, "ListWorlds", g.ListWorlds);
}
