/*
 * Draws the pictures of a hidden level from inside the UI draw phase. drawUi asks hiddenLevel for
 * the level, lets drawablesOf filter and sort its pictures, and has each one draw itself. The list
 * is built anew on each draw, so no drawable pointer is kept between frames.
 */
#include "screens/LevelBackdrop.h"

#include "engine/core/GameObject.h"
#include "engine/render/Drawable.h"
#include "game/GameManager.h"

#include <algorithm>

namespace {
/// Whether `d` would draw if `level` were shown: enabled, visible, world space, and every
/// object from its own up to (not including) the level active.
bool wouldDraw(const engine::Drawable& d, const engine::GameObject& level) {
    if (!d.enabled() || !d.visible || d.screenSpace())
        return false;
    // The walk stops below the level because the level itself is inactive here; testing it too
    // would reject every picture.
    for (const engine::GameObject* o = &d.gameObject(); o && o != &level; o = o->parent())
        if (!o->activeSelf() || !o->isLive())
            return false;
    return true;
}
} // namespace

engine::GameObject* LevelBackdrop::hiddenLevel() const {
    GameManager* gm = GameManager::Instance();
    if (!gm)
        return nullptr;
    engine::GameObject* level = gm->LevelSelected.get();
    return level && level->isLive() && !level->activeInHierarchy() ? level : nullptr;
}

std::vector<engine::Drawable*> LevelBackdrop::drawablesOf(const engine::GameObject& level) {
    std::vector<engine::Drawable*> out;
    for (engine::Drawable* d : level.getAllInChildren<engine::Drawable>(true))
        if (wouldDraw(*d, level))
            out.push_back(d);
    // Layer outranks order: layer 0 with order 5 draws before layer 1 with order 0.
    std::stable_sort(out.begin(), out.end(),
                     [](const engine::Drawable* a, const engine::Drawable* b) {
                         if (a->sortingLayer != b->sortingLayer)
                             return a->sortingLayer < b->sortingLayer;
                         if (a->order != b->order)
                             return a->order < b->order;
                         return a->sequence() < b->sequence();
                     });
    return out;
}

void LevelBackdrop::drawUi(engine::Renderer& renderer, const engine::UiLayout&) {
    // Reset before the early return, so a draw without a hidden level reports 0, not the previous
    // count.
    drawn_ = 0;
    engine::GameObject* level = hiddenLevel();
    if (!level)
        return;
    for (engine::Drawable* d : drawablesOf(*level)) {
        d->draw(renderer);
        ++drawn_;
    }
}
