#pragma once
// An operation that a control calls when it is used, declared in the content:
//   { "object": "Canvas/GameManager", "method": "ChangePanel", "arg": 1 }
// calls the registered operation "ChangePanel" with 1 on every component of that object
// (GameObject::sendMessage); "arg" is optional. The object is a reference path like any
// other reference field, remapped when the control is cloned from a template.

#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

#include <optional>
#include <string>

namespace engine {

struct UiCall {
    Handle<GameObject> object;
    std::string method;
    std::optional<int> arg;

    /// Calls the operation; logs an error naming the control, the list field, the target
    /// and the fix when the target is gone or has no such operation.
    void invoke(const Component& control, const char* field, std::size_t index) const;
};

template <> struct FieldTraits<UiCall> {
    static void read(UiCall& dst, const nlohmann::json& j, LoadContext& ctx);
    static void copy(const UiCall& src, UiCall& dst, const CloneMap& map) {
        dst.object = map.remap(src.object);
        dst.method = src.method;
        dst.arg = src.arg;
    }
};

} // namespace engine
