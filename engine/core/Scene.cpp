/*
 * Keeps the tree of game objects and drives its components through their lifecycle hooks. A tree
 * enters through adopt(), which wakes it; startPending() later calls Start and puts each component
 * on the lists that update() and fixedUpdate() walk. Routines sit in slots that resumeRoutines()
 * advances. Destroy requests are only queued, and commitDestruction() runs the closing hooks,
 * clears the raw pointers out of the phase lists and then frees the memory. The flags on each
 * component record which hooks have run, so the various ways into this code do not repeat them.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <spdlog/spdlog.h>

namespace engine {

namespace {
/// Runs a hook, logging (not propagating) an error so one broken component cannot stop
/// the frame for everyone.
template <class F> void guarded(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        spdlog::error("{}: {} failed: {}", c.describe(), hook, e.what());
    }
}

// Asked right before each hook, so a component that was disabled, deactivated or destroyed earlier
// in the same phase is skipped.
bool runnable(const Component* c) {
    return c->isLive() && c->enabled() && c->gameObject().isLive() &&
           c->gameObject().activeInHierarchy();
}
} // namespace

Scene::~Scene() {
    // Runs the closing hooks while the members are still intact. The commit inside reads the
    // engine's clock, so the engine must still be able to supply it at this point.
    clear(false);
}

// ---- Creating ----------------------------------------------------------------------------

GameObject* Scene::createObject(std::string name, GameObject* parent) {
    return adopt(std::make_unique<GameObject>(std::move(name)), parent);
}

GameObject* Scene::instantiate(const Template& t, GameObject* parent) {
    return instantiate(*t.prototype, parent);
}

GameObject* Scene::instantiate(const Template& t, Vec3 worldPosition, GameObject* parent) {
    CloneMap map;
    auto tree = cloneTree(*t.prototype, map);
    // The parent is set only for the position calculation and taken off again below, because
    // adopt() does the real linking. Placing the tree before adopt() means Awake and OnEnable
    // already see the final position.
    tree->parent_ = parent; // so the world position is set in the parent's space
    tree->transform.setPosition(worldPosition);
    tree->parent_ = nullptr;
    return adopt(std::move(tree), parent);
}

GameObject* Scene::instantiate(const TemplateRef& t, Vec3 worldPosition, GameObject* parent) {
    return instantiate(t.get(), worldPosition, parent);
}

GameObject* Scene::instantiate(const GameObject& original, GameObject* parent) {
    CloneMap map;
    return adopt(cloneTree(original, map), parent);
}

GameObject* Scene::adopt(std::unique_ptr<GameObject> tree, GameObject* parent) {
    GameObject* raw = tree.get();
    // The scene and parent links are set before any hook runs, so Awake can already use them.
    raw->setSceneRecursive(this);
    raw->parent_ = parent;
    if (parent)
        parent->children_.push_back(std::move(tree));
    else
        roots_.push_back(std::move(tree));
    // False also when only the parent is inactive; the tree then stays asleep until onActivated()
    // reaches it.
    if (raw->activeInHierarchy())
        wake(*raw);
    return raw;
}

// ---- Activity ----------------------------------------------------------------------------

void Scene::wake(GameObject& o) {
    if (!o.isLive() || !o.activeSelf_)
        return;
    // Loops by index and reads the size again each time, because a hook may add components or
    // children and so move the vector's storage.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (!c->isLive())
            continue;
        if (!c->awoken_) {
            // Set before the call, so a nested wake() cannot run Awake twice. It also stays set
            // when Awake fails, so a failed hook is not tried again.
            c->awoken_ = true;
            guarded(*c, "Awake", [&] { c->Awake(); });
        }
        if (!o.activeInHierarchy())
            return; // Awake switched the object off
        if (c->enabled_ && !c->enabledCalled_) {
            c->enabledCalled_ = true;
            guarded(*c, "OnEnable", [&] { c->OnEnable(); });
        }
        // Queued even while disabled: startPending() holds the component back until it can run.
        if (!c->started_ && !c->queuedForStart_) {
            c->queuedForStart_ = true;
            starting_.push_back(c);
        }
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i)
        wake(*o.children_[i]);
}

void Scene::sleep(GameObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        // Pairs each OnDisable with an earlier OnEnable; a component that was never enabled gets
        // neither.
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            guarded(*c, "OnDisable", [&] { c->OnDisable(); });
        }
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i)
        if (o.children_[i]->activeSelf_)
            sleep(*o.children_[i]);
}

void Scene::onActivated(GameObject& o) {
    wake(o);
}
void Scene::onDeactivated(GameObject& o) {
    sleep(o);
}

void Scene::onComponentAdded(Component& c) {
    GameObject& o = c.gameObject();
    // Nothing is lost by returning here: wake() runs the same hooks once the object becomes
    // active.
    if (!o.activeInHierarchy())
        return;
    c.awoken_ = true;
    guarded(c, "Awake", [&] { c.Awake(); });
    // Awake may have disabled the component or switched its object off, so both are checked again.
    if (c.enabled_ && o.activeInHierarchy()) {
        c.enabledCalled_ = true;
        guarded(c, "OnEnable", [&] { c.OnEnable(); });
    }
    if (!c.queuedForStart_) {
        c.queuedForStart_ = true;
        starting_.push_back(&c);
    }
}

void Scene::onComponentEnabled(Component& c, bool on) {
    GameObject& o = c.gameObject();
    if (!o.activeInHierarchy())
        return;
    if (on) {
        // A sibling's Awake can enable this component before wake() has reached it. Awake then
        // runs here first, and the flags make wake() pass over what is already done.
        if (!c.awoken_) {
            c.awoken_ = true;
            guarded(c, "Awake", [&] { c.Awake(); });
        }
        if (!c.enabledCalled_) {
            c.enabledCalled_ = true;
            guarded(c, "OnEnable", [&] { c.OnEnable(); });
        }
        if (!c.started_ && !c.queuedForStart_) {
            c.queuedForStart_ = true;
            starting_.push_back(&c);
        }
    } else if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

// ---- Finding -----------------------------------------------------------------------------

GameObject* Scene::find(std::string_view path) const {
    // For "Canvas/Popup/Label", first is "Canvas" and rest is "Popup/Label". When several roots
    // share the first name, the search goes on to the next one if the rest is not found under this
    // one.
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (const auto& r : roots_)
        if (r->isLive() && r->name == first)
            if (GameObject* o = r->find(rest))
                return o;
    return nullptr;
}

std::vector<GameObject*> Scene::findTagged(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& r : roots_)
        r->collectTagged(tag, out);
    return out;
}

// ---- Loading -----------------------------------------------------------------------------

void Scene::load(const std::string& name) {
    const std::string file = "scenes/" + name + ".json";
    TemplateLibrary& lib = engine_.templates();
    const nlohmann::json j = lib.readJson(file);
    // The key must be known to exist before j["objects"] below, since operator[] on a const json
    // object does not allow a missing key.
    if (!j.is_object() || !j.contains("objects"))
        throw ContentError(file + ": /: expected {\"objects\": [...]}");
    // Builds the whole new tree before clear(), so an error thrown for bad content leaves the
    // running scene untouched.
    auto built = lib.build(j["objects"], file, "/objects");
    clear(true);
    name_ = name;
    for (auto& tree : built)
        adopt(std::move(tree), nullptr);
    spdlog::info("Scene \"{}\" loaded ({} root objects)", name, roots_.size());
}

void Scene::clear(bool keepPersistent) {
    clearing_ = true;
    for (std::size_t i = 0; i < roots_.size(); ++i)
        if (!keepPersistent || !roots_[i]->persistent)
            if (roots_[i]->isLive())
                destroy(roots_[i].get());
    // The predicate returns false, so nothing is erased. The pass sets positive delays to 0, and
    // the commit below then takes those requests at once, including ones made for persistent
    // objects.
    pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(),
                                         [](Pending& p) {
                                             if (p.delay > 0)
                                                 p.delay = 0; // a scene change ends every wait
                                             return false;
                                         }),
                          pendingDestroy_.end());
    commitDestruction();
    clearing_ = false;
}

// ---- Frame phases ------------------------------------------------------------------------

void Scene::fixedUpdate() {
    // Components that cannot run now keep their place in the list and are skipped; only
    // destruction takes them out.
    const std::size_t n = fixing_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = fixing_[i];
        if (runnable(c))
            guarded(*c, "FixedUpdate", [&] { c->FixedUpdate(); });
    }
}

void Scene::startPending() {
    const std::size_t n = starting_.size();
    // Entries that must wait are packed to the front, and those queued during Start lie past n.
    // With A, B, C queued, B disabled and A's Start adding D, the list goes from [A, B, C, D] to
    // [B, B, C, D], and erasing indices 1 and 2 leaves [B, D].
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = starting_[i];
        if (!c->isLive() || !c->gameObject().isLive()) {
            c->queuedForStart_ = false;
            continue;
        }
        if (!runnable(c)) {
            starting_[kept++] = c; // starts once it is enabled and active
            continue;
        }
        // Both flags change before Start runs, so a Start that fails is not repeated and the
        // component still joins the phase lists below.
        c->queuedForStart_ = false;
        c->started_ = true;
        guarded(*c, "Start", [&] { c->Start(); });
        // A class never registered may override either hook.
        const ComponentType* type = c->type();
        const std::uint8_t hooks = type ? type->frameHooks : std::uint8_t(kAllFrameHooks);
        if (hooks & kUpdateHook)
            updating_.push_back(c);
        if (hooks & kFixedUpdateHook)
            fixing_.push_back(c);
    }
    // Components queued during these Start calls wait for the next frame.
    starting_.erase(starting_.begin() + kept, starting_.begin() + n);
}

void Scene::update() {
    const std::size_t n = updating_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = updating_[i];
        if (runnable(c))
            guarded(*c, "Update", [&] { c->Update(); });
    }
}

// ---- Routines ----------------------------------------------------------------------------

RoutineId Scene::startRoutine(Component& owner, Routine routine) {
    // Takes the coroutine frame away from the Routine object, whose destructor would otherwise
    // destroy it. From here on the slot's handle is the one that must be destroyed.
    Routine::Handle h = routine.release();
    if (!h)
        return 0;
    const RoutineId id = nextRoutineId_++;
    // The shared liveness record is stored beside the raw owner pointer, so the owner's state can
    // be read without touching the component.
    routines_.push_back({h, &owner, owner.liveness(), id});
    routineOwners_.insert(&owner);
    // A routine starts suspended, so this runs its first stretch, up to the first wait, inside the
    // caller. One that never waits has already finished when the id is returned.
    resume(routines_.size() - 1);
    return id;
}

void Scene::resume(std::size_t i) {
    Routine::Handle h = routines_[i].handle;
    // Marks the routine as being on the call stack until its next co_await overwrites the kind.
    // The stop functions rely on this, because destroying a coroutine that is not suspended is
    // undefined behaviour.
    h.promise().wait.kind = WaitKind::Running;
    h.resume();
    // The routine may have started others: routines_ may have moved, index it again.
    if (h.done()) {
        // The final suspend keeps a finished frame allocated, so it has to be destroyed by hand. A
        // routine that ended on an exception arrives here too.
        h.destroy();
        routines_[i].handle = {};
    }
}

void Scene::stopRoutine(RoutineId id) {
    for (auto& s : routines_)
        if (s.id == id && s.handle) {
            if (s.handle.promise().wait.kind == WaitKind::Running)
                s.ownerLife = nullptr; // stopping itself: ended once it next waits
            else {
                s.handle.destroy();
                // Only the handle is emptied. The slot stays, because resumeRoutines() may be
                // walking the slots by index at this moment.
                s.handle = {};
            }
        }
}

void Scene::stopRoutines(const Component& owner) {
    for (auto& s : routines_)
        if (s.owner == &owner && s.handle) {
            // As in stopRoutine(), a routine still on the call stack only loses its ownerLife, and
            // resumeRoutines() destroys it once it is waiting.
            if (s.handle.promise().wait.kind == WaitKind::Running)
                s.ownerLife = nullptr;
            else {
                s.handle.destroy();
                s.handle = {};
            }
        }
}

std::size_t Scene::routineCount() const {
    std::size_t n = 0;
    for (const auto& s : routines_)
        n += s.handle ? 1 : 0;
    return n;
}

void Scene::resumeRoutines(bool endOfFrame) {
    const Clock& clock = engine_.clock();
    if (clock.timeScale > 0.0f) {
        // Fixed before the loop, so routines started by the ones resumed here are not visited in
        // this pass.
        const std::size_t n = routines_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Slot& s = routines_[i];
            if (!s.handle)
                continue;
            // An empty ownerLife means that a stop was requested while the routine was running.
            if (!s.ownerLife || !s.ownerLife->alive || s.ownerLife->destroying) {
                s.handle.destroy();
                s.handle = {};
                continue;
            }
            RoutineWait& w = s.handle.promise().wait;
            bool ready = false;
            if (endOfFrame) {
                // Ignores sinceFrame, so a wait begun during this frame can end in it. Each slot
                // is visited once per pass, so a routine that waits for EndOfFrame in a loop
                // advances one step per pass.
                ready = w.kind == WaitKind::EndOfFrame;
            } else if (w.kind == WaitKind::NextFrame) {
                ready = clock.frameCount > w.sinceFrame;
            } else if (w.kind == WaitKind::Seconds && clock.frameCount > w.sinceFrame) {
                // Counting starts in the frame after the wait began. With 0.02 s frames, a wait of
                // 0.05 s begun in frame 10 has 0.03 left in frame 11, 0.01 in frame 12, and
                // resumes in frame 13. The small tolerance below keeps a rounding remainder from
                // costing another frame.
                w.remaining -= clock.deltaTime;
                ready = w.remaining <= 1e-6f;
            }
            if (ready)
                resume(i);
        }
    }
    // A routine that stopped itself while running ends now.
    for (auto& s : routines_)
        if (s.handle && !s.ownerLife && s.handle.promise().wait.kind != WaitKind::Running) {
            s.handle.destroy();
            s.handle = {};
        }
    if (!endOfFrame)
        routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                       [](const Slot& s) { return !s.handle; }),
                        routines_.end());
}

// ---- Destruction -------------------------------------------------------------------------

void Scene::destroy(GameObject* object, float delay) {
    // Null, an object already being destroyed and one from another scene are ignored. Two requests
    // in one frame may both be queued; the second finds the object no longer live at commit.
    if (!object || !object->isLive() || object->scene_ != this)
        return;
    pendingDestroy_.push_back({Handle<GameObject>(object), {}, delay});
}

void Scene::destroy(Component* component, float delay) {
    if (!component || !component->isLive())
        return;
    pendingDestroy_.push_back({{}, Handle<Component>(component), delay});
}

void Scene::markDestroying(GameObject& o) {
    o.liveness()->destroying = true;
    for (auto& c : o.components_) {
        // Runs after the OnDestroy hooks, so a routine started by one of them is stopped as well.
        if (routineOwners_.erase(c.get()) > 0)
            stopRoutines(*c);
        c->liveness()->destroying = true;
    }
    for (auto& ch : o.children_)
        markDestroying(*ch);
}

void Scene::destroyNow(GameObject& o) {
    // Every OnDisable in the tree comes before the first OnDestroy.
    if (o.activeInHierarchy())
        sleep(o);
    // OnDestroy while the whole subtree still exists.
    std::vector<GameObject*> stack{&o};
    while (!stack.empty()) {
        GameObject* at = stack.back();
        stack.pop_back();
        for (std::size_t i = 0; i < at->components_.size(); ++i) {
            Component* c = at->components_[i].get();
            // Skips components that never woke, and those destroyed on their own earlier in this
            // commit, which stay in the list until the freeing step.
            if (c->awoken_ && !c->liveness()->destroying)
                guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
        }
        for (auto& ch : at->children_)
            stack.push_back(ch.get());
    }
    markDestroying(o);
}

void Scene::destroyComponentNow(Component& c) {
    if (c.enabledCalled_) {
        // Cleared so that sleep() does not call OnDisable again if the whole object is destroyed
        // later in the same commit.
        c.enabledCalled_ = false;
        guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
    if (c.awoken_)
        guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    routineOwners_.erase(&c);
    stopRoutines(c);
    c.liveness()->destroying = true;
}

void Scene::commitDestruction() {
    const float dt = engine_.clock().deltaTime;
    std::vector<Pending> now;
    for (auto& p : pendingDestroy_) {
        if (p.delay > 0.0f) {
            // The delay shrinks at each commit, the first one included: 0.05 s with 0.02 s frames
            // leaves 0.03, then 0.01, and is due at the third commit.
            p.delay -= dt;
            if (p.delay > 0.0f)
                continue;
        }
        // Due requests move to a separate list because the hooks called below can add to
        // pendingDestroy_ and move its storage. The moved entry gets -1 so that the erase below
        // drops it.
        now.push_back(std::move(p));
        p.delay = -1.0f; // taken
    }
    pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(),
                                         [](const Pending& p) { return p.delay < 0.0f; }),
                          pendingDestroy_.end());
    if (now.empty())
        return;

    // OnDestroy may ask for more destruction: keep going until nothing new is asked for
    // (without delay).
    std::vector<GameObject*> deadObjects;
    std::vector<Component*> deadComponents;
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (GameObject* o = now[i].object.get(); o && o->isLive()) {
            destroyNow(*o);
            deadObjects.push_back(o);
        } else if (Component* c = now[i].component.get(); c && c->isLive()) {
            // The object's tree is already marked and will take this component with it when it is
            // freed.
            if (!c->gameObject().isLive())
                continue;
            destroyComponentNow(*c);
            deadComponents.push_back(c);
        }
        // On reaching the last request, collects the undelayed ones that hooks have queued
        // meanwhile, which lengthens the list and keeps the loop going.
        if (i + 1 == now.size())
            for (auto& p : pendingDestroy_)
                if (p.delay <= 0.0f) {
                    now.push_back(std::move(p));
                    p.delay = -1.0f;
                }
        pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(),
                                             [](const Pending& p) { return p.delay < 0.0f; }),
                              pendingDestroy_.end());
    }

    // The phase lists hold raw pointers, so dead components must leave them before the memory
    // goes; the test itself still reads the component.
    auto dropDead = [](std::vector<Component*>& list) {
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [](Component* c) { return c->liveness()->destroying; }),
                   list.end());
    };
    dropDead(starting_);
    dropDead(updating_);
    dropDead(fixing_);
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(), [](const Slot& s) { return !s.handle; }),
        routines_.end());

    // Free: components alone first (their objects live on), then whole trees.
    ++frees_;
    // This order matters when a component and its object die in the same commit: freeing the tree
    // first would leave c dangling.
    for (Component* c : deadComponents) {
        auto& list = c->gameObject().components_;
        list.erase(
            std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }),
            list.end());
    }
    // If a child and then its parent were requested, the child comes first here and is detached
    // before the parent goes. In the reverse order the child was no longer live when its turn
    // came, so it is not listed.
    for (GameObject* o : deadObjects) {
        std::unique_ptr<GameObject> owned;
        // Ownership is moved out and the list entry erased before the object is freed, so its
        // destructors do not run in the middle of editing that list.
        detach(*o, owned);
        owned.reset();
    }
}

void Scene::detach(GameObject& o, std::unique_ptr<GameObject>& out) {
    // An object without a parent is owned by roots_. If it is not in the list, out stays as it
    // was.
    auto& list = o.parent_ ? o.parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &o; });
    if (it != list.end()) {
        out = std::move(*it);
        list.erase(it);
    }
}

} // namespace engine
