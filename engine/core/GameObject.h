#pragma once
// An object of the scene: a name, a tag, an active flag, a transform, ordered children and
// components. Objects are created through their Scene (Scene::createObject,
// Scene::instantiate, or by loading a scene or template) and destroyed through it; the
// parent owns its children and the scene owns the roots.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

class GameObject final : public Living {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    std::string name;
    std::string tag;
    Transform transform{*this};

    /// Unique over the whole run, never reused.
    int instanceId() const { return instanceId_; }
    /// The scene the object lives in; nullptr for a template's prototype.
    Scene* scene() const { return scene_; }

    // ---- Hierarchy ---------------------------------------------------------------------
    GameObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    GameObject* child(std::size_t i) const { return children_[i].get(); }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    /// Moves this object under `newParent` (nullptr: a root of the scene), last in order.
    /// With keepWorldPosition the world position stays where it was.
    void setParent(GameObject* newParent, bool keepWorldPosition = true);
    /// The descendant at a "/"-separated path of child names ("Popup/ScoreLabel/Number"),
    /// inactive ones included, or nullptr. An empty path or "." is this object.
    GameObject* find(std::string_view path) const;
    /// True when `other` is this object or below it.
    bool isAncestorOf(const GameObject& other) const;

    // ---- Activity ----------------------------------------------------------------------
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool on);

    /// Roots marked persistent survive a scene change.
    bool persistent = false;

    // ---- Components --------------------------------------------------------------------
    template <class T, class... Args> T* add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        addComponent(std::move(c));
        return raw;
    }
    Component* addComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Every contact hook (ContactHookBits) that a component added to this object may
    /// handle; components destroyed since still count. A bit not set here is handled by none
    /// of its components, so a contact of that kind has nothing to call on the object.
    std::uint8_t contactHooks() const { return contactHooks_; }

    /// The first component of type T on this object (destroyed ones skipped), or nullptr.
    template <class T> T* get() const {
        for (const auto& c : components_)
            if (c->isLive())
                if (auto* t = dynamic_cast<T*>(c.get()))
                    return t;
        return nullptr;
    }
    /// The first T on this object or its descendants, depth first in hierarchy order.
    template <class T> T* getInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy())
            return nullptr;
        if (auto* t = get<T>())
            return t;
        for (const auto& ch : children_)
            if (ch->isLive() && (includeInactive || ch->activeSelf_))
                if (auto* t = ch->getInChildren<T>(includeInactive))
                    return t;
        return nullptr;
    }
    /// Appends every T on this object and its descendants, in hierarchy order.
    template <class T>
    void getAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy())
            return;
        collectAll<T>(out, includeInactive);
    }
    template <class T> std::vector<T*> getAllInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        getAllInChildren(out, includeInactive);
        return out;
    }

    /// Appends this object and its active descendants whose tag is `tag`, parent before
    /// children and siblings in order. An inactive object hides its whole subtree.
    void collectTagged(std::string_view tag, std::vector<GameObject*>& out);

    /// Calls the registered operation `method` (with `arg` when it takes an int) on every
    /// component of this object that has it. Returns how many were called.
    int sendMessage(std::string_view method, std::optional<int> arg = std::nullopt);

    /// Asks the scene to destroy this object and its subtree at the end of the frame, or
    /// after `delay` scaled seconds.
    void destroy(float delay = 0.0f);

    /// "Root/Child/Name", for messages.
    std::string path() const;

    /// Appends a child while an inert tree (not in a scene) is being built or cloned.
    void appendInertChild(std::unique_ptr<GameObject> child);

private:
    friend class Scene;
    friend class TemplateLibrary;
    template <class T> void collectAll(std::vector<T*>& out, bool includeInactive) const {
        for (const auto& c : components_)
            if (c->isLive())
                if (auto* t = dynamic_cast<T*>(c.get()))
                    out.push_back(t);
        for (const auto& ch : children_)
            if (ch->isLive() && (includeInactive || ch->activeSelf_))
                ch->collectAll<T>(out, includeInactive);
    }
    void setSceneRecursive(Scene* s);

    int instanceId_;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    bool activeSelf_ = true;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::uint8_t contactHooks_ = 0;
    /// Adds `c`'s class's contact hooks to contactHooks_.
    void noteContactHooks(const Component& c);
};

template <class T> T* Component::get() const {
    return object_->get<T>();
}

} // namespace engine
