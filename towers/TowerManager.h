#pragma once
// The tower registry and the two in-level tower menus of a level: the build menu
// (`listTowersOptions`, its tower buttons tagged "TowerType") and the upgrade-and-sell menu
// (`listUpShellMenu`). One per scene, reached through Singleton.
//
// The level flow uses it to refresh the build menu when a level starts (InitTowers), to
// take every tower down when an attempt is reset (DestroyAllTowers, then
// ClearTagsBuildSites) and to close the tower menus (disableFunctionTowerSelectMenu).
//
// Scene set-up (content), on the "GameManager" object or its own:
//   { "type": "TowerManager", "listTowersOptions": "Canvas/.../TowerMenu",
//     "listUpShellMenu": "Canvas/.../UpShellMenu" }

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/singleton/Singleton.h"

#include <vector>

class TowerManager : public Singleton<TowerManager> {
public:
    /// Tag of the tower buttons below the build menu.
    static constexpr const char* kTowerButtonTag = "TowerType";
    /// Tag of a free build site.
    static constexpr const char* kFreeSiteTag = "BuildSite";
    /// Name of the child of a tower that shows its range.
    static constexpr const char* kRangeCircleName = "circleCollider";

    engine::Handle<engine::GameObject> listTowersOptions; ///< the build menu
    engine::Handle<engine::GameObject> listUpShellMenu;   ///< the upgrade-and-sell menu
    engine::Handle<engine::GameObject> _TowerSelected;    ///< tower the menus act on, or none
    engine::Handle<engine::GameObject> _TileSelected;     ///< site of the build menu, or none
    /// Towers built in this level and still standing, in building order.
    std::vector<engine::Handle<engine::GameObject>> BuyTowerList;
    /// Build sites whose tags ClearTagsBuildSites resets (set in the scene; empty unless set).
    std::vector<engine::Handle<engine::GameObject>> BuildList;
    int seqIdInternalTower = 0; ///< next tower instance number; only counts up

    /// Refreshes the tower buttons of the build menu: every active object tagged "TowerType"
    /// below `listTowersOptions` is asked to "RefreshTowerButton" (the button shows its
    /// price and whether it can be bought). While the menu is hidden no button is listed.
    /// Runs at the start of every frame and when a level starts.
    void InitTowers();
    /// Appends a new tower to BuyTowerList.
    void RegisterTower(engine::GameObject* tower);
    /// Removes the tower from BuyTowerList and destroys it.
    void DestroyTower(engine::GameObject* tower);
    /// Destroys every tower of BuyTowerList, then empties the list.
    void DestroyAllTowers();
    /// Tags every site of BuildList "BuildSite" again, then empties BuildList.
    void ClearTagsBuildSites();
    /// Shows (true) or hides (false) the range circle of the selected tower, if it has one.
    void enableDisableRangeCircle(bool enable);
    /// Range circle off; hides the upgrade-and-sell menu and the build menu.
    void disableFunctionTowerSelectMenu();

    /// Every frame: InitTowers().
    void Update() override;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("listTowersOptions", &TowerManager::listTowersOptions)
            .field("listUpShellMenu", &TowerManager::listUpShellMenu)
            .field("BuildList", &TowerManager::BuildList);
        t.method("InitTowers", &TowerManager::InitTowers)
            .method("DestroyAllTowers", &TowerManager::DestroyAllTowers)
            .method("ClearTagsBuildSites", &TowerManager::ClearTagsBuildSites)
            .method("disableFunctionTowerSelectMenu",
                    &TowerManager::disableFunctionTowerSelectMenu);
    }
};
