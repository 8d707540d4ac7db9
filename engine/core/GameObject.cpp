/*
 * Keeps the object tree consistent while objects are moved, switched on or off and given
 * components. An object owns its children and components through unique_ptr, and the raw parent_
 * pointer leads back up, so a move hands the owning pointer from one list to another. The scene
 * hears of added components and of changes in effective activity; while scene_ is null, as in a
 * tree still being built, such changes stay local.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace engine {

namespace {
int nextInstanceId = 1;
}

GameObject::GameObject(std::string n) : name(std::move(n)), instanceId_(nextInstanceId++) {}

GameObject::~GameObject() {
    // Children first, then components, so a component's destructor can still see its
    // object.
    children_.clear();
    components_.clear();
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPosition) {
    if (newParent == parent_)
        return;
    if (newParent && (newParent == this || isAncestorOf(*newParent)))
        return; // would make a cycle
    // Both values are taken before parent_ changes, because activeInHierarchy() walks the parent
    // chain and would afterwards answer for the new place.
    const Vec3 world = transform.position();
    const bool wasActive = activeInHierarchy();

    std::unique_ptr<GameObject> self;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [this](const auto& p) { return p.get() == this; });
        // The pointer is moved out before the erase; erasing a slot that still owned this object
        // would delete it in the middle of its own method.
        self = std::move(*it);
        siblings.erase(it);
    } else if (scene_) {
        auto& roots = const_cast<std::vector<std::unique_ptr<GameObject>>&>(scene_->roots());
        auto it = std::find_if(roots.begin(), roots.end(),
                               [this](const auto& p) { return p.get() == this; });
        if (it != roots.end()) {
            self = std::move(*it);
            roots.erase(it);
        }
    }
    if (!self)
        return; // an inert root owned by its builder cannot be moved here
    parent_ = newParent;
    if (newParent)
        newParent->children_.push_back(std::move(self));
    else if (scene_)
        const_cast<std::vector<std::unique_ptr<GameObject>>&>(scene_->roots())
            .push_back(std::move(self));
    if (keepWorldPosition)
        transform.setPosition(world);
    // Only a change in effective state is reported: moving from an active parent to an inactive
    // one calls onDeactivated, while moving between two active parents calls neither.
    if (scene_) {
        const bool nowActive = activeInHierarchy();
        if (nowActive && !wasActive)
            scene_->onActivated(*this);
        else if (!nowActive && wasActive)
            scene_->onDeactivated(*this);
    }
}

// Takes one name per pass: "A/B" looks for A here, then B below it. Empty parts are skipped, so
// "A//B/" finds the same object. The first live child of a name is followed without backtracking
// to a later sibling of that name.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        const GameObject* next = nullptr;
        for (const auto& c : at->children_)
            if (c->isLive() && c->name == part) {
                next = c.get();
                break;
            }
        if (!next)
            return nullptr;
        at = next;
    }
    return const_cast<GameObject*>(at);
}

bool GameObject::isAncestorOf(const GameObject& other) const {
    for (const GameObject* o = &other; o; o = o->parent_)
        if (o == this)
            return true;
    return false;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_)
            return false;
    return true;
}

void GameObject::setActive(bool on) {
    if (on == activeSelf_)
        return;
    // Under an inactive parent the effective state stays false either way, so only the flag is
    // stored.
    const bool parentActive = !parent_ || parent_->activeInHierarchy();
    activeSelf_ = on;
    if (scene_ && parentActive) {
        if (on)
            scene_->onActivated(*this);
        else
            scene_->onDeactivated(*this);
    }
}

void GameObject::noteContactHooks(const Component& c) {
    // The class's hooks as noted for it, without settling the component's own (read at its
    // first contact).
    contactHooks_ |= c.contactHooksOfClass();
}

Component* GameObject::addComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The owner is set before the scene is told, so the component can already reach its object
    // from there.
    raw->object_ = this;
    components_.push_back(std::move(component));
    noteContactHooks(*raw);
    if (scene_)
        scene_->onComponentAdded(*raw);
    return raw;
}

void GameObject::collectTagged(std::string_view t, std::vector<GameObject*>& out) {
    if (!activeSelf_ || !isLive())
        return;
    if (tag == t)
        out.push_back(this);
    for (const auto& c : children_)
        c->collectTagged(t, out);
}

int GameObject::sendMessage(std::string_view method, std::optional<int> arg) {
    int called = 0;
    // Index loop: an operation may add components.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        // Components are held by pointer, so c stays valid if the call below makes the vector
        // grow; size() is reread, so added ones are reached too.
        Component* c = components_[i].get();
        if (!c->isLive())
            continue;
        if (const ComponentType* type = c->type())
            if (const MethodInfo* m = type->method(method)) {
                m->call(*c, arg);
                ++called;
            }
    }
    return called;
}

void GameObject::destroy(float delay) {
    if (scene_)
        scene_->destroy(this, delay);
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name : name;
}

// Links both directions but leaves the child's scene_ alone and notifies nobody;
// setSceneRecursive() sets the scene for a whole subtree.
void GameObject::appendInertChild(std::unique_ptr<GameObject> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
}

void GameObject::setSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& c : children_)
        c->setSceneRecursive(s);
}

} // namespace engine
