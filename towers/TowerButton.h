#pragma once
// A tower button of the build menu: an object tagged "TowerType" with a sprite, a collider
// (layer "UI") and a child "price" with a text label. TowerManager::InitTowers refreshes it
// every frame while the menu is open: the price of its tower, and one of three pictures —
// `enableBuy` (can be bought now), `disableBuy` (too little gold, or not allowed in this
// level) or `notBuyed` (the tower kind is not unlocked in the shop).
//
// A button showing `notBuyed` also shows the locked face of its price plate: the plate's
// picture becomes `lockedPlate` and the plate's child label "shop" ("Shop", localised) stands
// in for the price, which is hidden (its text is still kept up to date). Any other picture
// brings the price and `pricePlate` back.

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
    std::string pricePlate = "art/ui/price_tag.svg";       ///< plate under the price
    std::string lockedPlate = "art/ui/price_tag_shop.svg"; ///< plate while not unlocked

    /// Child names of the price plate and of the two labels that take turns on it.
    static constexpr const char* kPlateName = "plate";
    static constexpr const char* kPriceName = "price";
    static constexpr const char* kShopLabelName = "shop";

    const engine::TemplateRef& TowerObject() const { return towerObject; }
    /// The Tower of the button's template (its prototype, never a live tower), or nullptr.
    const Tower* towerTemplate() const;
    /// Shows one of the three pictures on the button's sprite, and the price plate's locked
    /// face while the picture is `notBuyed`. Runs from TowerManager::InitTowers every frame
    /// the build menu is open, after the price text is set.
    void showSprite(const std::string& sprite);
    /// Whether the button shows its locked face ("Shop" on a slate plate).
    bool showsLockedFace() const { return lockedFace_; }

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("towerObject", &TowerButton::towerObject)
            .field("enableBuy", &TowerButton::enableBuy)
            .field("disableBuy", &TowerButton::disableBuy)
            .field("notBuyed", &TowerButton::notBuyed)
            .field("pricePlate", &TowerButton::pricePlate)
            .field("lockedPlate", &TowerButton::lockedPlate);
    }

private:
    void showLockedFace(bool locked);
    bool lockedFace_ = false;
};

/// The Tower of a tower template's prototype, or nullptr (an empty or broken template is
/// reported with its path).
const Tower* towerOfTemplate(const engine::TemplateRef& t);
