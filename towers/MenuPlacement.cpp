#include "towers/MenuPlacement.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace {
/// The layouts tried before the menu is moved: as made, top to bottom, left to right, both.
constexpr engine::Vec2 kMirrors[] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
/// Directions of the search for a free spot, nearest the vertical first.
constexpr engine::Vec2 kDirections[] = {{0, -1}, {0, 1},   {1, 0}, {-1, 0},
                                        {1, -1}, {-1, -1}, {1, 1}, {-1, 1}};
/// Whether `o` or an active object below it draws an interface picture over the screen
/// point `s` (texts alone, like the countdown's big numbers, pass and hide nothing for long).
bool drawsOver(const engine::GameObject& o, engine::Vec2 s) {
    if (!o.isLive() || !o.activeSelf())
        return false;
    if (const auto* rect = o.get<engine::UiRect>())
        for (const auto& c : o.components())
            if (const auto* g = dynamic_cast<const engine::Image*>(c.get()))
                if (g->isLive() && g->enabled() &&
                    g->drawColor().a > MenuPlacement::kSeeThroughAlpha &&
                    rect->screenRect().contains(s))
                    return true;
    for (const auto& child : o.children())
        if (drawsOver(*child, s))
            return true;
    return false;
}
} // namespace

bool MenuPlacement::coveredByInterface(engine::Vec2 s) {
    engine::Engine& e = engine::Engine::current();
    if (e.ui().controlAt(s))
        return true;
    for (const engine::Canvas* canvas : e.scene().findObjectsOfType<engine::Canvas>())
        if (canvas->isActiveAndEnabled() && canvas->isRoot() && drawsOver(canvas->gameObject(), s))
            return true;
    return false;
}

bool MenuPlacement::tappable(engine::Vec2 world) {
    engine::Engine& e = engine::Engine::current();
    const engine::Vec2 s = e.renderer().worldToScreen(world);
    if (s.x < 0.0f || s.y < 0.0f || s.x > float(e.renderer().logicalWidth()) ||
        s.y > float(e.renderer().logicalHeight()))
        return false;
    return !coveredByInterface(s);
}

void MenuPlacement::learn(engine::GameObject& menu) {
    menu_ = engine::Handle<engine::GameObject>(&menu);
    items_.clear();
    for (const auto& child : menu.children()) {
        const auto* collider = child->get<engine::Collider2D>();
        if (!collider)
            continue;
        const auto* circle = dynamic_cast<const engine::CircleCollider2D*>(collider);
        items_.push_back({engine::Handle<engine::GameObject>(child.get()),
                          child->transform.localPosition, circle ? circle->radius : 0.0f});
    }
}

bool MenuPlacement::itemFree(engine::Vec2 middle, float radius) {
    const float r = radius * kFreeShare;
    for (const engine::Vec2 d : {engine::Vec2{0, 0}, engine::Vec2{r, 0}, engine::Vec2{-r, 0},
                                 engine::Vec2{0, r}, engine::Vec2{0, -r}})
        if (!tappable(middle + d))
            return false;
    return true;
}

bool MenuPlacement::allFree(engine::Vec2 spot, engine::Vec2 mirror) const {
    for (const Item& item : items_)
        if (!itemFree(spot + engine::Vec2{item.home.x * mirror.x, item.home.y * mirror.y},
                      item.radius))
            return false;
    return true;
}

bool MenuPlacement::placeItemsAlone(engine::GameObject& menu, engine::Vec2 spot) const {
    std::vector<engine::Vec2> at;
    for (const Item& item : items_)
        at.push_back(engine::Vec2{item.home.x, item.home.y});
    auto clear = [&](std::size_t i, engine::Vec2 p) {
        for (std::size_t j = 0; j < at.size(); ++j) {
            const float dx = at[j].x - p.x, dy = at[j].y - p.y;
            const float apart = items_[i].radius + items_[j].radius;
            if (j != i && dx * dx + dy * dy < apart * apart)
                return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const engine::Vec2 home{items_[i].home.x, items_[i].home.y};
        if (itemFree(spot + home, items_[i].radius))
            continue;
        bool placed = false;
        // A quarter turn to the right, to the left (at least kSideReach out, beside what
        // stands on the spot), then the mirrors (only of items that far out already).
        const float reach = std::sqrt(home.x * home.x + home.y * home.y);
        const float out = reach > 1e-4f ? std::max(reach, kSideReach) / reach : 0.0f;
        std::vector<engine::Vec2> tries = {engine::Vec2{home.y * out, -home.x * out},
                                           engine::Vec2{-home.y * out, home.x * out}};
        if (reach >= kSideReach) {
            tries.push_back(engine::Vec2{home.x, -home.y});
            tries.push_back(engine::Vec2{-home.x, home.y});
        }
        for (const engine::Vec2 p : tries)
            if (itemFree(spot + p, items_[i].radius) && clear(i, p)) {
                at[i] = p;
                placed = true;
                break;
            }
        if (!placed)
            return false;
    }
    menu.transform.setPosition(spot);
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (engine::GameObject* o = items_[i].object.get())
            o->transform.localPosition = engine::Vec3{at[i], items_[i].home.z};
    return true;
}

void MenuPlacement::apply(engine::GameObject& menu, engine::Vec2 spot, engine::Vec2 mirror) const {
    menu.transform.setPosition(spot);
    for (const Item& item : items_)
        if (engine::GameObject* o = item.object.get())
            o->transform.localPosition =
                engine::Vec3{item.home.x * mirror.x, item.home.y * mirror.y, item.home.z};
}

void MenuPlacement::place(engine::GameObject& menu, engine::Vec2 spot) {
    if (menu_.get() != &menu)
        learn(menu);
    if (allFree(spot, kMirrors[0])) {
        apply(menu, spot, kMirrors[0]);
        return;
    }
    if (mode_ == Mode::Items) {
        if (placeItemsAlone(menu, spot))
            return;
    } else {
        for (const engine::Vec2 mirror : kMirrors)
            if (allFree(spot, mirror)) {
                apply(menu, spot, mirror);
                return;
            }
    }
    for (float d = kShiftStep; d <= kMaxShift + 1e-4f; d += kShiftStep)
        for (const engine::Vec2 dir : kDirections) {
            const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
            const engine::Vec2 moved = spot + engine::Vec2{dir.x / len * d, dir.y / len * d};
            for (const engine::Vec2 mirror : kMirrors)
                // Items stay on their side of the spot top to bottom in Items mode.
                if ((mode_ == Mode::Mirror || mirror.y > 0.0f) && allFree(moved, mirror)) {
                    apply(menu, moved, mirror);
                    return;
                }
        }
    apply(menu, spot, kMirrors[0]); // nowhere better: as made
}
