#pragma once
// The upgrade shop on the upgrade panel: between levels the player spends persistent gold
// (PlayerData.TotalMoney) on upgrade lines, one per tower kind. Level 0 of a line unlocks
// its tower for building, later levels strengthen it; each level is one product
// (CanvasButtonUpgradeClickTower) in one of the panel's tabs. One per scene, reached through
// Singleton: UpgradeManager::Instance() (while the panel is shown).
//
// Tapping a product that can be bought selects it: its description shows on the label
// "TextStat" and, when the gold covers its price, the buy button shows. Buying takes the
// gold, records the level in the save's upgrade records, saves, and refreshes every product
// and gold label. The records are what towers and the bomb read.
//
// Content (templates/ui/UpgradePanel): the panel's root carries this component;
// `ItensUpgradeList[i]` is the product container of tab i and `ShopTabList[i]` its header
// (with a ShopTab and an Image); products are tagged "UpgradeProduct" below the panel.

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/singleton/Singleton.h"

#include <string>
#include <vector>

class CanvasButtonUpgradeClickTower;

class UpgradeManager : public Singleton<UpgradeManager> {
public:
    // ---- Tuning -----------------------------------------------------------------------------
    /// Pictures of a tab header: closed and open.
    static constexpr const char* kTabSprite = "art/ui/shop_tab_n.svg";
    static constexpr const char* kSelectedTabSprite = "art/ui/shop_tab_s.svg";
    /// Title colours of a closed and of the open tab header (0..255).
    static constexpr engine::Color kTabTitleColor{135, 120, 98, 255};
    static constexpr engine::Color kSelectedTabTitleColor{226, 199, 153, 255};
    /// Name of the description label, and tag of the products, below the panel.
    static constexpr const char* kDescriptionLabelName = "TextStat";
    static constexpr const char* kProductTag = "UpgradeProduct";
    /// Name of the optional hint below the panel, shown while no product is selected.
    static constexpr const char* kHintName = "Hint";
    /// Names of the optional labels below the panel: the selected product's numbers, and
    /// what gold is missing while it cannot be paid for (in place of the buy button).
    static constexpr const char* kNumbersLabelName = "Numbers";
    static constexpr const char* kNeedLabelName = "Need";
    /// Text of the missing gold; "{}" stands for the amount.
    static constexpr const char* kNeedKey = "shop.need";
    /// Name of the purchase celebration below the panel (sparkles and a word, hidden while
    /// nothing was just bought), and its timing in seconds of real time.
    static constexpr const char* kCelebrationName = "Celebration";
    static constexpr float kCelebrationGrowSeconds = 0.3f;
    static constexpr float kCelebrationHoldSeconds = 0.7f;
    static constexpr float kCelebrationShrinkSeconds = 0.25f;
    /// The purchase chime (a clip under content), played after the click.
    static constexpr const char* kPurchaseSound = "sounds/heart.ogg";

    // ---- Content ------------------------------------------------------------------------------
    std::vector<engine::Handle<engine::GameObject>> ItensUpgradeList; ///< per tab, its products
    std::vector<engine::Handle<engine::GameObject>> ShopTabList;      ///< per tab, its header
    engine::Handle<engine::GameObject> buyButton;                     ///< shown while affordable

    // ---- The selection ------------------------------------------------------------------------
    engine::TemplateRef currentUpgrade; ///< tower template of the selected product; empty: none
    int currentUpdate = 0;              ///< level of the selected product
    int priceUpdate = 0;                ///< price of the selected product, player gold
    std::string description;            ///< localised description of the selected product
    engine::Handle<engine::GameObject> activeItensUpgrade; ///< product container of the open tab
    engine::Handle<engine::GameObject> activeShopTab;      ///< header of the open tab

    /// Opens tab `tabNum`: the selection is cleared, the click sounds, only that tab's
    /// products show and its header looks open. A number outside the lists is a content
    /// error: it is logged and nothing changes.
    void changeUpgradeTab(int tabNum);
    /// Shows the selected product's description and, if the player gold covers its price,
    /// the buy button (never without a selection).
    void infoBuy();
    /// The same as infoBuy (the description box's tap).
    void buyUpgrade();
    /// Buys the selected product (the buy button's action). Without a selection, or when the
    /// gold does not cover the price, nothing happens (logged).
    void buy();
    /// No product selected, empty description, buy button hidden.
    void clearInfo();

    /// Selects `product` (its click): copies its tower, level, price and localised
    /// description. Called by the product, which has checked that it can be bought.
    void select(CanvasButtonUpgradeClickTower& product);
    /// Whether a product is selected.
    bool hasSelection() const { return !currentUpgrade.empty(); }
    /// The description label "TextStat" below the panel, or nullptr.
    engine::Text* descriptionLabel() const;
    /// The purchase celebration object below the panel, or nullptr.
    engine::GameObject* celebration() const;
    /// Whether the purchase celebration is on screen.
    bool celebrating() const;
    /// Every product below the panel, shown or not, in hierarchy order.
    std::vector<CanvasButtonUpgradeClickTower*> products() const;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("ItensUpgradeList", &UpgradeManager::ItensUpgradeList)
            .field("ShopTabList", &UpgradeManager::ShopTabList)
            .field("buyButton", &UpgradeManager::buyButton)
            .field("currentUpdate", &UpgradeManager::currentUpdate)
            .field("priceUpdate", &UpgradeManager::priceUpdate);
        t.method("changeUpgradeTab", &UpgradeManager::changeUpgradeTab)
            .method("infoBuy", &UpgradeManager::infoBuy)
            .method("buyUpgrade", &UpgradeManager::buyUpgrade)
            .method("buy", &UpgradeManager::buy)
            .method("clearInfo", &UpgradeManager::clearInfo);
    }

private:
    void playClick();
    void showDescription();
    void showHint();
    void celebrate(const engine::GameObject& card);
    engine::Handle<CanvasButtonUpgradeClickTower> selected_; ///< the selected product's card
};
