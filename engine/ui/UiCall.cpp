/*
 * Reads a control's operation call from JSON, checks it against the target object and runs it when
 * the control is used. The check has two stages: readUiCall tests keys and value types at once,
 * while the callback it defers looks for the operation when the object path is resolved. Mistakes
 * found there fail the load through ctx.fail. The invoke methods look the operation up again,
 * because the target can be gone by then, and they log an error instead of failing.
 */
#include "engine/ui/UiCall.h"

#include "engine/core/GameObject.h"

#include <set>
#include <spdlog/spdlog.h>

namespace engine {

namespace {
constexpr const char* kCallShape = "expected {\"object\": \"<path>\", \"method\": \"<name>\", "
                                   "\"arg\": <int, optional>}";

/// The operations the components of `o` declare, for messages ("ShowPanel, Click").
std::string operationsOf(const GameObject& o, bool floatOnly) {
    // The set sorts the names and drops duplicates, so two components that declare "Click" list it
    // once.
    std::set<std::string> names;
    for (const auto& c : o.components())
        if (const ComponentType* t = c->type())
            for (const auto& [name, info] : t->methods)
                if (!floatOnly || info.callWithFloat)
                    names.insert(name);
    std::string out;
    for (const auto& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "none" : out;
}

/// True when a live component of `o` declares `method` (as a float operation when asked).
bool hasOperation(const GameObject& o, const std::string& method, bool needsFloat) {
    // Components that are not live are passed over, and one match is enough. With needsFloat, an
    // operation of the right name but without callWithFloat does not count.
    for (const auto& c : o.components())
        if (c->isLive())
            if (const ComponentType* t = c->type())
                if (const MethodInfo* m = t->method(method); m && (!needsFloat || m->callWithFloat))
                    return true;
    return false;
}
} // namespace

void readUiCall(UiCall& dst, const nlohmann::json& j, LoadContext& ctx, bool takesValue) {
    if (!j.is_object())
        ctx.fail(kCallShape);
    // ctx.pointer is moved to the key under test so that a failure names the exact place. The base
    // is kept to build those pointers and to restore the caller's value at the end.
    const std::string base = ctx.pointer;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "object" && it.key() != "method" && it.key() != "arg") {
            ctx.pointer = base + "/" + it.key();
            ctx.fail("unknown key; " + std::string(kCallShape));
        }
    auto method = j.find("method");
    ctx.pointer = base + "/method";
    if (method == j.end() || !method->is_string() || method->get<std::string>().empty())
        ctx.fail("the name of the operation to call is missing; " + std::string(kCallShape));
    // Reading the string here relies on ctx.fail not returning; the same holds for the object path
    // below.
    dst.method = method->get<std::string>();
    // Clears a value dst may already hold, since a missing or null "arg" leaves the field
    // untouched below.
    dst.arg.reset();
    if (auto arg = j.find("arg"); arg != j.end() && !arg->is_null()) {
        ctx.pointer = base + "/arg";
        // Booleans are stored as numbers, so true becomes 1 and false 0. A fraction such as 2.5 or
        // a string such as "3" fails.
        if (arg->is_boolean())
            dst.arg = arg->get<bool>() ? 1 : 0;
        else if (arg->is_number_integer())
            dst.arg = arg->get<int>();
        else
            ctx.fail("expected a whole number (or true/false for a bool operation)");
    }
    auto object = j.find("object");
    ctx.pointer = base + "/object";
    if (object == j.end() || !object->is_string())
        ctx.fail("the path of the object to call is missing; " + std::string(kCallShape));

    // Once the file's tree exists: the target must have the operation.
    const Component* control = ctx.component;
    const std::string name = dst.method;
    // A value call with a fixed "arg" never passes the control's value, so any operation of that
    // name will do. Without "arg" it must be a float operation.
    const bool needsFloat = takesValue && !dst.arg;
    const std::string methodPointer = base + "/method";
    // The callback may run after this function has returned. dst and ctx are captured by
    // reference, so both must still exist at the same address then; the name, pointer and control
    // are copied because the locals are gone and ctx may have moved on.
    ctx.deferReference(object->get<std::string>(), [&dst, &ctx, control, name, needsFloat,
                                                    methodPointer](GameObject* target) {
        dst.object = Handle<GameObject>(target);
        if (hasOperation(*target, name, needsFloat))
            return true;
        // The object was found, so the failure is reported at "method" instead.
        ctx.pointer = methodPointer;
        const std::string who = control ? control->describe() : std::string("the control");
        // Separates a name that exists without a float form from a name that is unknown, because
        // the remedies differ.
        if (needsFloat && hasOperation(*target, name, false))
            ctx.fail(who + " passes its value to \"" + name + "\" of \"" + target->path() +
                     "\", which takes no float; give the call an \"arg\", or call one of its "
                     "float operations: " +
                     operationsOf(*target, true));
        ctx.fail(who + " calls \"" + name + "\" on \"" + target->path() +
                 "\", but no component there has that operation (its operations: " +
                 operationsOf(*target, false) +
                 "); fix \"method\", point \"object\" at the object that has it, or declare it "
                 "in its component's reflect with t.method(\"" +
                 name + "\", ...)");
    });
    // Reading the rest of the file continues from the pointer the caller had set.
    ctx.pointer = base;
}

void UiCall::invoke(const Component& control, const char* field, std::size_t index) const {
    GameObject* target = object.get();
    if (!target) {
        spdlog::error("{}: {}/{} calls \"{}\" on an object that no longer exists; point "
                      "\"object\" at an object that lives as long as the control",
                      control.describe(), field, index, method);
        return;
    }
    // A result of 0 means nobody took the message.
    if (target->sendMessage(method, arg) == 0)
        spdlog::error("{}: {}/{} calls \"{}\" but no component of \"{}\" has that operation; "
                      "fix \"method\" or declare the operation in the component's reflect",
                      control.describe(), field, index, method, target->path());
}

void UiValueCall::invoke(const Component& control, const char* field, std::size_t index,
                         float value) const {
    // With a fixed "arg" the control's value is ignored. The qualified name is needed because this
    // overload hides the base one.
    if (arg) {
        UiCall::invoke(control, field, index);
        return;
    }
    GameObject* target = object.get();
    if (!target) {
        spdlog::error("{}: {}/{} calls \"{}\" on an object that no longer exists; point "
                      "\"object\" at an object that lives as long as the control",
                      control.describe(), field, index, method);
        return;
    }
    int called = 0;
    // Index loop: an operation may add components.
    for (std::size_t i = 0; i < target->components().size(); ++i) {
        Component* c = target->components()[i].get();
        if (!c->isLive())
            continue;
        // A component that has the operation without a float form is skipped and not counted, so
        // the error below appears only when no component took the value.
        if (const ComponentType* t = c->type())
            if (const MethodInfo* m = t->method(method); m && m->callWithFloat) {
                m->callWithFloat(*c, value);
                ++called;
            }
    }
    if (called == 0)
        spdlog::error("{}: {}/{} passes its value to \"{}\" but no component of \"{}\" has "
                      "such a float operation; fix \"method\" or give the call an \"arg\"",
                      control.describe(), field, index, method, target->path());
}

} // namespace engine
