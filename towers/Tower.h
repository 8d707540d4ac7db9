#pragma once
// A tower standing on a build site. It is an Enemy whose exchangeable state is its attack:
// PatrolTowerState until an enemy comes into range (then the attack state of its type),
// SlowTowerState or PoisonTowerAtackState for the aura towers. Its range is the circular
// trigger collider on its own object; the contacts reach the state through Enemy.
//
// Each frame, after its state, the tower takes its part of the taps on the tower menus:
// only the selected tower (TowerManager::_TowerSelected, matched by Id) acts on "up"
// (upgrade to `upgradedTower`), the sell button ("ShellTower") and a tower body
// ("TowerCollider": opens the upgrade-and-sell menu on that tower).
//
// Template (content/templates/towers/*.json): range CircleCollider2D trigger on layer
// "Tower"; a child "TowerCollider" (tag and layer "TowerCollider", the tap area); a child
// "circleCollider" (inactive, SpriteRenderer art/shots/range_circle.svg and DrawnCircle);
// launch points "bulletSpawn"("2", "3"); an Animator with the facing booleans.

#include "actors/Enemy.h"
#include "engine/core/Template.h"
#include "towers/TowerType.h"

#include <memory>
#include <vector>

class IEnemyState;

class Tower : public Enemy {
public:
    // ---- Set in the template ------------------------------------------------------------
    engine::TemplateRef projectile;                  ///< what the tower fires; none for auras
    int towerSellPrice = 0;                          ///< gold paid back when sold
    int towerPrice = 0;                              ///< gold to build it, or to upgrade into it
    engine::Handle<engine::GameObject> _TileBuilded; ///< the build site it stands on
    engine::TemplateRef upgradedTower;               ///< the next level, or none at the last
    TowerType towerType = TowerType::CANNON_TOWER;
    int internalId = 0; ///< tower kind: key of its upgrade record and of the level's list

    /// Enemy's start-up, then the first state by type: PoisonTowerAtackState for
    /// POISON_TOWER, SlowTowerState for SLOW_TOWER, PatrolTowerState for every other.
    void Start() override;
    /// Every frame: the state (Enemy's update), then the tower's tap handling.
    void Update() override;
    /// A collider entering the range goes to the state. One that enters before the first
    /// state is set (a tower bought while enemies stand in its range: the physics step that
    /// finds them comes before the tower's Start) is kept and handed to the first state.
    void OnTriggerEnter(engine::Collider2D& other) override;
    /// A collider leaving the range goes to the state, or is forgotten before it has one.
    void OnTriggerExit(engine::Collider2D& other) override;

    /// The attack state chosen for `type` when an enemy first comes into range (null for
    /// SLOW_TOWER, which keeps its state).
    static std::unique_ptr<IEnemyState> attackStateFor(TowerType type);

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        Enemy::reflect(t);
        t.field("projectile", &Tower::projectile)
            .field("towerSellPrice", &Tower::towerSellPrice)
            .field("towerPrice", &Tower::towerPrice)
            .field("_TileBuilded", &Tower::_TileBuilded)
            .field("upgradedTower", &Tower::upgradedTower)
            .field("towerType", &Tower::towerType)
            .field("internalId", &Tower::internalId);
    }

private:
    void handleTap();

    /// Colliders that entered the range before the first state was set, in arrival order.
    std::vector<engine::Handle<engine::Collider2D>> earlyContacts_;
};
