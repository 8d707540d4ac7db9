/*
 * Converts a wave, including its nested spawn entries, to and from JSON, using the SpawnEnemy
 * conversions for the list elements.
 */
#include "game/Wave.h"

#include "game/RecordJson.h"

void to_json(nlohmann::ordered_json& j, const Wave& w) {
    j = nlohmann::ordered_json::object();
    j["Id"] = w.Id;
    j["Name"] = w.Name;
    j["IdRoad"] = w.IdRoad;
    j["ListSpawnEnemy"] = w.ListSpawnEnemy;
    j["TimeStart"] = w.TimeStart;
    j["TotalEnemies"] = w.TotalEnemies;
    j["currentSpawnEnemy"] = w.currentSpawnEnemy;
}

void from_json(const nlohmann::ordered_json& j, Wave& w) {
    record_json::requireObject(j, "a Wave");
    record_json::readField(j, "Id", w.Id);
    record_json::readField(j, "Name", w.Name);
    record_json::readField(j, "IdRoad", w.IdRoad);
    record_json::readRecordList(j, "ListSpawnEnemy", w.ListSpawnEnemy);
    record_json::readField(j, "TimeStart", w.TimeStart);
    // The count is taken as stored and not recomputed from the list, so code that edits
    // ListSpawnEnemy has to update it too.
    record_json::readField(j, "TotalEnemies", w.TotalEnemies);
    record_json::readField(j, "currentSpawnEnemy", w.currentSpawnEnemy);
}
