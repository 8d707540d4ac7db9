#pragma once
// A control of the upgrade panel (the description box) that shows the selected product's
// description and, when the player can pay for it, the buy button again: a click calls
// UpgradeManager::buyUpgrade. Its other pointer events do nothing.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class CanvasButtonBuyClickTower : public engine::Component {
public:
    void OnPointerClick(const engine::PointerEvent& e) override;

    template <class T> static void reflect(engine::TypeBuilder<T>&) {}
};
