#pragma once
// One product of the upgrade shop: one level of the upgrade line of a tower kind (the
// line's id is `currentTower`'s internalId). The product object is tagged "UpgradeProduct";
// its card shows the tower's picture (child "Picture"), the level (child "Level"), what the
// level changes in numbers (child "Stats", read from the tower templates and the towers'
// upgrade rules, so it follows any change to them), and on its child "Price" the price, or
// "upgradepanel.sold" once bought, or "upgradepanel.locked" while it cannot be bought yet.
// The card's own Image shows the same state (shop_card_buyable / _sold / _locked).
//
// Levels are bought strictly in order; level 0 of a line with a `parentTower` opens only
// once the prerequisite line has a record. A tap on a product that can be bought sounds
// the click and selects it in UpgradeManager; a tap on a sold or locked one does nothing.
// The other pointer events do nothing.

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"

#include <string>

class CanvasButtonUpgradeClickTower : public engine::Component {
public:
    static constexpr const char* kPriceLabelName = "Price";
    static constexpr const char* kPictureName = "Picture";
    static constexpr const char* kLevelLabelName = "Level";
    static constexpr const char* kStatsLabelName = "Stats";
    /// The selected card stands out a little larger (scale about its pivot).
    static constexpr float kSelectedScale = 1.08f;
    /// Card pictures by state.
    static constexpr const char* kBuyableCard = "art/ui/shop_card_buyable.svg";
    static constexpr const char* kSoldCard = "art/ui/shop_card_sold.svg";
    static constexpr const char* kLockedCard = "art/ui/shop_card_locked.svg";

    // ---- Content --------------------------------------------------------------------------
    engine::TemplateRef currentTower; ///< the tower of this product's line
    engine::TemplateRef parentTower;  ///< prerequisite tower for level 0; empty: none
    int currentUpdate = 0;            ///< the level this product sells, from 0
    int priceUpdate = 0;              ///< price, player gold
    std::string description;          ///< localisation key of the description
    std::string picture;              ///< the card's tower picture (resource path)
    engine::TemplateRef bomb;         ///< the bomb this line strengthens too; empty: none

    enum class State { Sold, Priced, Locked };
    /// What the save's upgrade records make of this product now.
    State state() const;
    /// Recomputes the "Price" label (and the card's look) from the upgrade records; runs at
    /// start and after every purchase.
    void reloadProducts();
    /// The click's work: selects the product unless its label says sold or locked. True
    /// when it was selected.
    bool clickProduct();
    /// Shows the card as selected (a little larger) or not.
    void showSelected(bool on);
    /// What this level changes, in the player's words ("Damage +20 %", "Bomb blast area
    /// +10 %"); the card's "Stats" text and the numbers of the shop's description box.
    std::string statsText() const;
    /// The card's title (child "Level"): the line's name ("shop.name.<line>") over what the
    /// card sells: level 0 says what kind of tower it is ("shop.kind.<line>", e.g. "Upgrade
    /// of the cannon line"), later levels "Level N".
    std::string cardTitle() const;
    /// The upgrade line of the product, read from its description key
    /// ("upgradepanel.cannon2.1" -> "cannon2"); empty when the key has another form.
    std::string lineKey() const;

    /// At start: the card's picture, level and numbers, then reloadProducts().
    void Start() override;
    void OnPointerClick(const engine::PointerEvent& e) override;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("currentTower", &CanvasButtonUpgradeClickTower::currentTower)
            .field("parentTower", &CanvasButtonUpgradeClickTower::parentTower)
            .field("currentUpdate", &CanvasButtonUpgradeClickTower::currentUpdate)
            .field("priceUpdate", &CanvasButtonUpgradeClickTower::priceUpdate)
            .field("description", &CanvasButtonUpgradeClickTower::description)
            .field("picture", &CanvasButtonUpgradeClickTower::picture)
            .field("bomb", &CanvasButtonUpgradeClickTower::bomb);
        t.method("reloadProducts", &CanvasButtonUpgradeClickTower::reloadProducts);
    }
};
