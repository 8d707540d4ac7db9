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
}

const Tower* towerOfTemplate(const engine::TemplateRef& t) {
    if (t.empty())
        return nullptr;
    try {
        const engine::Template& tpl = t.get();
        return tpl.prototype ? tpl.prototype->get<Tower>() : nullptr;
    } catch (const std::exception& e) {
        spdlog::error("Tower template '{}' cannot be loaded: {}", t.path(), e.what());
        return nullptr;
    }
}
