#pragma once
// A tower button of the build menu: an object tagged "TowerType" with a sprite, a collider
// (layer "UI") and a child "price" with a text label. TowerManager::InitTowers refreshes it
// every frame while the menu is open: the price of its tower, and one of three pictures —
// `enableBuy` (can be bought now), `disableBuy` (too little gold, or not allowed in this
// level) or `notBuyed` (the tower kind is not unlocked in the shop).

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"

#include <string>

class Tower;

class TowerButton : public engine::Component {
public:
    engine::TemplateRef towerObject; ///< the tower the button buys
    std::string enableBuy;           ///< sprite while the tower can be bought now
    std::string disableBuy;          ///< sprite while it cannot
    std::string notBuyed;            ///< sprite while the tower kind is not unlocked

    const engine::TemplateRef& TowerObject() const { return towerObject; }
    /// The Tower of the button's template (its prototype, never a live tower), or nullptr.
    const Tower* towerTemplate() const;
    /// Shows one of the three pictures on the button's sprite.
    void showSprite(const std::string& sprite);

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("towerObject", &TowerButton::towerObject)
            .field("enableBuy", &TowerButton::enableBuy)
            .field("disableBuy", &TowerButton::disableBuy)
            .field("notBuyed", &TowerButton::notBuyed);
    }
};

/// The Tower of a tower template's prototype, or nullptr (an empty or broken template is
/// reported with its path).
const Tower* towerOfTemplate(const engine::TemplateRef& t);
