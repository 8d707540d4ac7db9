#pragma once
// The live scene: owns the root objects, runs the per-frame phases of components and
// routines, and commits queued destruction once per frame.
//
// Objects created during a frame are started in the next start-up phase, before their
// first Update. Destruction requested during a frame takes effect in the last phase of the
// frame (or once its delay in scaled seconds has passed); until then the object still
// exists, but its components are no longer updated.

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class Engine;

class Scene {
public:
    explicit Scene(Engine& engine) : engine_(engine) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return engine_; }
    const std::string& name() const { return name_; }

    // ---- Creating and destroying -------------------------------------------------------
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    /// Clones a template into the scene under `parent` (a root when nullptr).
    GameObject* instantiate(const Template& t, GameObject* parent = nullptr);
    GameObject* instantiate(const Template& t, Vec3 worldPosition, GameObject* parent = nullptr);
    GameObject* instantiate(const TemplateRef& t, Vec3 worldPosition, GameObject* parent = nullptr);
    /// Clones an object of the scene (or any inert tree).
    GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);
    /// Takes an inert tree into the scene and wakes its active objects.
    GameObject* adopt(std::unique_ptr<GameObject> tree, GameObject* parent = nullptr);

    void destroy(GameObject* object, float delay = 0.0f);
    void destroy(Component* component, float delay = 0.0f);

    // ---- Finding -----------------------------------------------------------------------
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    /// The object at a path of names from a root ("Canvas/Popup/Label"), or nullptr.
    GameObject* find(std::string_view path) const;
    /// The first active object with a component of type T, depth first over the roots.
    template <class T> T* findObjectOfType() const {
        for (const auto& r : roots_)
            if (r->isLive())
                if (auto* t = r->getInChildren<T>(false))
                    return t;
        return nullptr;
    }
    template <class T> std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out;
        for (const auto& r : roots_)
            if (r->isLive())
                r->getAllInChildren(out, false);
        return out;
    }
    /// Every active object tagged `tag` over all roots, in hierarchy order.
    std::vector<GameObject*> findTagged(std::string_view tag) const;

    // ---- Loading -----------------------------------------------------------------------
    /// Replaces the scene's objects (except persistent roots) with the scene file
    /// "scenes/<name>.json". Throws ContentError naming the file, pointer and reason; the
    /// current objects are then kept.
    void load(const std::string& name);
    /// Destroys every object that is not persistent, immediately.
    void clear(bool keepPersistent = true);

    // ---- Frame phases (called by Engine::step in this order) ----------------------------
    void fixedUpdate();
    void startPending();
    void update();
    void resumeRoutines(bool endOfFrame);
    void commitDestruction();

    // ---- Routines ----------------------------------------------------------------------
    RoutineId startRoutine(Component& owner, Routine routine);
    void stopRoutine(RoutineId id);
    void stopRoutines(const Component& owner);
    std::size_t routineCount() const;

    /// How many times the scene has freed destroyed objects or components (at the end of a
    /// frame, or on clearing). Only freeing ends a handle, so a handle that existed when this
    /// was read still exists while it is unchanged.
    std::uint64_t frees() const { return frees_; }

    // Called by objects and components when their state changes.
    void onActivated(GameObject& o);
    void onDeactivated(GameObject& o);
    void onComponentAdded(Component& c);
    void onComponentEnabled(Component& c, bool on);

private:
    struct Pending {
        Handle<GameObject> object;
        Handle<Component> component;
        float delay;
    };
    struct Slot {
        Routine::Handle handle;
        Component* owner;
        std::shared_ptr<Liveness> ownerLife;
        RoutineId id;
    };
    void wake(GameObject& o);
    void sleep(GameObject& o);
    void resume(std::size_t slot);
    void destroyNow(GameObject& o);
    void destroyComponentNow(Component& c);
    void markDestroying(GameObject& o);
    void forget(Component& c);
    void detach(GameObject& o, std::unique_ptr<GameObject>& out);

    Engine& engine_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> starting_; ///< awaiting Start
    std::vector<Component*> updating_; ///< started, whose class has Update, in start order
    std::vector<Component*> fixing_;   ///< started, whose class has FixedUpdate, in start order
    std::vector<Pending> pendingDestroy_;
    std::vector<Slot> routines_;
    /// Every component that has started a routine and is not yet destroyed, so destroying
    /// a tree looks for the routines of only those of its components that can have some.
    std::unordered_set<const Component*> routineOwners_;
    RoutineId nextRoutineId_ = 1;
    std::uint64_t frees_ = 0;
    bool clearing_ = false;
};

} // namespace engine
