/*
 * Turns a button's template into its Tower data and a picture name into the matching face.
 * showSprite sets the picture and derives the locked state from its name, and showLockedFace then
 * switches price, plate and shop label; towerOfTemplate is the lookup shared with TowerManager.
 */
#include "towers/TowerButton.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "towers/Tower.h"

#include <spdlog/spdlog.h>

const Tower* TowerButton::towerTemplate() const {
    return towerOfTemplate(towerObject);
}

void TowerButton::showSprite(const std::string& sprite) {
    if (engine::SpriteRenderer* r = get<engine::SpriteRenderer>())
        r->setSprite(sprite);
    // With notBuyed unset the button never counts as locked, even when the name passed is empty
    // too.
    showLockedFace(!notBuyed.empty() && sprite == notBuyed);
}

void TowerButton::showLockedFace(bool locked) {
    lockedFace_ = locked;
    engine::GameObject& o = gameObject();
    if (engine::GameObject* price = o.find(kPriceName); price && price->activeSelf() == locked)
        price->setActive(!locked);
    engine::GameObject* plate = o.find(kPlateName);
    if (!plate)
        return;
    // The plate and labels are changed only when they differ, as this repeats every frame.
    if (engine::SpriteRenderer* r = plate->get<engine::SpriteRenderer>()) {
        const std::string& picture = locked ? lockedPlate : pricePlate;
        if (!picture.empty() && r->sprite != picture)
            r->setSprite(picture);
    }
    if (engine::GameObject* shop = plate->find(kShopLabelName);
        shop && shop->activeSelf() != locked)
        shop->setActive(locked);
}

const Tower* towerOfTemplate(const engine::TemplateRef& t) {
    if (t.empty())
        return nullptr;
    // A template that fails to load is logged and then looks to callers like no tower.
    try {
        const engine::Template& tpl = t.get();
        return tpl.prototype ? tpl.prototype->get<Tower>() : nullptr;
    } catch (const std::exception& e) {
        spdlog::error("Tower template '{}' cannot be loaded: {}", t.path(), e.what());
        return nullptr;
    }
}
