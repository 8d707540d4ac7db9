/*
 * Converts the save record to its JSON text and back. Writing goes through RecordText; reading
 * tries RecordText first and falls back to a JSON tree and from_json, which is slower but can say
 * what is wrong.
 */
#include "game/PlayerData.h"

#include "engine/core/JsonLimits.h"
#include "game/RecordJson.h"
#include "game/RecordText.h"

void to_json(nlohmann::ordered_json& j, const PlayerData& p) {
    // ordered_json keeps the order of insertion, so the order of these assignments is the order of
    // the fields in the tree.
    j = nlohmann::ordered_json::object();
    j["GameWorlds"] = p.GameWorlds;
    j["TotalMoney"] = p.TotalMoney;
    j["TotalScore"] = p.TotalScore;
    j["IdWorldOpened"] = p.IdWorldOpened;
    j["IdLevelOpened"] = p.IdLevelOpened;
    j["GameVersion"] = p.GameVersion;
    j["ListUpgradePlayerData"] = p.ListUpgradePlayerData;
}

void from_json(const nlohmann::ordered_json& j, PlayerData& p) {
    using namespace record_json;
    requireObject(j, "the save record");
    readRecord(j, "GameWorlds", p.GameWorlds);
    readField(j, "TotalMoney", p.TotalMoney);
    readField(j, "TotalScore", p.TotalScore);
    readField(j, "IdWorldOpened", p.IdWorldOpened);
    readField(j, "IdLevelOpened", p.IdLevelOpened);
    readField(j, "GameVersion", p.GameVersion);
    readRecordList(j, "ListUpgradePlayerData", p.ListUpgradePlayerData);
}

std::string PlayerData::toJsonText() const {
    return RecordText::write(*this);
}

PlayerData PlayerData::fromJsonText(std::string_view text) {
    PlayerData read;
    if (RecordText::read(text, read))
        return read;
    // Not a record as the game writes it: read it through a tree, which names the fault.
    nlohmann::ordered_json j;
    std::string reason;
    if (!engine::JsonLimits::parse(text, j, reason))
        throw std::invalid_argument(reason);
    // Starts from a new record, so nothing that the failed quick read left in `read` reaches the
    // result.
    PlayerData p;
    from_json(j, p);
    return p;
}
