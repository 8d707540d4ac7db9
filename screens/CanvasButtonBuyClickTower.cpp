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

void CanvasButtonBuyClickTower::OnPointerDown(const engine::PointerEvent&) {}
void CanvasButtonBuyClickTower::OnPointerUp(const engine::PointerEvent&) {}
void CanvasButtonBuyClickTower::OnPointerEnter(const engine::PointerEvent&) {}
void CanvasButtonBuyClickTower::OnPointerExit(const engine::PointerEvent&) {}
void CanvasButtonBuyClickTower::OnBeginDrag(const engine::PointerEvent&) {}
void CanvasButtonBuyClickTower::OnDrag(const engine::PointerEvent&) {}
void CanvasButtonBuyClickTower::OnEndDrag(const engine::PointerEvent&) {}
