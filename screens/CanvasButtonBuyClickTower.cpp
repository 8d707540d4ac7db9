/*
 * Forwards a tap to the shared UpgradeManager without naming a product or checking a price; with
 * no manager it only logs an error.
 */
#include "screens/CanvasButtonBuyClickTower.h"

#include "engine/core/GameObject.h"
#include "screens/UpgradeManager.h"

#include <spdlog/spdlog.h>

void CanvasButtonBuyClickTower::OnPointerClick(const engine::PointerEvent&) {
    if (UpgradeManager* shop = UpgradeManager::Instance())
        shop->buyUpgrade();
    else
        spdlog::error("{}: no UpgradeManager on a shown upgrade panel, so the tap does nothing",
                      gameObject().path());
}
