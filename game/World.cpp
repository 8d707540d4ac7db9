/*
 * Converts a world to and from JSON, handing its list of levels to the Level conversions, so one
 * call covers the whole nested record below it.
 */
#include "game/World.h"

#include "game/RecordJson.h"

void to_json(nlohmann::ordered_json& j, const World& w) {
    j = nlohmann::ordered_json::object();
    j["IdWorld"] = w.IdWorld;
    j["NameWorld"] = w.NameWorld;
    j["ListLevels"] = w.ListLevels;
    j["Locked"] = w.Locked;
}

void from_json(const nlohmann::ordered_json& j, World& w) {
    record_json::requireObject(j, "a World");
    record_json::readField(j, "IdWorld", w.IdWorld);
    record_json::readField(j, "NameWorld", w.NameWorld);
    record_json::readRecordList(j, "ListLevels", w.ListLevels);
    record_json::readField(j, "Locked", w.Locked);
}
