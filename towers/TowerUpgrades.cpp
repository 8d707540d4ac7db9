#include "towers/TowerUpgrades.h"

#include "game/GameManager.h"

#include <algorithm>

std::vector<int> towerUpgradeLevels(int internalId) {
    std::vector<int> levels;
    if (GameManager* gm = GameManager::Instance())
        for (const UpgradePlayerData& record : gm->PlayerData().ListUpgradePlayerData)
            if (record.Id == internalId)
                levels.push_back(record.NumUpgrade);
    return levels;
}

bool towerKindOwned(int internalId) {
    return !towerUpgradeLevels(internalId).empty();
}

bool towerKindAllowed(int internalId) {
    GameManager* gm = GameManager::Instance();
    if (!gm)
        return false;
    const std::vector<int>& ids = gm->LevelNow().ListIdTowers;
    return std::find(ids.begin(), ids.end(), internalId) != ids.end();
}
