/*
 * Runs a tower from its first state to its upgrade or sale. Range contacts go through Enemy to the
 * current state; those that arrive before there is one wait in earlyContacts_ until Start sets it
 * and replays them. Every frame the state runs first, then handleTap, which reads the shared hit
 * table and works through TowerManager to replace the selected tower, sell it or open the menu on
 * a tapped one.
 */
#include "towers/Tower.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/GameManager.h"
#include "spells/SpellManager.h"
#include "towers/AttackExplodeTowerState.h"
#include "towers/AttackTowerState.h"
#include "towers/ColliderManager.h"
#include "towers/DoubleAttackTowerState.h"
#include "towers/PatrolTowerState.h"
#include "towers/PoisonTowerAtackState.h"
#include "towers/SlowTowerState.h"
#include "towers/TowerManager.h"
#include "towers/TripleAttackTowerState.h"

void Tower::Start() {
    Enemy::Start();
    switch (towerType) {
    case TowerType::POISON_TOWER:
        ChangeState(std::make_unique<PoisonTowerAtackState>());
        break;
    case TowerType::SLOW_TOWER:
        ChangeState(std::make_unique<SlowTowerState>());
        break;
    default:
        ChangeState(std::make_unique<PatrolTowerState>());
        break;
    }
    // Enemies the range found before the state was set.
    const std::vector<engine::Handle<engine::Collider2D>> early = std::move(earlyContacts_);
    earlyContacts_.clear();
    // A waiting collider may have gone since it entered: its handle then gives null, or its object
    // is no longer live, and it is skipped. The rest go to Enemy in arrival order.
    for (const auto& c : early)
        if (engine::Collider2D* collider = c.get(); collider && collider->gameObject().isLive())
            Enemy::OnTriggerEnter(*collider);
}

void Tower::OnTriggerEnter(engine::Collider2D& other) {
    if (!CurrentState()) {
        earlyContacts_.emplace_back(&other);
        return;
    }
    Enemy::OnTriggerEnter(other);
}

void Tower::OnTriggerExit(engine::Collider2D& other) {
    if (!CurrentState()) {
        // Matched by address, without resolving the handle. If the entry stayed, Start would
        // report an enemy that has already left the range.
        std::erase_if(earlyContacts_, [&other](const auto& c) { return c.address() == &other; });
        return;
    }
    Enemy::OnTriggerExit(other);
}

std::unique_ptr<IEnemyState> Tower::attackStateFor(TowerType type) {
    // The second levels differ: CANNON_TOWER_2 keeps the single attack state while ARROW_TOWER_2
    // moves to the double one. With no default label, a compiler that checks switches can point
    // out a new TowerType missing here; such a value would return null.
    switch (type) {
    case TowerType::CANNON_TOWER:
    case TowerType::CANNON_TOWER_2:
    case TowerType::ARROW_TOWER:
        return std::make_unique<AttackTowerState>();
    case TowerType::CANNON_TOWER_3:
    case TowerType::ARROW_TOWER_3:
        return std::make_unique<TripleAttackTowerState>();
    case TowerType::ARROW_TOWER_2:
        return std::make_unique<DoubleAttackTowerState>();
    case TowerType::POISON_TOWER:
        return std::make_unique<PoisonTowerAtackState>();
    case TowerType::LAVA_TOWER:
        return std::make_unique<AttackExplodeTowerState>();
    case TowerType::SLOW_TOWER:
        break;
    }
    return nullptr;
}

void Tower::Update() {
    Enemy::Update();
    handleTap();
}

void Tower::handleTap() {
    if (!playFieldTapThisFrame())
        return;
    TowerManager* manager = TowerManager::Instance();
    if (!manager)
        return;
    Tower* selected = manager->selectedTower();
    // Every tower runs this on the same tap, and the Id match picks the one that acts. createTower
    // numbers towers from a rising counter, which keeps their Ids apart.
    if (!selected || selected->Id != Id)
        return;
    // Where the hits overlap, up wins over sell and sell over body, as the first two branches
    // return.
    const ColliderManager::HitTable& hits = ColliderManager::shared().GetHitColliders();
    engine::Collider2D* up = ColliderManager::entry(hits, TowerManager::kUpTag);
    engine::Collider2D* sell = ColliderManager::entry(hits, TowerManager::kSellTag);
    engine::Collider2D* body = ColliderManager::entry(hits, TowerManager::kTowerBodyTag);
    SpellManager* spells = SpellManager::Instance();
    GameManager* gm = GameManager::Instance();

    if (up) {
        // Replace the selected tower by its next level, on the same site.
        const engine::Vec3 position = selected->transform().position();
        engine::GameObject* site = selected->_TileBuilded.get();
        const engine::TemplateRef next = selected->upgradedTower;
        if (next.empty())
            return;
        // Position, site and template were taken out above because selected must not be used once
        // its object is destroyed. createTower makes the new tower the selection, which
        // RegisterTower then reads. Gold is not compared here: refreshUpButton turns the button's
        // colliders off while the next level costs too much.
        manager->DestroyTower(&selected->gameObject());
        Tower* tower = manager->createTower(next, position, site);
        if (manager->listTowersOptions.exists())
            manager->listTowersOptions->setActive(false);
        if (manager->listUpShellMenu.exists())
            manager->listUpShellMenu->setActive(false);
        manager->RegisterTower(manager->_TowerSelected.get());
        if (tower)
            manager->buyTower(tower->towerPrice);
        if (spells)
            spells->disableSpellBomb();
        return;
    }
    if (sell) {
        // TowerManager::handleTap looks for this tag, so the site can be built on again.
        if (selected->_TileBuilded.exists())
            selected->_TileBuilded->tag = TowerManager::kFreeSiteTag;
        if (gm)
            gm->addMoney(towerSellPrice);
        manager->DestroyTower(&selected->gameObject());
        manager->_TowerSelected.reset();
        if (manager->listUpShellMenu.exists())
            manager->listUpShellMenu->setActive(false);
        if (spells)
            spells->disableSpellBomb();
        return;
    }
    if (body) {
        // The circle calls act on the current selection, so the old circle is hidden before
        // _TowerSelected changes and the new one shown after.
        manager->enableDisableRangeCircle(false);
        if (manager->listTowersOptions.exists())
            manager->listTowersOptions->setActive(false);
        if (spells)
            spells->disableSpellBomb();
        // Stays hidden until refreshUpButton works out the next level of the new selection.
        manager->DisableHideUpButton();
        engine::GameObject* tapped = body->gameObject().parent();
        if (manager->listUpShellMenu.exists()) {
            manager->listUpShellMenu->setActive(true);
            if (tapped)
                manager->placeUpShellMenu(tapped->transform.position().xy());
        }
        manager->_TowerSelected = engine::Handle<engine::GameObject>(tapped);
        manager->enableDisableRangeCircle(true);
        // Reads both the menu's active state and the selection, so it follows both changes.
        manager->refreshUpgradeRange();
    }
}
