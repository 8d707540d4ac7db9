#pragma once
// The tower registry and the two in-level tower menus of a level: the build menu
// (`listTowersOptions`, its tower buttons tagged "TowerType") and the upgrade-and-sell menu
// (`listUpShellMenu`: a child "up" tagged "UpTower" with a child text "price", and a sell
// button tagged "ShellTower"). Both menus are sprites with colliders in the play field
// (layer "UI"), driven by taps polled every frame. One per scene, reached through Singleton.
//
// The level flow uses it to refresh the build menu when a level starts (InitTowers), to
// take every tower down when an attempt is reset (DestroyAllTowers, then
// ClearTagsBuildSites) and to close the tower menus (disableFunctionTowerSelectMenu).
//
// Scene set-up (content), on the "GameManager" object or its own:
//   { "type": "TowerManager", "listTowersOptions": "TowerMenu", "listUpShellMenu": "UpShellMenu" }
// with the roots made from templates/towers/TowerMenu and templates/towers/UpShellMenu.

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/singleton/Singleton.h"
#include "towers/MenuPlacement.h"

#include <vector>

class Tower;

class TowerManager : public Singleton<TowerManager> {
public:
    /// Tag of the tower buttons below the build menu.
    static constexpr const char* kTowerButtonTag = "TowerType";
    /// Tag of a free build site, and of an occupied one.
    static constexpr const char* kFreeSiteTag = "BuildSite";
    static constexpr const char* kFullSiteTag = "BuildSiteFull";
    /// Tags of the upgrade-and-sell menu's buttons and of a tower's tap area.
    static constexpr const char* kUpTag = "UpTower";
    static constexpr const char* kSellTag = "ShellTower";
    static constexpr const char* kTowerBodyTag = "TowerCollider";
    /// Names of the "up" button and of the price labels.
    static constexpr const char* kUpButtonName = "up";
    static constexpr const char* kPriceName = "price";
    /// Name of the child of a tower that shows its range.
    static constexpr const char* kRangeCircleName = "circleCollider";
    /// Name of the upgrade-and-sell menu's child that shows the next level's range, faintly,
    /// around the same centre as the selected tower's range circle (a picture 10 units
    /// across at scale 1, like the range circle).
    static constexpr const char* kUpgradeRangeName = "upgradeRange";
    /// Opacity of "up" while its upgrade costs more than the level gold.
    static constexpr float kUpUnaffordableAlpha = 0.5f;

    engine::Handle<engine::GameObject> listTowersOptions; ///< the build menu
    engine::Handle<engine::GameObject> listUpShellMenu;   ///< the upgrade-and-sell menu
    engine::Handle<engine::GameObject> _TowerSelected;    ///< tower the menus act on, or none
    engine::Handle<engine::GameObject> _TileSelected;     ///< site of the build menu, or none
    /// Towers built in this level and still standing, in building order.
    std::vector<engine::Handle<engine::GameObject>> BuyTowerList;
    /// Build sites whose tags ClearTagsBuildSites resets (set in the scene; empty unless set).
    std::vector<engine::Handle<engine::GameObject>> BuildList;
    int seqIdInternalTower = 0; ///< next tower instance number; only counts up

    /// Refreshes the tower buttons of the build menu: for every active object tagged
    /// "TowerType" below `listTowersOptions`, its "price" shows its tower's price; an
    /// unlocked tower allowed in this level gets its collider on and shows `disableBuy`
    /// when the level gold is short, else `enableBuy`; an unlocked one not allowed shows
    /// `disableBuy` with the collider off; a locked one `notBuyed` with the collider off.
    /// While the menu is hidden no button is listed. Runs at the start of every frame and
    /// when a level starts.
    void InitTowers();
    /// Appends a new tower to BuyTowerList.
    void RegisterTower(engine::GameObject* tower);
    /// Removes the tower from BuyTowerList and destroys it.
    void DestroyTower(engine::GameObject* tower);
    /// Destroys every tower of BuyTowerList, then empties the list.
    void DestroyAllTowers();
    /// Tags every site of BuildList "BuildSite" again, then empties BuildList.
    void ClearTagsBuildSites();
    /// Takes `price` from the level gold (no check: callers test the gold first).
    void buyTower(int price);
    /// Shows (true) or hides (false) the range circle of the selected tower, if it has one.
    void enableDisableRangeCircle(bool enable);
    /// "up" fully transparent (its colour's red, green and blue kept) and its collider off.
    void DisableHideUpButton();
    /// While the upgrade-and-sell menu is open on a tower whose upgrade the menu offers
    /// (an upgraded tower exists and its kind is owned and allowed in this level, affordable
    /// or not), the menu's child "upgradeRange" shows the upgraded tower's range where it
    /// will lie (the tower's place plus the upgraded trigger's offset, the centre of the
    /// tower's range circle); otherwise it is hidden. Runs every frame with the
    /// "up" refresh and when the menu opens on a tower.
    void refreshUpgradeRange();
    /// Range circle off; hides the upgrade-and-sell menu and the build menu.
    void disableFunctionTowerSelectMenu();
    /// Moves the build menu to `spot` (a build site) with every button tappable: mirrored,
    /// or moved aside, where the top bar, the spell bar or the screen's edge would cover one.
    void placeBuildMenu(engine::Vec2 spot);
    /// Moves the upgrade-and-sell menu to `spot` (a tower) with "up" and the sell button
    /// tappable: a covered one goes to the side of the tower (or below it).
    void placeUpShellMenu(engine::Vec2 spot);

    /// The selected tower's Tower, or nullptr (none selected, or it no longer exists).
    Tower* selectedTower() const;
    /// Buys the tower of template `t` on the free build site `site`, as a tower button does:
    /// the site becomes "BuildSiteFull", the tower stands on it drawn in the site's order,
    /// is registered and `price` is taken from the level gold (callers test the gold first).
    Tower* buildTowerOnSite(const engine::TemplateRef& t, engine::GameObject& site, int price);
    /// Makes a tower from `t` at `position`: it becomes `_TowerSelected`, takes the next
    /// instance number and stands on `site`. Used by a purchase and an upgrade.
    Tower* createTower(const engine::TemplateRef& t, engine::Vec3 position,
                       engine::GameObject* site);

    /// Makes sure the scene has a ColliderManager.
    void Awake() override;
    /// Every frame: InitTowers(), the "up" refresh, then the build-menu taps.
    void Update() override;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("listTowersOptions", &TowerManager::listTowersOptions)
            .field("listUpShellMenu", &TowerManager::listUpShellMenu)
            .field("BuildList", &TowerManager::BuildList)
            .field("seqIdInternalTower", &TowerManager::seqIdInternalTower);
        t.method("InitTowers", &TowerManager::InitTowers)
            .method("DestroyAllTowers", &TowerManager::DestroyAllTowers)
            .method("ClearTagsBuildSites", &TowerManager::ClearTagsBuildSites)
            .method("DisableHideUpButton", &TowerManager::DisableHideUpButton)
            .method("disableFunctionTowerSelectMenu",
                    &TowerManager::disableFunctionTowerSelectMenu);
    }

private:
    /// The "up" refresh (and the refund shown on the sell button's "price", if it has one).
    void refreshUpButton();
    void handleTap();
    engine::GameObject* upButton() const;
    static void setUpButton(engine::GameObject* up, float alpha, bool colliderOn);

    MenuPlacement buildMenuPlacement_{MenuPlacement::Mode::Mirror};
    MenuPlacement upShellMenuPlacement_{MenuPlacement::Mode::Items};
};

/// Sets the text of the child "price" of `o` (a Text or WorldText), if there is one.
void setPriceLabel(engine::GameObject& o, int price);
/// Switches every collider on `o` on or off.
void setCollidersEnabled(engine::GameObject& o, bool on);
/// Whether the primary pointer went down in this frame away from any user-interface control.
bool playFieldTapThisFrame();
