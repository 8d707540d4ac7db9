/*
 * Places a menu near a wanted spot so that its items can be tapped and their price plates read, by
 * testing world points against the screen's edges and the interface drawn over them. place()
 * learns the menu's made layout, then placeItems() tries that layout, other arrangements at the
 * spot and last a growing search around it, and placePrices() fits the plates to the result.
 * Trials start from the stored home positions, so repeated placing does not add up. The tests move
 * nothing; objects move once a layout is chosen.
 */
#include "towers/MenuPlacement.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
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
    // An inactive object ends the descent into its branch, so testing activeSelf() at each level
    // is enough.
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
    // Root canvases are enough, because drawsOver() walks down through their children. This
    // catches pictures that are no control.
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
        // A collider that is no circle gets radius 0, so itemFree() tests just its middle and it
        // adds no distance of its own in placeItemsAlone().
        Item item{engine::Handle<engine::GameObject>(child.get()), child->transform.localPosition,
                  circle ? circle->radius : 0.0f};
        if (engine::GameObject* plate = child->find(kPlateName)) {
            item.plate = engine::Handle<engine::GameObject>(plate);
            item.plateHome = plate->transform.localPosition;
            if (auto* sprite = plate->get<engine::SpriteRenderer>())
                if (const engine::Sprite* picture = sprite->picture()) {
                    const engine::Vec3 scale = plate->transform.localScale;
                    // fabs keeps the half size positive for a flipped picture: width 1.2 at scale
                    // -0.5 gives 0.3.
                    item.plateHalf = engine::Vec2{std::fabs(picture->worldSize().x * scale.x) / 2,
                                                  std::fabs(picture->worldSize().y * scale.y) / 2};
                }
        }
        if (engine::GameObject* price = child->find(kPriceName)) {
            item.price = engine::Handle<engine::GameObject>(price);
            item.priceHome = price->transform.localPosition;
        }
        items_.push_back(item);
    }
}

bool MenuPlacement::itemFree(engine::Vec2 middle, float radius) {
    // Samples five points, the middle and four at kFreeShare of the radius, so something small
    // between them goes unnoticed.
    const float r = radius * kFreeShare;
    for (const engine::Vec2 d : {engine::Vec2{0, 0}, engine::Vec2{r, 0}, engine::Vec2{-r, 0},
                                 engine::Vec2{0, r}, engine::Vec2{0, -r}})
        if (!tappable(middle + d))
            return false;
    return true;
}

void MenuPlacement::placePrices() const {
    for (const Item& item : items_) {
        engine::GameObject* o = item.object.get();
        engine::GameObject* plate = item.plate.get();
        if (!o || !plate)
            continue;
        // The plate's local offset is added to a world point, which matches only while menu and
        // item are unscaled and unrotated.
        const engine::Vec2 middle = o->transform.position().xy();
        auto readable = [&](engine::Vec3 offset) {
            const engine::Vec2 c = middle + offset.xy();
            const engine::Vec2 h = item.plateHalf;
            for (const engine::Vec2 d :
                 {engine::Vec2{0, 0}, engine::Vec2{h.x, h.y}, engine::Vec2{-h.x, h.y},
                  engine::Vec2{h.x, -h.y}, engine::Vec2{-h.x, -h.y}})
                if (!tappable(c + d))
                    return false;
            return true;
        };
        // As made; else on the other side; else slid sideways off the screen's edge.
        engine::Vec2 shift{0, 0};
        // Both sides are tried before the next slide: for a plate at (0, -0.5) the order is (0,
        // -0.5), (0, 0.5), (0.15, -0.5), (0.15, 0.5) and so on. If none of the fourteen places is
        // readable, shift 0 and sign 1 leave it as made.
        float sign = 1.0f;
        bool found = false;
        for (const float dx : {0.0f, 0.15f, -0.15f, 0.3f, -0.3f, 0.45f, -0.45f}) {
            for (const float side : {1.0f, -1.0f})
                if (readable(engine::Vec3{item.plateHome.x + dx, side * item.plateHome.y, 0})) {
                    shift = engine::Vec2{dx, 0};
                    sign = side;
                    found = true;
                    break;
                }
            if (found)
                break;
        }
        plate->transform.localPosition =
            engine::Vec3{item.plateHome.x + shift.x, sign * item.plateHome.y, item.plateHome.z};
        // The price takes the same slide and flip, so it keeps its place relative to the plate.
        if (engine::GameObject* price = item.price.get())
            price->transform.localPosition =
                engine::Vec3{item.priceHome.x + shift.x, sign * item.priceHome.y, item.priceHome.z};
    }
}

bool MenuPlacement::allFree(engine::Vec2 spot, engine::Vec2 mirror) const {
    for (const Item& item : items_)
        if (!itemFree(spot + engine::Vec2{item.home.x * mirror.x, item.home.y * mirror.y},
                      item.radius))
            return false;
    return true;
}

bool MenuPlacement::placeItemsAlone(engine::GameObject& menu, engine::Vec2 spot) const {
    // Places relative to the spot: items before the current one stand at their final place, later
    // ones at home. An item moved aside is thus checked against both.
    std::vector<engine::Vec2> at;
    for (const Item& item : items_)
        at.push_back(engine::Vec2{item.home.x, item.home.y});
    auto clear = [&](std::size_t i, engine::Vec2 p) {
        for (std::size_t j = 0; j < at.size(); ++j) {
            const float dx = at[j].x - p.x, dy = at[j].y - p.y;
            // Circles may touch but not overlap; radii 0.3 and 0.3 need a squared distance of at
            // least 0.36, which saves a root.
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
        // Stretches a short reach to kSideReach and leaves a longer one: reach 0.5 with a
        // kSideReach of 1 would give 2. An item practically on the spot has no direction to turn,
        // so 0 avoids the division.
        const float out = reach > 1e-4f ? std::max(reach, kSideReach) / reach : 0.0f;
        // (x, y) becomes (y, -x), then (-y, x): an item above the spot at (0, 1) tries (1, 0) and
        // (-1, 0) when out is 1.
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
    // Nothing has moved until here, so a false above leaves the menu untouched for the caller's
    // search.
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
    // learn() takes the current local positions as home, so it must run before the menu is first
    // rearranged.
    if (menu_.get() != &menu)
        learn(menu);
    placeItems(menu, spot);
    // Comes last because it reads the items' final world positions.
    placePrices();
}

void MenuPlacement::placeItems(engine::GameObject& menu, engine::Vec2 spot) {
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
    // Distance grows in the outer loop, so the smallest step that fits wins and kDirections
    // settles ties, straight down first. The 1e-4 keeps the last step when repeated float
    // additions land just above kMaxShift.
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
