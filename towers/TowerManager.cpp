#include "towers/TowerManager.h"

#include <algorithm>

void TowerManager::InitTowers() {
    if (!listTowersOptions.exists())
        return;
    std::vector<engine::GameObject*> buttons;
    listTowersOptions->collectTagged(kTowerButtonTag, buttons);
    for (engine::GameObject* button : buttons)
        button->sendMessage("RefreshTowerButton");
}

void TowerManager::RegisterTower(engine::GameObject* tower) {
    if (tower)
        BuyTowerList.emplace_back(tower);
}

void TowerManager::DestroyTower(engine::GameObject* tower) {
    std::erase_if(BuyTowerList, [tower](const auto& h) { return h.address() == tower; });
    if (tower && tower->isLive())
        scene().destroy(tower);
}

void TowerManager::DestroyAllTowers() {
    for (const auto& tower : BuyTowerList)
        if (tower.exists() && tower->isLive())
            scene().destroy(tower.get());
    BuyTowerList.clear();
}

void TowerManager::ClearTagsBuildSites() {
    for (const auto& site : BuildList)
        if (site.exists())
            site->tag = kFreeSiteTag;
    BuildList.clear();
}

void TowerManager::enableDisableRangeCircle(bool enable) {
    if (!_TowerSelected.exists())
        return;
    if (engine::GameObject* circle = _TowerSelected->find(kRangeCircleName))
        circle->setActive(enable);
}

void TowerManager::disableFunctionTowerSelectMenu() {
    enableDisableRangeCircle(false);
    if (listUpShellMenu.exists())
        listUpShellMenu->setActive(false);
    if (listTowersOptions.exists())
        listTowersOptions->setActive(false);
}

void TowerManager::Update() {
    InitTowers();
}
