/*
 * Turns a Road and its waves into a JSON object and back, where from_json() leaves a field alone
 * if its key is missing and throws std::invalid_argument if its value is of the wrong kind.
 */
#include "game/Road.h"

#include "game/RecordJson.h"

void to_json(nlohmann::ordered_json& j, const Road& r) {
    j = nlohmann::ordered_json::object();
    j["Id"] = r.Id;
    j["Name"] = r.Name;
    j["IdLevel"] = r.IdLevel;
    j["ListWaves"] = r.ListWaves;
    j["TotalWaves"] = r.TotalWaves;
    j["currentWave"] = r.currentWave;
}

void from_json(const nlohmann::ordered_json& j, Road& r) {
    record_json::requireObject(j, "a Road");
    record_json::readField(j, "Id", r.Id);
    record_json::readField(j, "Name", r.Name);
    record_json::readField(j, "IdLevel", r.IdLevel);
    record_json::readRecordList(j, "ListWaves", r.ListWaves);
    record_json::readField(j, "TotalWaves", r.TotalWaves);
    record_json::readField(j, "currentWave", r.currentWave);
}
