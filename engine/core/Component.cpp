/*
 * Passes enabling, routines and destruction on to the scene of the owning object; without an
 * object or scene those requests reach nobody. Type and contact hook lookups go by the component's
 * runtime class.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

#include <cassert>
#include <typeindex>
#include <unordered_map>

namespace engine {

Component::~Component() = default;

namespace {
/// The contact hooks of every class noted, by class.
std::unordered_map<std::type_index, std::uint8_t>& contactHookTable() {
    // Created on the first call, so the table exists even if a class is noted during static
    // initialisation.
    static std::unordered_map<std::type_index, std::uint8_t> table;
    return table;
}
} // namespace

void Component::noteContactHooks(const std::type_info& type, std::uint8_t hooks) {
    contactHookTable()[std::type_index(type)] = hooks;
}

std::uint8_t Component::contactHooksOfClass() const {
    const auto& table = contactHookTable();
    // typeid gives the most derived class. A class derived from a noted one but not noted itself
    // is not found, so it gets every hook instead of its base's narrower set.
    const auto it = table.find(std::type_index(typeid(*this)));
    return it == table.end() ? std::uint8_t(kAllContactHooks) : it->second;
}

Transform& Component::transform() const {
    return object_->transform;
}

Scene& Component::scene() const {
    assert(object_->scene() && "component of an object outside any scene");
    return *object_->scene();
}

void Component::setEnabled(bool on) {
    if (on == enabled_)
        return;
    // Set before the scene is told, so code run from that notification already sees the new state.
    enabled_ = on;
    if (object_ && object_->scene())
        object_->scene()->onComponentEnabled(*this, on);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy();
}

const ComponentType* Component::type() const {
    return TypeRegistry::instance().find(std::type_index(typeid(*this)));
}

std::string Component::describe() const {
    const ComponentType* t = type();
    // Both parts have a fallback: an unattached, registered AudioSource reads "? (AudioSource)",
    // and an unregistered class shows its typeid name.
    return (object_ ? object_->path() : std::string("?")) + " (" +
           (t ? t->name : std::string(typeid(*this).name())) + ")";
}

RoutineId Component::startRoutine(Routine routine) {
    // Without a scene the routine is dropped and 0 returned.
    if (!object_ || !object_->scene())
        return 0;
    return object_->scene()->startRoutine(*this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) {
    if (object_ && object_->scene())
        object_->scene()->stopRoutine(id);
}

void Component::stopAllRoutines() {
    if (object_ && object_->scene())
        object_->scene()->stopRoutines(*this);
}

void Component::destroy(float delay) {
    if (object_ && object_->scene())
        object_->scene()->destroy(this, delay);
}

} // namespace engine
