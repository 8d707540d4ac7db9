/*
 * Carries the bomb spell from the road tap to the drop and back to readiness. Update repaints the
 * menu items, then handles a tap, then places the blast circle, so the circle follows a tap in the
 * same frame while the pictures of a newly opened menu follow in the next one. Two members tie the
 * steps together: enableBomb, cleared by a drop and set again when the SpellProgress gauge
 * completes, and _TileSelected, set by a road tap and required before a bomb is created. A missing
 * menu, bar or emitter skips the work that needs it.
 */
#include "spells/SpellManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/GameManager.h"
#include "spells/SpellBombAction.h"
#include "spells/SpellButton.h"
#include "spells/SpellProgress.h"
#include "towers/ColliderManager.h"
#include "towers/DrawnCircle.h"
#include "towers/TowerManager.h"

#include <spdlog/spdlog.h>

#include <exception>
#include <vector>

namespace {
engine::Vec2 pointerWorld() {
    engine::Engine& e = engine::Engine::current();
    const engine::ScreenPoint p = e.input().pointerPosition();
    return e.renderer().screenToWorld(engine::Vec2{p.x, p.y});
}

// An emitter that is unset or gone is passed over, so callers need no check of their own.
void play(const engine::Handle<engine::ParticleEmitter>& p) {
    if (engine::ParticleEmitter* e = p.get())
        e->play();
}
void stop(const engine::Handle<engine::ParticleEmitter>& p) {
    if (engine::ParticleEmitter* e = p.get())
        e->stop();
}
} // namespace

void SpellManager::enableSpellIBombCD() {
    stop(bombParticle);
    stop(spellMenuBombParticle);
    // Cleared before the early returns below, so the bomb stops being ready even when no gauge is
    // found; in that case no fill runs to call enableSpellBomb later.
    enableBomb = false;
    if (!_SpellItens.exists())
        return;
    std::vector<engine::GameObject*> gauges;
    _SpellItens->collectTagged(kBombGaugeTag, gauges);
    if (gauges.empty())
        return;
    if (SpellProgress* gauge = gauges.front()->get<SpellProgress>())
        gauge->StartFill();
}

void SpellManager::disableSpellBomb() {
    if (_SpellMenu.exists())
        _SpellMenu->setActive(false);
    // Without a road point the item pictures are left alone, the blast circle hides and an item
    // tap creates nothing, until the next road tap sets a new one.
    _TileSelected.reset();
}

void SpellManager::enableSpellBomb() {
    enableBomb = true;
    play(bombParticle);
    play(spellMenuBombParticle);
}

engine::Vec3 SpellManager::getSpellMenuPosition(engine::Vec3 position, std::string_view /*tag*/) {
    return position;
}

void SpellManager::hideTowerMenus() {
    if (TowerManager* towers = TowerManager::Instance())
        towers->disableFunctionTowerSelectMenu();
}

// A closed menu is not repainted, so readiness may change unseen; the first Update after it opens
// brings the pictures up to date.
void SpellManager::refreshItems() {
    if (!_SpellMenu.exists() || !_SpellMenu->activeInHierarchy() || !_TileSelected.exists())
        return;
    std::vector<engine::GameObject*> items;
    _SpellMenu->collectTagged(kSpellItemTag, items);
    for (engine::GameObject* item : items) {
        const SpellButton* b = item->get<SpellButton>();
        auto* sprite = item->get<engine::SpriteRenderer>();
        if (!b || !sprite)
            continue;
        sprite->setSprite(enableBomb && b->SpellType() == SpellType::BOMB ? b->enableBuy
                                                                          : b->disableBuy);
    }
}

// Sorts one tap by priority: tower menu items first, then a road, then a spell item. At most one
// of these acts on a tap.
void SpellManager::handleTap() {
    if (!playFieldTapThisFrame())
        return;
    const ColliderManager::HitTable& hits = ColliderManager::shared().GetHitColliders();
    if (ColliderManager::entry(hits, TowerManager::kTowerButtonTag) ||
        ColliderManager::entry(hits, TowerManager::kSellTag) ||
        ColliderManager::entry(hits, TowerManager::kUpTag))
        return; // a tower menu's item: the tower menus handle the tap
    engine::Collider2D* road = ColliderManager::entry(hits, kRoadTag);
    engine::Collider2D* item = ColliderManager::entry(hits, kSpellItemTag);

    // The open menu lies over the road, so one tap can hit both a road and an item. With the bomb
    // ready such a tap belongs to the item and falls through to the drop; while it cools down the
    // item is ignored and the menu moves to the tapped point.
    if (road && (!enableBomb || !item)) {
        // Open (or move) the spell menu on the road point.
        _TileSelected = engine::Handle<engine::GameObject>(&road->gameObject());
        tappedRoadPoint = pointerWorld();
        if (_SpellMenu.exists())
            _SpellMenu->setActive(true);
        if (enableBomb)
            play(spellMenuBombParticle);
        if (_SpellMenu.exists()) {
            const engine::Vec3 at = getSpellMenuPosition(
                engine::Vec3{tappedRoadPoint, road->gameObject().transform.position().z},
                road->gameObject().tag);
            // Only x and y follow the tap; the menu keeps its own z, whatever depth the road has.
            _SpellMenu->transform.setPosition(
                engine::Vec3{at.x, at.y, _SpellMenu->transform.position().z});
        }
        hideTowerMenus();
        return;
    }
    // Reached with or without a road under the item, since the drop uses the point remembered from
    // the earlier road tap and not the present pointer position.
    if (enableBomb && item) {
        // Drop the item's spell on the chosen road point.
        const SpellButton* b = item->gameObject().get<SpellButton>();
        if (b && !b->SpellObject().empty() && _TileSelected.exists()) {
            // x and y come from the remembered tap, z from the road object chosen then. A tap at
            // (3, 1) on a road at z 2 puts the bomb at (3, 1, 2).
            const engine::Vec3 at{tappedRoadPoint, _TileSelected->transform.position().z};
            if (GameManager* gm = GameManager::Instance())
                gm->InstantiateObject(b->SpellObject(), at);
            else
                scene().instantiate(b->SpellObject(), at);
        }
        enableSpellIBombCD();
        if (_SpellMenu.exists())
            _SpellMenu->setActive(false);
        hideTowerMenus();
        enableBomb = false;
    }
}

// Gives the first BOMB item that names a template, or null. The item belongs to the menu, so the
// caller must not delete it.
const SpellButton* SpellManager::bombItem() const {
    if (!_SpellMenu.exists())
        return nullptr;
    for (const SpellButton* b : _SpellMenu->getAllInChildren<SpellButton>(true))
        if (b->SpellType() == SpellType::BOMB && !b->SpellObject().empty())
            return b;
    return nullptr;
}

float SpellManager::bombBlastRadius() const {
    const SpellButton* item = bombItem();
    if (!item)
        return 0.0f;
    // Reads the radius from the template's prototype, so no bomb has to be created to measure it.
    // Loading may throw; the handler turns that into 0, which refreshBlastCircle takes as nothing
    // to show.
    try {
        const engine::Template& bomb = item->SpellObject().get();
        const auto* circle =
            bomb.prototype ? bomb.prototype->get<engine::CircleCollider2D>() : nullptr;
        return circle ? SpellBombAction::upgradedRadius(circle->radius) : 0.0f;
    } catch (const std::exception& e) {
        spdlog::error("SpellManager: the bomb template '{}' of the spell menu cannot be loaded: "
                      "{}; the blast circle is not shown",
                      item->SpellObject().path(), e.what());
        return 0.0f;
    }
}

void SpellManager::refreshBlastCircle() {
    if (!_SpellMenu.exists())
        return;
    engine::GameObject* circle = _SpellMenu->find(kBlastCircleName);
    if (!circle)
        return;
    const bool open = _SpellMenu->activeInHierarchy() && _TileSelected.exists();
    // A radius of 0 stands for every reason to hide the circle: menu closed, no road point, bomb
    // not ready, or no usable template.
    const float radius = open && enableBomb ? bombBlastRadius() : 0.0f;
    if (radius <= 0.0f) {
        if (circle->activeSelf())
            circle->setActive(false);
        return;
    }
    // The bomb falls on the road point the menu stands on.
    const engine::Vec3 menu = _SpellMenu->transform.position();
    circle->transform.setPosition(engine::Vec3{tappedRoadPoint, menu.z});
    // The picture spans 10 units at scale 1 and so covers a radius of 5; a blast radius of 2.5
    // needs scale 0.5.
    const float scale = radius * static_cast<float>(DrawnCircle::kScalePerRadius);
    circle->transform.localScale = engine::Vec3{scale, scale, 0.0f};
    // Switched on only after it is placed and scaled, so it does not appear with the values of an
    // earlier tap.
    if (!circle->activeSelf())
        circle->setActive(true);
}

void SpellManager::Start() {
    if (!spellMenuBombParticle.exists() && _SpellMenu.exists())
        spellMenuBombParticle = engine::Handle<engine::ParticleEmitter>(
            _SpellMenu->getInChildren<engine::ParticleEmitter>(true));
    if (!bombParticle.exists() && _SpellItens.exists())
        bombParticle = engine::Handle<engine::ParticleEmitter>(
            _SpellItens->getInChildren<engine::ParticleEmitter>(true));
}

void SpellManager::Update() {
    refreshItems();
    handleTap();
    refreshBlastCircle();
}
