/*
 * Converts an upgrade record to and from a two-key JSON object; both functions must use the same
 * key names for a round trip.
 */
#include "game/UpgradePlayerData.h"

#include "game/RecordJson.h"

void to_json(nlohmann::ordered_json& j, const UpgradePlayerData& u) {
    j = nlohmann::ordered_json::object();
    j["Id"] = u.Id;
    j["NumUpgrade"] = u.NumUpgrade;
}

void from_json(const nlohmann::ordered_json& j, UpgradePlayerData& u) {
    record_json::requireObject(j, "an UpgradePlayerData");
    record_json::readField(j, "Id", u.Id);
    record_json::readField(j, "NumUpgrade", u.NumUpgrade);
}
