#include "engine/ui/UiCall.h"

#include "engine/core/GameObject.h"

#include <spdlog/spdlog.h>

namespace engine {

namespace {
constexpr const char* kCallShape = "expected {\"object\": \"<path>\", \"method\": \"<name>\", "
                                   "\"arg\": <int, optional>}";
}

void FieldTraits<UiCall>::read(UiCall& dst, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object())
        ctx.fail(kCallShape);
    const std::string base = ctx.pointer;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "object" && it.key() != "method" && it.key() != "arg") {
            ctx.pointer = base + "/" + it.key();
            ctx.fail("unknown key; " + std::string(kCallShape));
        }
    auto object = j.find("object");
    ctx.pointer = base + "/object";
    if (object == j.end() || !object->is_string())
        ctx.fail("the path of the object to call is missing; " + std::string(kCallShape));
    FieldTraits<Handle<GameObject>>::read(dst.object, *object, ctx);
    auto method = j.find("method");
    ctx.pointer = base + "/method";
    if (method == j.end() || !method->is_string() || method->get<std::string>().empty())
        ctx.fail("the name of the operation to call is missing; " + std::string(kCallShape));
    dst.method = method->get<std::string>();
    dst.arg.reset();
    if (auto arg = j.find("arg"); arg != j.end() && !arg->is_null()) {
        ctx.pointer = base + "/arg";
        if (!arg->is_number_integer())
            ctx.fail("expected a whole number");
        dst.arg = arg->get<int>();
    }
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
    if (target->sendMessage(method, arg) == 0)
        spdlog::error("{}: {}/{} calls \"{}\" but no component of \"{}\" has that operation; "
                      "fix \"method\" or declare the operation in the component's reflect",
                      control.describe(), field, index, method, target->path());
}

} // namespace engine
