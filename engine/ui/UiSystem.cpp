/*
 * Draws canvases and turns the pointers reported by Input into hook calls on components. Drawing
 * and hit testing walk the object tree in the same order with the same layouts and clips, so the
 * topmost drawn object is the one hit. Each frame processInput finds the object under every
 * pointer, then updates hover, press, drag and release in a fixed order on that pointer's
 * PointerState. Hooks may destroy objects, so the state keeps handles, and calls go through
 * deliver, which checks the target again.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <exception>
#include <spdlog/spdlog.h>

namespace engine {

namespace {

// A type that overrides just one of the three drag hooks still qualifies as a drag target.
constexpr std::uint8_t kAnyDragHook = kBeginDragHook | kDragHook | kEndDragHook;

Vec2 screenSize(const Engine& e) {
    return {float(e.options().logicalWidth), float(e.options().logicalHeight)};
}

bool takesPointer(const GameObject& o) {
    for (const auto& c : o.components()) {
        if (!c->isLive() || !c->enabled())
            continue;
        if (auto* g = dynamic_cast<const UiGraphic*>(c.get()); g && g->raycastTarget)
            return true;
        // Interactable is not looked at, so a switched-off control still blocks what lies below
        // it.
        if (dynamic_cast<const UiControl*>(c.get()))
            return true;
    }
    return false;
}

/// True when an enabled control of `o` is not interactable: the object hears nothing.
bool deaf(const GameObject& o) {
    // One such control silences the whole object, including its other components.
    for (const auto& c : o.components())
        if (c->isLive() && c->enabled())
            if (auto* u = dynamic_cast<const UiControl*>(c.get()); u && !u->interactable)
                return true;
    return false;
}

/// The scroll view of `o` when it clips what lies below it.
const ScrollView* clipper(const GameObject& o) {
    const ScrollView* s = o.get<ScrollView>();
    return s && s->enabled() && s->clipContent ? s : nullptr;
}

/// The nearest object from `start` up the hierarchy with an enabled component whose type
/// overrides one of the hooks in `hooks`.
GameObject* receiverFor(GameObject* start, std::uint8_t hooks) {
    // The search does not ask whether the object is deaf. A switched-off button is still chosen,
    // and deliver then drops the event instead of letting it climb to a parent.
    for (GameObject* o = start; o; o = o->parent()) {
        if (!o->isLive())
            continue;
        for (const auto& c : o->components())
            if (c->isLive() && c->enabled())
                if (const ComponentType* t = c->type(); t && (t->pointerHooks & hooks))
                    return o;
    }
    return nullptr;
}

const char* hookName(std::uint8_t hook) {
    switch (hook) {
    case kPointerDownHook:
        return "OnPointerDown";
    case kPointerUpHook:
        return "OnPointerUp";
    case kPointerEnterHook:
        return "OnPointerEnter";
    case kPointerExitHook:
        return "OnPointerExit";
    case kPointerClickHook:
        return "OnPointerClick";
    case kBeginDragHook:
        return "OnBeginDrag";
    case kDragHook:
        return "OnDrag";
    default:
        return "OnEndDrag";
    }
}

/// Calls one pointer hook on every enabled component of an active object whose controls
/// are interactable. A hook may deactivate or destroy the object (or load a scene): the
/// rest of its components are then skipped.
void deliver(GameObject* target, std::uint8_t hook, const PointerEvent& e) {
    const Handle<GameObject> o(target);
    // A null target ends here too, so callers can pass the result of a search unchecked. Deafness
    // is tested once, before the first hook; liveness and activity are tested again before each
    // component.
    if (!o || !o->isLive() || !o->activeInHierarchy() || deaf(*o))
        return;
    // Index loop: a hook may add components.
    for (std::size_t i = 0;
         o.exists() && o->isLive() && o->activeInHierarchy() && i < o->components().size(); ++i) {
        Component* c = o->components()[i].get();
        if (!c->isLive() || !c->isActiveAndEnabled())
            continue;
        try {
            switch (hook) {
            case kPointerDownHook:
                c->OnPointerDown(e);
                break;
            case kPointerUpHook:
                c->OnPointerUp(e);
                break;
            case kPointerEnterHook:
                c->OnPointerEnter(e);
                break;
            case kPointerExitHook:
                c->OnPointerExit(e);
                break;
            case kPointerClickHook:
                c->OnPointerClick(e);
                break;
            case kBeginDragHook:
                c->OnBeginDrag(e);
                break;
            case kDragHook:
                c->OnDrag(e);
                break;
            default:
                c->OnEndDrag(e);
                break;
            }
        } catch (const std::exception& ex) {
            // A hook that throws is logged and the remaining components still get theirs.
            spdlog::error("{}: {} failed: {}", c->describe(), hookName(hook), ex.what());
        }
    }
}

bool contains(const std::vector<Handle<GameObject>>& list, const GameObject* o) {
    return std::any_of(list.begin(), list.end(), [o](const auto& h) { return h.address() == o; });
}

void setClip(Renderer& r, const ScreenRect* clip) {
    if (!clip) {
        r.setClip(nullptr);
        return;
    }
    // Rounds outward so that partly covered pixels stay visible: 10.4..20.2 becomes 10..21.
    const int x0 = int(std::floor(clip->min.x)), y0 = int(std::floor(clip->min.y));
    const int x1 = int(std::ceil(clip->max.x)), y1 = int(std::ceil(clip->max.y));
    // SDL takes an empty rectangle as "no clipping": keep at least a point, off screen.
    const SDL_Rect rect =
        x1 > x0 && y1 > y0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{-2, -2, 1, 1};
    r.setClip(&rect);
}

} // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine), fonts_(engine.resources()) {}

UiSystem::~UiSystem() = default;

float UiSystem::pixelScale() const {
    int w = 0, h = 0;
    SDL_Renderer* r = engine_.renderer().sdl();
    if (!r || SDL_GetRendererOutputSize(r, &w, &h) != 0 || w <= 0 || h <= 0)
        return 1.0f;
    const Vec2 logical = screenSize(engine_);
    // The tighter axis decides. An output of 2560 x 1080 for a logical 1280 x 720 gives min(2,
    // 1.5) = 1.5, and a smaller window never goes below 1.
    return std::max(1.0f, std::min(w / logical.x, h / logical.y));
}

void UiSystem::addCanvas(Canvas* canvas) {
    // Adding a canvas twice has no effect, so it is never drawn or hit twice through this list.
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end())
        canvases_.push_back(canvas);
}

void UiSystem::removeCanvas(Canvas* canvas) {
    std::erase(canvases_, canvas);
    // sorted_ holds plain pointers and is refilled only by sortCanvases, so a removed canvas must
    // leave it at once.
    std::erase(sorted_, canvas);
}

void UiSystem::sortCanvases() {
    sorted_.assign(canvases_.begin(), canvases_.end());
    std::sort(sorted_.begin(), sorted_.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingLayer != b->sortingLayer)
            return a->sortingLayer < b->sortingLayer;
        if (a->order != b->order)
            return a->order < b->order;
        // std::sort gives no fixed order to equal elements, so the sequence settles ties of layer
        // and order.
        return a->sequence() < b->sequence();
    });
}

// ---- Drawing ---------------------------------------------------------------------------

void UiSystem::drawCanvas(Canvas& canvas, Renderer& renderer) {
    // Passing root as true makes the canvas fill the screen, whatever its own rectangle or scale
    // says.
    drawTree(canvas.gameObject(), UiLayout::screen(screenSize(engine_)), nullptr, renderer, true);
    setClip(renderer, nullptr);
}

void UiSystem::drawTree(GameObject& o, const UiLayout& parent, const ScreenRect* clip, Renderer& r,
                        bool root) {
    // Checking the object's own flag is enough below the root, because an inactive parent already
    // ended the walk.
    if (!o.isLive() || !o.activeSelf() || r.outOfTime())
        return;
    const UiLayout layout = root ? UiLayout::screen(screenSize(engine_))
                                 : parent.child(o.get<UiRect>(), o.transform.localScale.xy());
    // The object's own graphics come before its children, so children appear on top. The size is
    // read again on each pass.
    for (std::size_t i = 0; i < o.components().size(); ++i) {
        Component* c = o.components()[i].get();
        if (auto* g = dynamic_cast<UiGraphic*>(c); g && g->isLive() && g->enabled())
            g->drawUi(r, layout);
    }
    if (o.childCount() == 0)
        return;
    // Lives in this stack frame for as long as the children below use the pointer to it.
    ScreenRect own;
    const ScreenRect* inner = clip;
    // The clip applies to the children only; the scroll view's own graphics were drawn with the
    // outer one. Nested views can only narrow the area, never widen it.
    if (clipper(o)) {
        own = layout.screenRect();
        if (clip)
            own = own.intersect(*clip);
        inner = &own;
        setClip(r, inner);
    }
    for (std::size_t i = 0; i < o.childCount(); ++i)
        drawTree(*o.child(i), layout, inner, r, false);
    // Siblings drawn next must see the clip that was in force before this object.
    if (inner != clip)
        setClip(r, clip);
}

// ---- Hit testing -----------------------------------------------------------------------

GameObject* UiSystem::controlAt(Vec2 p) {
    sortCanvases();
    GameObject* best = nullptr;
    // Canvases are visited from back to front and a later hit overwrites an earlier one, so the
    // frontmost wins.
    for (Canvas* c : sorted_)
        if (c->isLive() && c->visible && c->isActiveAndEnabled() && c->isRoot())
            hitTree(c->gameObject(), UiLayout::screen(screenSize(engine_)), nullptr, p, true, best);
    return best;
}

void UiSystem::hitTree(GameObject& o, const UiLayout& parent, const ScreenRect* clip, Vec2 p,
                       bool root, GameObject*& best) {
    if (!o.isLive() || !o.activeSelf())
        return;
    const UiLayout layout = root ? UiLayout::screen(screenSize(engine_))
                                 : parent.child(o.get<UiRect>(), o.transform.localScale.xy());
    const ScreenRect rect = layout.screenRect();
    // Only ancestors' clips count here, not the object's own. A miss does not end the walk, since
    // children may reach outside their parent's rectangle.
    if ((!clip || clip->contains(p)) && rect.contains(p) && takesPointer(o))
        best = &o; // later in drawing order wins
    if (o.childCount() == 0)
        return;
    ScreenRect own;
    const ScreenRect* inner = clip;
    if (clipper(o)) {
        own = clip ? rect.intersect(*clip) : rect;
        if (!own.contains(p))
            return; // nothing below can be hit outside the clipped view
        inner = &own;
    }
    for (std::size_t i = 0; i < o.childCount(); ++i)
        hitTree(*o.child(i), layout, inner, p, false, best);
}

// ---- Pointer events --------------------------------------------------------------------

UiSystem::PointerState& UiSystem::state(int pointerId) {
    for (auto& s : pointers_)
        if (s->id == pointerId)
            return *s;
    // Each state is allocated on its own, so references to it stay valid when the vector grows.
    pointers_.push_back(std::make_unique<PointerState>());
    pointers_.back()->id = pointerId;
    return *pointers_.back();
}

const UiSystem::PointerState* UiSystem::findState(int pointerId) const {
    for (const auto& s : pointers_)
        if (s->id == pointerId)
            return s.get();
    return nullptr;
}

bool UiSystem::pointerOverControl(int pointerId) const {
    const PointerState* s = findState(pointerId);
    return s && s->seen && s->overControl;
}

GameObject* UiSystem::hoveredObject(int pointerId) const {
    const PointerState* s = findState(pointerId);
    return s ? s->hoverTarget.get() : nullptr;
}

GameObject* UiSystem::pressedObject(int pointerId) const {
    const PointerState* s = findState(pointerId);
    return s ? s->pressTarget.get() : nullptr;
}

bool UiSystem::dragging(int pointerId) const {
    const PointerState* s = findState(pointerId);
    return s && s->dragging;
}

GameObject* UiSystem::hoveredObject() const {
    return hoveredObject(engine_.input().primaryPointerId());
}

GameObject* UiSystem::pressedObject() const {
    return pressedObject(engine_.input().primaryPointerId());
}

bool UiSystem::dragging() const {
    return dragging(engine_.input().primaryPointerId());
}

void UiSystem::processInput() {
    const Input& in = engine_.input();
    const Vec2 primary{in.pointerPosition().x, in.pointerPosition().y};
    // Settled before any hook of this frame runs.
    overControl_ = controlAt(primary) != nullptr;

    for (auto& s : pointers_)
        s->seen = false;
    // A copy: the list is small, and the hooks below must not pull it from under the loop.
    const std::vector<Touch> touches = in.touches();
    for (const Touch& t : touches) {
        // Must be asked before state(), which creates the entry. A new pointer starts at its
        // current position, so its first delta is zero instead of a jump from the origin.
        const bool fresh = findState(t.id) == nullptr;
        PointerState& s = state(t.id);
        s.seen = true;
        const Vec2 pos{t.position.x, t.position.y};
        if (fresh)
            s.lastPosition = pos;
        const bool finger = t.id != Input::kMouseId;
        processPointer(s, pos, t.down, t.up, t.held, finger);
        // The mouse is kept while Input lists it, but a finger is dropped once it is no longer
        // held.
        if (finger && !t.held)
            s.seen = false; // lifted: gone after this frame
    }
    // Lifted fingers, and any pointer Input no longer lists, are forgotten.
    std::erase_if(pointers_, [](const auto& s) { return !s->seen; });
}

void UiSystem::processPointer(PointerState& s, Vec2 pos, bool down, bool up, bool held,
                              bool finger) {
    // A handle: the hooks below may destroy what is under the pointer.
    const Handle<GameObject> hit(controlAt(pos));
    s.overControl = hit.address() != nullptr;

    PointerEvent e;
    e.pointerId = s.id;
    e.position = pos;
    e.delta = pos - s.lastPosition;
    // During a press this is where it began; otherwise it is the current position.
    e.pressPosition = s.pressActive ? s.pressPosition : pos;
    updateHover(s, hit.get(), e);

    // Down, up and held in one frame means that the button was released and pressed again. The old
    // press must be finished first, or press() would overwrite its targets.
    if (down && up && held && s.pressActive)
        release(s, hit.get(), e); // the earlier press ended before this frame's new one
    // A quick tap has down and up without held: it is pressed here and released below in the same
    // frame, so it still clicks. No drag runs on the frame of a press.
    if (down) {
        press(s, hit.get(), e);
        e.pressPosition = pos;
    } else if (s.pressActive) {
        drag(s, e); // also on the release frame, so a quick swipe still drags
    }
    if (up && !held && s.pressActive)
        release(s, hit.get(), e);
    // A lifted finger has left the screen: it is over nothing any more.
    if (finger && !held)
        updateHover(s, nullptr, e);
    s.lastPosition = pos;
}

void UiSystem::updateHover(PointerState& s, GameObject* hit, const PointerEvent& e) {
    // A null hit also matches a hover target that was destroyed. If hovered is not empty, its
    // surviving ancestors still need their exit, so the work goes on.
    if (hit == s.hoverTarget.get() && (hit || s.hovered.empty()))
        return;
    chain_.clear();
    for (GameObject* o = hit; o; o = o->parent())
        chain_.emplace_back(o);
    // Only the difference between the two chains hears anything, exits before enters. Moving from
    // one child to its sibling sends exit to the first and enter to the second, while the shared
    // parent gets neither.
    for (const auto& h : s.hovered)
        if (GameObject* o = h.get(); o && !contains(chain_, o))
            deliver(o, kPointerExitHook, e);
    for (const auto& h : chain_)
        if (GameObject* o = h.get(); o && !contains(s.hovered, o))
            deliver(o, kPointerEnterHook, e);
    // The swap leaves the old chain in chain_, which is cleared at the next change.
    s.hovered.swap(chain_);
    s.hoverTarget = Handle<GameObject>(hit);
}

void UiSystem::press(PointerState& s, GameObject* hit, const PointerEvent& event) {
    PointerEvent e = event;
    e.pressPosition = e.position;
    e.delta = {};
    s.pressActive = true;
    s.pressPosition = e.position;
    s.dragging = false;
    s.eligibleForClick = true;
    // Each kind of hook looks for its own receiver, so a button inside a scroll view can take the
    // click while the view takes the drag. With nothing hit, the press is still active but has no
    // targets.
    GameObject* downReceiver = receiverFor(hit, kPointerDownHook);
    s.clickTarget = Handle<GameObject>(receiverFor(hit, kPointerClickHook));
    s.dragTarget = Handle<GameObject>(receiverFor(hit, kAnyDragHook));
    // An object with only a click hook still counts as pressed, and it is the one that gets the
    // pointer up.
    s.pressTarget = downReceiver ? Handle<GameObject>(downReceiver) : s.clickTarget;
    // The state is complete before the hook runs, so a query from inside it already sees the
    // press.
    deliver(downReceiver, kPointerDownHook, e);
}

void UiSystem::drag(PointerState& s, const PointerEvent& e) {
    GameObject* target = s.dragTarget.get();
    if (!target || (e.delta.x == 0.0f && e.delta.y == 0.0f))
        return;
    if (!s.dragging) {
        const float threshold = target->get<Slider>() ? 0.0f : kDragThresholdPx;
        // Measured from where the press began, not from the last frame, so slow movement adds up.
        // A distance equal to the threshold starts the drag; a slider starts at any movement.
        if ((e.position - s.pressPosition).length() < threshold)
            return;
        s.dragging = true;
        // Once a drag has begun, letting go over the same object is no longer a click.
        s.eligibleForClick = false;
        deliver(target, kBeginDragHook, e);
        // When another object takes over the drag, the pressed one gets its pointer up now.
        // Clearing pressTarget keeps release from sending a second one. If both are the same
        // object, the up waits for the release.
        if (GameObject* pressed = s.pressTarget.get(); pressed && pressed != target) {
            deliver(pressed, kPointerUpHook, e);
            s.pressTarget.reset();
        }
    }
    deliver(target, kDragHook, e);
}

void UiSystem::release(PointerState& s, GameObject* hit, const PointerEvent& e) {
    // The press is over before the hooks run: they see no press under way.
    const Handle<GameObject> pressed = s.pressTarget, click = s.clickTarget, dragged = s.dragTarget;
    const bool wasDragging = s.dragging, eligible = s.eligibleForClick;
    resetPress(s);
    deliver(pressed.get(), kPointerUpHook, e);
    // Compares receivers, not the objects hit: pressing a button's label and letting go on its
    // icon still clicks the button. The handle is read after the up hook, so a target destroyed by
    // it gets no click.
    if (eligible && click.get() && click.get() == receiverFor(hit, kPointerClickHook))
        deliver(click.get(), kPointerClickHook, e);
    // Never follows a click in the same release, because starting a drag clears the eligibility.
    if (wasDragging)
        deliver(dragged.get(), kEndDragHook, e);
}

void UiSystem::resetPress(PointerState& s) {
    // Hover is left alone, since it goes on without a press.
    s.pressActive = false;
    s.dragging = false;
    s.eligibleForClick = false;
    s.pressTarget.reset();
    s.clickTarget.reset();
    s.dragTarget.reset();
}

} // namespace engine
