#pragma once
// An upgrade record: one bought tower kind and the highest level bought on its shop line.
// Its presence means the tower kind can be built; there is at most one record per `Id`.

#include <nlohmann/json.hpp>

class UpgradePlayerData {
public:
    int Id = 0;         ///< internal id of the tower kind, also the id of its shop line
    int NumUpgrade = 0; ///< upgrade level bought on that line, counted from 0

    bool operator==(const UpgradePlayerData&) const = default;
};

void to_json(nlohmann::ordered_json& j, const UpgradePlayerData& u);
void from_json(const nlohmann::ordered_json& j, UpgradePlayerData& u);
