/*
 * Runs the build menu, the upgrade-and-sell menu and the list of standing towers. Each Update
 * first refreshes both menus from the level's gold and the unlocked kinds, then handles a tap: a
 * free site opens the build menu and is kept in _TileSelected, and a button buys its tower for
 * that site. _TowerSelected links the steps: createTower sets it, while the range circle, the
 * upgrade preview and each Tower's own tap handling read it. Callers therefore have to watch
 * whether they act before or after it changes.
 */
#include "towers/TowerManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "game/GameManager.h"
#include "spells/SpellManager.h"
#include "towers/BuildTile.h"
#include "towers/ColliderManager.h"
#include "towers/ColliderUtil.h"
#include "towers/DrawnCircle.h"
#include "towers/Tower.h"
#include "towers/TowerButton.h"
#include "towers/TowerUpgrades.h"

#include <algorithm>
#include <string>

// Looks through the components by cast and writes to every TextLabel on the price child. An object
// without that child is left as it is.
void setPriceLabel(engine::GameObject& o, int price) {
    if (engine::GameObject* label = o.find(TowerManager::kPriceName)) {
        for (const auto& c : label->components())
            if (auto* text = dynamic_cast<engine::TextLabel*>(c.get()))
                text->setText(std::to_string(price));
    }
}

// The cast to the base class catches every collider shape, and a collider already in the wanted
// state is not set again.
void setCollidersEnabled(engine::GameObject& o, bool on) {
    for (const auto& c : o.components())
        if (auto* collider = dynamic_cast<engine::Collider2D*>(c.get()))
            if (collider->enabled() != on)
                collider->setEnabled(on);
}

// Both tap handlers, here and in Tower, start with this test, so a press on a UI control does not
// also build, sell or select behind it.
bool playFieldTapThisFrame() {
    engine::Engine& e = engine::Engine::current();
    return e.input().pointerDown() && !e.ui().pointerOverControl();
}

namespace {
// Without a game manager the gold counts as 0, so anything with a price above 0 is too dear.
int levelGold() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->TotalLevelDataMoney() : 0;
}

void closeSpellMenu() {
    if (SpellManager* spells = SpellManager::Instance())
        spells->disableSpellBomb();
}
} // namespace

void TowerManager::Awake() {
    ColliderManager::shared();
}

void TowerManager::InitTowers() {
    if (!listTowersOptions.exists())
        return;
    GameManager* gm = GameManager::Instance();
    if (!gm)
        return;
    for (engine::GameObject* button :
         gm->FindObjectsInChilds(kTowerButtonTag, listTowersOptions.get())) {
        TowerButton* b = button->get<TowerButton>();
        const Tower* t = b ? b->towerTemplate() : nullptr;
        // A button whose template gives no tower keeps its present look and colliders.
        if (!t)
            continue;
        setPriceLabel(*button, t->towerPrice);
        const bool owned = towerKindOwned(t->internalId);
        if (owned && towerKindAllowed(t->internalId)) {
            setCollidersEnabled(*button, true);
            // Too little gold changes only the picture: with 70 gold and a price of 100 the button
            // shows disableBuy but its colliders stay on, and handleTap refuses the purchase. Gold
            // equal to the price is enough.
            b->showSprite(levelGold() < t->towerPrice ? b->disableBuy : b->enableBuy);
        } else if (owned) {
            b->showSprite(b->disableBuy);
            setCollidersEnabled(*button, false);
        } else {
            b->showSprite(b->notBuyed);
            setCollidersEnabled(*button, false);
        }
    }
}

void TowerManager::RegisterTower(engine::GameObject* tower) {
    if (tower)
        BuyTowerList.emplace_back(tower);
}

void TowerManager::DestroyTower(engine::GameObject* tower) {
    // Compares addresses, so the list entry goes even if the object is no longer live. Only a live
    // object is then handed to the scene.
    std::erase_if(BuyTowerList, [tower](const auto& h) { return h.address() == tower; });
    if (tower && tower->isLive())
        scene().destroy(tower);
}

void TowerManager::DestroyAllTowers() {
    for (const auto& tower : BuyTowerList)
        if (tower.exists() && tower->isLive())
            scene().destroy(tower.get());
    BuyTowerList.clear();
}

// Gives the listed sites that still exist the tag handleTap looks for, then forgets the list.
void TowerManager::ClearTagsBuildSites() {
    for (const auto& site : BuildList)
        if (site.exists())
            site->tag = kFreeSiteTag;
    BuildList.clear();
}

void TowerManager::buyTower(int price) {
    if (GameManager* gm = GameManager::Instance())
        gm->subtractMoney(price);
}

// Works on whichever tower is selected at the call, so hide the circle before changing
// _TowerSelected and show it afterwards.
void TowerManager::enableDisableRangeCircle(bool enable) {
    if (!_TowerSelected.exists())
        return;
    if (engine::GameObject* circle = _TowerSelected->find(kRangeCircleName))
        circle->setActive(enable);
}

engine::GameObject* TowerManager::upButton() const {
    return listUpShellMenu.exists() ? listUpShellMenu->find(kUpButtonName) : nullptr;
}

void TowerManager::setUpButton(engine::GameObject* up, float alpha, bool colliderOn) {
    if (!up)
        return;
    // Maps opacity 0 to 1 onto a byte, with 0.5 added to round: 1.0 gives 255.5, cut to 255, 0.5
    // gives 128 and 0.0 gives 0. Values outside that range do not fit the byte.
    if (auto* sprite = up->get<engine::SpriteRenderer>())
        sprite->color.a = static_cast<std::uint8_t>(alpha * 255.0f + 0.5f);
    // The price plate and label fade with the button.
    for (const auto& child : up->children())
        if (auto* sprite = child->get<engine::SpriteRenderer>())
            sprite->color.a = static_cast<std::uint8_t>(alpha * 255.0f + 0.5f);
    if (engine::GameObject* label = up->find(kPriceName))
        for (const auto& c : label->components())
            if (auto* text = dynamic_cast<engine::TextLabel*>(c.get())) {
                engine::Color col = text->getColor();
                col.a = static_cast<std::uint8_t>(alpha * 255.0f + 0.5f);
                text->setColor(col);
            }
    setCollidersEnabled(*up, colliderOn);
}

// Lasts only until refreshUpButton next runs with the menu open, which sets the button again from
// the selected tower.
void TowerManager::DisableHideUpButton() {
    setUpButton(upButton(), 0.0f, false);
}

// Closes both menus but leaves _TowerSelected as it is. The circle goes through that selection.
void TowerManager::disableFunctionTowerSelectMenu() {
    enableDisableRangeCircle(false);
    if (listUpShellMenu.exists())
        listUpShellMenu->setActive(false);
    if (listTowersOptions.exists())
        listTowersOptions->setActive(false);
}

void TowerManager::placeBuildMenu(engine::Vec2 spot) {
    if (listTowersOptions.exists())
        buildMenuPlacement_.place(*listTowersOptions.get(), spot);
}

void TowerManager::placeUpShellMenu(engine::Vec2 spot) {
    if (listUpShellMenu.exists())
        upShellMenuPlacement_.place(*listUpShellMenu.get(), spot);
}

Tower* TowerManager::selectedTower() const {
    return _TowerSelected.exists() ? _TowerSelected->get<Tower>() : nullptr;
}

Tower* TowerManager::buildTowerOnSite(const engine::TemplateRef& t, engine::GameObject& site,
                                      int price) {
    // Once the tag changes, a further tap on this spot no longer finds a free site.
    site.tag = kFullSiteTag;
    Tower* tower = createTower(t, site.transform.position(), &site);
    if (tower) {
        if (auto* sprite = tower->get<engine::SpriteRenderer>()) {
            const BuildTile* bt = site.get<BuildTile>();
            // The enum value of the site's BuildTilePosition serves directly as the drawing order;
            // a site without a BuildTile counts as BACK.
            sprite->order = static_cast<int>(bt ? bt->BuildTilePosition : BuildTilePosition::BACK);
        }
    }
    // Relies on createTower having just made the new tower the selection.
    RegisterTower(_TowerSelected.get());
    buyTower(price);
    return tower;
}

Tower* TowerManager::createTower(const engine::TemplateRef& t, engine::Vec3 position,
                                 engine::GameObject* site) {
    engine::GameObject* o = scene().instantiate(t, position);
    if (!o)
        return nullptr;
    Tower* tower = o->get<Tower>();
    _TowerSelected = engine::Handle<engine::GameObject>(o);
    if (tower) {
        // The Id is taken before the counter rises, so each tower made here gets its own number.
        // Tower::handleTap compares it to decide which tower answers a tap.
        tower->Id = seqIdInternalTower;
        tower->_TileBuilded = engine::Handle<engine::GameObject>(site);
    }
    ++seqIdInternalTower;
    o->transform.setPosition(position);
    return tower;
}

void TowerManager::refreshUpgradeRange() {
    engine::GameObject* preview =
        listUpShellMenu.exists() ? listUpShellMenu->find(kUpgradeRangeName) : nullptr;
    if (!preview)
        return;
    // The menu can be used without another check, since a preview was found below it. A closed
    // menu counts as no selection, which hides the preview further down.
    const Tower* selected = listUpShellMenu->activeInHierarchy() ? selectedTower() : nullptr;
    const Tower* next = selected ? towerOfTemplate(selected->upgradedTower) : nullptr;
    // The range is read from the next level's prototype, so no tower has to be created for the
    // preview.
    const auto* range = next ? next->get<engine::CircleCollider2D>() : nullptr;
    if (!range || !towerKindOwned(next->internalId) || !towerKindAllowed(next->internalId)) {
        if (preview->activeSelf())
            preview->setActive(false);
        return;
    }
    // Where the upgraded tower's range will lie: the tower's place plus its trigger's offset
    // (the range circle's own centre, as every level keeps the offset).
    const engine::Vec2 centre = selected->transform().position().xy() + range->offset;
    // For example, a tower at (3, 1) with a trigger offset of (0, 0.5) puts the centre at (3,
    // 1.5). The depth comes from the menu.
    preview->transform.setPosition(engine::Vec3{centre, listUpShellMenu->transform.position().z});
    const float scale = range->radius * static_cast<float>(DrawnCircle::kScalePerRadius);
    preview->transform.localScale = engine::Vec3{scale, scale, 0.0f};
    if (!preview->activeSelf())
        preview->setActive(true);
}

void TowerManager::refreshUpButton() {
    // Comes before the early returns because it also has to hide the preview when the menu is
    // closed or nothing is selected.
    refreshUpgradeRange();
    if (!listUpShellMenu.exists() || !listUpShellMenu->activeInHierarchy())
        return;
    Tower* selected = selectedTower();
    if (!selected)
        return;
    // The sell button shows what the sale pays back.
    for (engine::GameObject* sell :
         GameManager::Instance()
             ? GameManager::Instance()->FindObjectsInChilds(kSellTag, listUpShellMenu.get())
             : std::vector<engine::GameObject*>{})
        setPriceLabel(*sell, selected->towerSellPrice);
    engine::GameObject* up = upButton();
    if (!up)
        return;
    const Tower* next = towerOfTemplate(selected->upgradedTower);
    // No next level: the button is fully transparent and its colliders are off, so it takes no
    // tap.
    if (!next) {
        setUpButton(up, 0.0f, false);
        return;
    }
    setPriceLabel(*up, next->towerPrice);
    if (!towerKindOwned(next->internalId) || !towerKindAllowed(next->internalId)) {
        DisableHideUpButton();
        return;
    }
    // With a price of 100, 100 gold gives a full button that can be tapped, while 99 gives the
    // dimmed one with its colliders off. Tower::handleTap depends on this, as it does not compare
    // the gold itself.
    if (levelGold() >= next->towerPrice)
        setUpButton(up, 1.0f, true);
    else
        setUpButton(up, kUpUnaffordableAlpha, false);
}

void TowerManager::handleTap() {
    if (!playFieldTapThisFrame())
        return;
    const ColliderManager::HitTable& hits = ColliderManager::shared().GetHitColliders();
    engine::Collider2D* site = ColliderManager::entry(hits, kFreeSiteTag);
    engine::Collider2D* button = ColliderManager::entry(hits, kTowerButtonTag);

    // Tested before the site, so a menu button lying over a free site wins. A refused purchase
    // also ends here and leaves the menu open.
    if (button) {
        // Buy the button's tower on the site of the open build menu.
        TowerButton* b = button->gameObject().get<TowerButton>();
        const Tower* t = b ? b->towerTemplate() : nullptr;
        if (!t || !_TileSelected.exists() || levelGold() < t->towerPrice)
            return;
        buildTowerOnSite(b->towerObject, *_TileSelected.get(), t->towerPrice);
        if (listTowersOptions.exists())
            listTowersOptions->setActive(false);
        closeSpellMenu();
        return;
    }
    if (site) {
        // Open the build menu on a free site.
        enableDisableRangeCircle(false);
        if (listUpShellMenu.exists())
            listUpShellMenu->setActive(false);
        engine::GameObject& siteObject = site->gameObject();
        placeBuildMenu(siteObject.transform.position().xy());
        // The purchase comes with a later tap on a button, so the site has to be remembered until
        // then.
        _TileSelected = engine::Handle<engine::GameObject>(&siteObject);
        if (listTowersOptions.exists())
            listTowersOptions->setActive(true);
        closeSpellMenu();
        return;
    }
    // A tower answers taps only while one is selected, so with no selection a tap on a body would
    // reach none of them. Selecting the tapped body's parent gives that tower the match its own
    // handleTap needs.
    if (!selectedTower())
        if (engine::Collider2D* body = ColliderUtil::HaveAllLayersColliderWithTag(kTowerBodyTag))
            if (engine::GameObject* parent = body->gameObject().parent())
                _TowerSelected = engine::Handle<engine::GameObject>(parent);
}

void TowerManager::Update() {
    // The menus are refreshed before the tap is handled, so what a purchase changes in gold shows
    // on the buttons at the next Update.
    InitTowers();
    refreshUpButton();
    handleTap();
}
