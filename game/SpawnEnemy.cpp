/*
 * Converts one spawn entry of a wave to and from a JSON object whose keys match the member names.
 */
#include "game/SpawnEnemy.h"

#include "game/RecordJson.h"

void to_json(nlohmann::ordered_json& j, const SpawnEnemy& s) {
    j = nlohmann::ordered_json::object();
    j["Id"] = s.Id;
    j["Name"] = s.Name;
    j["TimeSpawn"] = s.TimeSpawn;
    j["IdEnemy"] = s.IdEnemy;
    j["Enemy"] = s.Enemy;
}

// Fields are read straight into the record, so an error midway leaves the earlier ones already
// changed.
void from_json(const nlohmann::ordered_json& j, SpawnEnemy& s) {
    record_json::requireObject(j, "a SpawnEnemy");
    record_json::readField(j, "Id", s.Id);
    record_json::readField(j, "Name", s.Name);
    record_json::readField(j, "TimeSpawn", s.TimeSpawn);
    record_json::readField(j, "IdEnemy", s.IdEnemy);
    record_json::readField(j, "Enemy", s.Enemy);
}
