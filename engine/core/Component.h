#pragma once
// Base of every behaviour attached to a GameObject. The engine calls the hooks below at
// fixed moments of the frame (see Engine::step for the order); a component overrides only
// what it needs. Components are created through GameObject::add or by loading a scene or
// template, never on their own.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <typeinfo>

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider2D;
class ComponentType;

/// A pointer event delivered to the components of a user-interface control.
struct PointerEvent {
    Vec2 position{};      ///< logical screen pixels, origin top-left, y down
    Vec2 delta{};         ///< movement since the previous pointer event, pixels
    Vec2 pressPosition{}; ///< where the pointer went down
    int pointerId = 0;    ///< which pointer: 0 the mouse, fingers from 1 (Input::touches())
};

/// One bit per contact hook of Component, for Component::contactHooks.
enum ContactHookBits : std::uint8_t {
    kTriggerEnterHook = 1 << 0,
    kTriggerExitHook = 1 << 1,
    kCollisionEnterHook = 1 << 2,
    kCollisionExitHook = 1 << 3,
    kAllContactHooks = 0x0F,
};

class Component : public Living {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;
    template <class T> T* get() const;

    bool enabled() const { return enabled_; }
    /// Switching a component off stops its Update and calls OnDisable (and OnEnable back).
    void setEnabled(bool on);
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// The registered type of this component (nullptr if its class was never registered).
    const ComponentType* type() const;
    /// "ObjectName (TypeName)", for messages.
    std::string describe() const;

    /// The contact hooks (ContactHookBits) this component's class overrides, as noted for
    /// its class by noteContactHooks; every hook for a class never noted. The physics world
    /// delivers a contact only to components whose class overrides its hook, so a crowd of
    /// enemies meeting a range costs no call on their sprites, animators and health bars.
    /// Read once per component, on its first contact.
    std::uint8_t contactHooks() const {
        if (contactHooks_ == kContactHooksUnknown)
            contactHooks_ = contactHooksOfClass();
        return contactHooks_;
    }
    /// Notes the contact hooks T overrides (contactHooksOf), once per class; called when T
    /// is registered as a component type.
    template <class T> static void noteContactHooks();

    /// Starts a routine owned by this component: it runs at once up to its first wait and
    /// ends when the component or its object is destroyed, or when stopped.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    /// Asks for this component alone to be destroyed at the end of the frame (or after
    /// `delay` scaled seconds).
    void destroy(float delay = 0.0f);

    // ---- Hooks -------------------------------------------------------------------------
    /// Once, when the object is first active in the scene (created active, or activated
    /// later), after every component of the loaded tree exists and has its field values.
    virtual void Awake() {}
    /// Each time the component becomes enabled and its object active, right after Awake
    /// on the first time.
    virtual void OnEnable() {}
    /// Each time the component stops being enabled-and-active, and before OnDestroy.
    virtual void OnDisable() {}
    /// Once, in the start-up phase of the first frame in which the component is enabled
    /// and active, before its first Update.
    virtual void Start() {}
    /// Every frame while enabled and active.
    virtual void Update() {}
    /// Every fixed physics step (before the step), while enabled and active.
    virtual void FixedUpdate() {}
    /// Contacts, delivered after the physics step in which they began or ended. `other` is
    /// the collider of the other object. Exits are also delivered when the other collider
    /// is switched off or its object destroyed.
    virtual void OnTriggerEnter(Collider2D& /*other*/) {}
    virtual void OnTriggerExit(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter(Collider2D& /*other*/) {}
    virtual void OnCollisionExit(Collider2D& /*other*/) {}
    /// Pointer events on a user-interface control, delivered to every component of the
    /// control's object, in the input phase.
    virtual void OnPointerDown(const PointerEvent& /*e*/) {}
    virtual void OnPointerUp(const PointerEvent& /*e*/) {}
    virtual void OnPointerEnter(const PointerEvent& /*e*/) {}
    virtual void OnPointerExit(const PointerEvent& /*e*/) {}
    virtual void OnPointerClick(const PointerEvent& /*e*/) {}
    virtual void OnBeginDrag(const PointerEvent& /*e*/) {}
    virtual void OnDrag(const PointerEvent& /*e*/) {}
    virtual void OnEndDrag(const PointerEvent& /*e*/) {}
    /// Once, at the end of the frame in which the component (or its object) is destroyed,
    /// while everything it refers to still exists.
    virtual void OnDestroy() {}

private:
    static constexpr std::uint8_t kContactHooksUnknown = 0xFF;
    /// The noted hooks of this object's class (kAllContactHooks when never noted).
    std::uint8_t contactHooksOfClass() const;
    static void noteContactHooks(const std::type_info& type, std::uint8_t hooks);

    friend class GameObject;
    friend class Scene;
    friend class TemplateLibrary;
    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false; ///< OnEnable delivered and OnDisable not yet
    bool started_ = false;
    bool queuedForStart_ = false;
    mutable std::uint8_t contactHooks_ = kContactHooksUnknown;
};

/// The contact hooks that T overrides. A hook T does not override is found in Component by
/// name lookup, so its address is a member pointer of Component; an override (public or
/// not) is not.
template <class T> constexpr std::uint8_t contactHooksOf() {
    using Hook = void (Component::*)(Collider2D&);
    std::uint8_t bits = 0;
    if constexpr (!requires {
                      { &T::OnTriggerEnter } -> std::same_as<Hook>;
                  })
        bits |= kTriggerEnterHook;
    if constexpr (!requires {
                      { &T::OnTriggerExit } -> std::same_as<Hook>;
                  })
        bits |= kTriggerExitHook;
    if constexpr (!requires {
                      { &T::OnCollisionEnter } -> std::same_as<Hook>;
                  })
        bits |= kCollisionEnterHook;
    if constexpr (!requires {
                      { &T::OnCollisionExit } -> std::same_as<Hook>;
                  })
        bits |= kCollisionExitHook;
    return bits;
}

template <class T> void Component::noteContactHooks() {
    noteContactHooks(typeid(T), contactHooksOf<T>());
}

} // namespace engine
