#pragma once
// The registry of component types. Each type declares its name, its fields and its callable
// operations once, in a static `reflect` function:
//
//     class Mover : public engine::Component {
//     public:
//         float speed = 1.0f;                 // world units per second
//         engine::Handle<engine::GameObject> target;
//         void Stop();
//         template <class T> static void reflect(engine::TypeBuilder<T>& t) {
//             t.field("speed", &Mover::speed).field("target", &Mover::target);
//             t.method("Stop", &Mover::Stop);
//         }
//     };
//     registry.add<Mover>("Mover");
//
// The declarations drive loading from JSON, cloning (templates, instantiate) and
// references: a Handle field holds a path in the file ("Canvas/Popup") and is remapped to
// the clone when it points inside the cloned tree. Derived classes call their base's
// reflect first to inherit its fields.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

/// Maps each object and component of a source tree to its clone.
struct CloneMap {
    std::unordered_map<const GameObject*, GameObject*> objects;
    std::unordered_map<const Component*, Component*> components;

    template <class T> Handle<T> remap(const Handle<T>& h) const {
        const T* p = h.address();
        if (!p)
            return {};
        if constexpr (std::is_same_v<T, GameObject>) {
            auto it = objects.find(p);
            return it != objects.end() ? Handle<T>(it->second) : h;
        } else {
            auto it = components.find(p);
            return it != components.end() ? Handle<T>(static_cast<T*>(it->second)) : h;
        }
    }
};

/// State of one file being loaded: its path for messages, the current JSON pointer, and the
/// references that are resolved once the whole tree exists.
class LoadContext {
public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    std::string pointer; ///< JSON pointer of the value being read
    /// The component whose fields are being read (its object is in the tree being built),
    /// for messages that name the object; nullptr outside a component.
    const Component* component = nullptr;

    /// Throws a ContentError "file: pointer: reason".
    [[noreturn]] void fail(const std::string& reason) const;

    /// Queues `assign` to run with the object at `path` once the tree is built.
    void deferReference(std::string path, std::function<bool(GameObject*)> assign);
    /// Resolves the queued references against the roots of the file; throws naming the
    /// field's pointer when a path names nothing.
    void resolveReferences(const std::vector<GameObject*>& roots);

private:
    struct Pending {
        std::string path;
        std::string pointer;
        std::function<bool(GameObject*)> assign;
        const Component* component; ///< the component holding the field, or nullptr
    };
    std::string file_;
    std::vector<Pending> pending_;
};

// ---- Field traits: how each kind of field is read and cloned -----------------------------

template <class V, class = void> struct FieldTraits {
    static void read(V& dst, const nlohmann::json& j, LoadContext&) { dst = j.get<V>(); }
    static void copy(const V& src, V& dst, const CloneMap&) { dst = src; }
};

/// Number fields (whole numbers of any width, float, double). A value outside the field's
/// range, or a fraction in a whole-number field, is a content error naming the allowed
/// range, never a wrapped or clamped value. (It throws; the loader turns that into a
/// ContentError "file: pointer: bad value for Type.field: ...".)
template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>>> {
    static void read(V& dst, const nlohmann::json& j, LoadContext&) {
        if (!j.is_number())
            throw std::invalid_argument(std::string("expected a number, found ") + j.type_name());
        if constexpr (std::is_integral_v<V>) {
            constexpr auto lo = std::numeric_limits<V>::min();
            constexpr auto hi = std::numeric_limits<V>::max();
            const std::string range = std::to_string(lo) + ".." + std::to_string(hi);
            if (j.is_number_unsigned()) {
                const auto u = j.get<std::uint64_t>();
                if (u > static_cast<std::uint64_t>(hi))
                    throw std::out_of_range(std::to_string(u) + " is outside the field's range " +
                                            range);
                dst = static_cast<V>(u);
            } else if (j.is_number_integer()) {
                const auto n = j.get<std::int64_t>();
                if ((std::is_signed_v<V> && n < static_cast<std::int64_t>(lo)) ||
                    (!std::is_signed_v<V> && n < 0) ||
                    (n > 0 && static_cast<std::uint64_t>(n) > static_cast<std::uint64_t>(hi)))
                    throw std::out_of_range(std::to_string(n) + " is outside the field's range " +
                                            range);
                dst = static_cast<V>(n);
            } else {
                const double d = j.get<double>();
                if (!(d >= static_cast<double>(lo) && d <= static_cast<double>(hi)))
                    throw std::out_of_range(j.dump() + " is outside the field's range " + range);
                if (d != static_cast<double>(static_cast<std::int64_t>(d)))
                    throw std::out_of_range(
                        j.dump() + " is not a whole number; the field holds whole numbers " +
                        range);
                dst = static_cast<V>(d);
            }
        } else {
            const double d = j.get<double>();
            if (!(d >= -static_cast<double>(std::numeric_limits<V>::max()) &&
                  d <= static_cast<double>(std::numeric_limits<V>::max())))
                throw std::out_of_range(j.dump() + " is outside the range of a " +
                                        (sizeof(V) == sizeof(float) ? "float" : "double") +
                                        " field");
            dst = static_cast<V>(d);
        }
    }
    static void copy(const V& src, V& dst, const CloneMap&) { dst = src; }
};

template <class T> struct FieldTraits<Handle<T>> {
    static void read(Handle<T>& dst, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) {
            dst.reset();
            return;
        }
        ctx.deferReference(j.get<std::string>(), [&dst](GameObject* o) {
            if constexpr (std::is_same_v<T, GameObject>) {
                dst = Handle<T>(o);
                return true;
            } else {
                T* c = o->get<T>();
                dst = Handle<T>(c);
                return c != nullptr;
            }
        });
    }
    static void copy(const Handle<T>& src, Handle<T>& dst, const CloneMap& map) {
        dst = map.remap(src);
    }
};

template <class V> struct FieldTraits<std::vector<V>> {
    static void read(std::vector<V>& dst, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array())
            ctx.fail("expected a list");
        dst.clear();
        dst.resize(j.size());
        const std::string base = ctx.pointer;
        for (std::size_t i = 0; i < j.size(); ++i) {
            ctx.pointer = base + "/" + std::to_string(i);
            FieldTraits<V>::read(dst[i], j[i], ctx);
        }
        ctx.pointer = base;
    }
    static void copy(const std::vector<V>& src, std::vector<V>& dst, const CloneMap& map) {
        dst.resize(src.size());
        for (std::size_t i = 0; i < src.size(); ++i)
            FieldTraits<V>::copy(src[i], dst[i], map);
    }
};

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
    std::function<void(const Component&, Component&, const CloneMap&)> copy;
};

struct MethodInfo {
    /// Calls the operation with an optional whole-number argument (0 when missing).
    std::function<void(Component&, std::optional<int>)> call;
    /// For operations that take a float: calls it with that value (a slider's new value).
    std::function<void(Component&, float)> callWithFloat;
};

/// One bit per pointer hook of Component, for ComponentType::pointerHooks.
enum PointerHookBits : std::uint8_t {
    kPointerDownHook = 1 << 0,
    kPointerUpHook = 1 << 1,
    kPointerEnterHook = 1 << 2,
    kPointerExitHook = 1 << 3,
    kPointerClickHook = 1 << 4,
    kBeginDragHook = 1 << 5,
    kDragHook = 1 << 6,
    kEndDragHook = 1 << 7,
};

/// The pointer hooks that T overrides. A hook T does not override is found in Component by
/// name lookup, so its address is a member pointer of Component; an override (public or
/// not) is not. The user interface sends a pointer event to the nearest object up the
/// hierarchy that has a component overriding its hook.
template <class T> constexpr std::uint8_t pointerHooksOf() {
    using Hook = void (Component::*)(const PointerEvent&);
    std::uint8_t bits = 0;
    if constexpr (!requires {
                      { &T::OnPointerDown } -> std::same_as<Hook>;
                  })
        bits |= kPointerDownHook;
    if constexpr (!requires {
                      { &T::OnPointerUp } -> std::same_as<Hook>;
                  })
        bits |= kPointerUpHook;
    if constexpr (!requires {
                      { &T::OnPointerEnter } -> std::same_as<Hook>;
                  })
        bits |= kPointerEnterHook;
    if constexpr (!requires {
                      { &T::OnPointerExit } -> std::same_as<Hook>;
                  })
        bits |= kPointerExitHook;
    if constexpr (!requires {
                      { &T::OnPointerClick } -> std::same_as<Hook>;
                  })
        bits |= kPointerClickHook;
    if constexpr (!requires {
                      { &T::OnBeginDrag } -> std::same_as<Hook>;
                  })
        bits |= kBeginDragHook;
    if constexpr (!requires {
                      { &T::OnDrag } -> std::same_as<Hook>;
                  })
        bits |= kDragHook;
    if constexpr (!requires {
                      { &T::OnEndDrag } -> std::same_as<Hook>;
                  })
        bits |= kEndDragHook;
    return bits;
}

/// One bit per per-frame hook of Component, for ComponentType::frameHooks.
enum FrameHookBits : std::uint8_t {
    kUpdateHook = 1 << 0,
    kFixedUpdateHook = 1 << 1,
    kAllFrameHooks = 0x03,
};

/// The per-frame hooks that T overrides (itself or through a base), found as pointerHooksOf
/// finds the pointer hooks. The scene runs each hook only over the components whose class
/// overrides it, so the pictures, animators and colliders of a crowd cost no call per frame.
template <class T> constexpr std::uint8_t frameHooksOf() {
    using Hook = void (Component::*)();
    std::uint8_t bits = 0;
    if constexpr (!requires {
                      { &T::Update } -> std::same_as<Hook>;
                  })
        bits |= kUpdateHook;
    if constexpr (!requires {
                      { &T::FixedUpdate } -> std::same_as<Hook>;
                  })
        bits |= kFixedUpdateHook;
    return bits;
}

class ComponentType {
public:
    std::string name;
    std::type_index id{typeid(void)};
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::map<std::string, MethodInfo, std::less<>> methods;
    std::uint8_t pointerHooks = 0; ///< PointerHookBits of the pointer hooks the type overrides
    std::uint8_t frameHooks = kAllFrameHooks; ///< FrameHookBits of the frame hooks it overrides

    const FieldInfo* field(std::string_view n) const;
    const MethodInfo* method(std::string_view n) const;
};

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    /// Declares a field stored in the member `m` (of T or one of its bases).
    template <class C, class V> TypeBuilder& field(std::string name, V C::*m) {
        static_assert(std::is_base_of_v<C, T>, "field of an unrelated class");
        for (auto& f : type_.fields)
            if (f.name == name) // a derived class redeclares: replace
                f = make(name, m);
        if (!type_.field(name))
            type_.fields.push_back(make(std::move(name), m));
        return *this;
    }
    /// Declares an operation that animation events and sendMessage can call.
    template <class C> TypeBuilder& method(std::string name, void (C::*fn)()) {
        type_.methods[std::move(name)] = {
            [fn](Component& c, std::optional<int>) { (static_cast<T&>(c).*fn)(); }};
        return *this;
    }
    template <class C> TypeBuilder& method(std::string name, void (C::*fn)(int)) {
        type_.methods[std::move(name)] = {
            [fn](Component& c, std::optional<int> a) { (static_cast<T&>(c).*fn)(a.value_or(0)); }};
        return *this;
    }
    /// A bool operation takes the whole-number argument as false (0) or true (anything else).
    template <class C> TypeBuilder& method(std::string name, void (C::*fn)(bool)) {
        type_.methods[std::move(name)] = {[fn](Component& c, std::optional<int> a) {
            (static_cast<T&>(c).*fn)(a.value_or(0) != 0);
        }};
        return *this;
    }
    /// A float operation takes the whole-number argument, or a float from a control.
    template <class C> TypeBuilder& method(std::string name, void (C::*fn)(float)) {
        type_.methods[std::move(name)] = {
            [fn](Component& c, std::optional<int> a) {
                (static_cast<T&>(c).*fn)(static_cast<float>(a.value_or(0)));
            },
            [fn](Component& c, float v) { (static_cast<T&>(c).*fn)(v); }};
        return *this;
    }

private:
    template <class C, class V> static FieldInfo make(std::string name, V C::*m) {
        FieldInfo f;
        f.name = std::move(name);
        f.read = [m](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            FieldTraits<V>::read(static_cast<T&>(c).*m, j, ctx);
        };
        f.copy = [m](const Component& src, Component& dst, const CloneMap& map) {
            FieldTraits<V>::copy(static_cast<const T&>(src).*m, static_cast<T&>(dst).*m, map);
        };
        return f;
    }
    ComponentType& type_;
};

template <class T>
concept Reflectable = requires(TypeBuilder<T>& t) {
    T::reflect(t);
};

class TypeRegistry {
public:
    static TypeRegistry& instance();

    /// Registers T under `name`; a second registration of the same name is ignored.
    template <class T> void add(std::string name) {
        if (byName_.count(name))
            return;
        auto type = std::make_unique<ComponentType>();
        type->name = name;
        type->id = std::type_index(typeid(T));
        type->create = [] { return std::make_unique<T>(); };
        type->pointerHooks = pointerHooksOf<T>();
        type->frameHooks = frameHooksOf<T>();
        Component::noteContactHooks<T>();
        if constexpr (Reflectable<T>) {
            TypeBuilder<T> builder(*type);
            T::reflect(builder);
        }
        byId_[type->id] = type.get();
        byName_[name] = std::move(type);
    }

    const ComponentType* find(std::string_view name) const;
    const ComponentType* find(std::type_index id) const;
    /// Names of every registered type, sorted (for error messages).
    std::string knownNames() const;

private:
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
    std::unordered_map<std::type_index, ComponentType*> byId_;
};

} // namespace engine
