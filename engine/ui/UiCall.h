#pragma once
// An operation that a control calls when it is used, declared in the content:
//   { "object": "Canvas/Menu", "method": "ShowPanel", "arg": 1 }
// calls the registered operation "ShowPanel" with 1 on every component of that object
// (GameObject::sendMessage); "arg" is optional (a whole number; 0 and 1 also serve bool
// operations). The object is a reference path like any other reference field, remapped
// when the control is cloned from a template.
//
// A value call (UiValueCall, a slider's "onValueChanged") passes the control's new value to
// a float operation ("SetMusicVolume") unless "arg" is given.
//
// Loading checks each call: a path that names no object, or an object none of whose
// components has the operation (or, for a value call, a float operation), fails the load
// with the file, the field's JSON pointer, the control, the target and the fix.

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

/// A call that hands the control's value to a float operation (unless "arg" is set).
struct UiValueCall : UiCall {
    /// Calls the operation with `value` (float operations) or with "arg".
    void invoke(const Component& control, const char* field, std::size_t index, float value) const;
};

/// Reads a call; `takesValue` for UiValueCall.
void readUiCall(UiCall& dst, const nlohmann::json& j, LoadContext& ctx, bool takesValue);

template <> struct FieldTraits<UiCall> {
    static void read(UiCall& dst, const nlohmann::json& j, LoadContext& ctx) {
        readUiCall(dst, j, ctx, false);
    }
    static void copy(const UiCall& src, UiCall& dst, const CloneMap& map) {
        dst.object = map.remap(src.object);
        dst.method = src.method;
        dst.arg = src.arg;
    }
};

template <> struct FieldTraits<UiValueCall> {
    static void read(UiValueCall& dst, const nlohmann::json& j, LoadContext& ctx) {
        readUiCall(dst, j, ctx, true);
    }
    static void copy(const UiValueCall& src, UiValueCall& dst, const CloneMap& map) {
        FieldTraits<UiCall>::copy(src, dst, map);
    }
};

} // namespace engine
