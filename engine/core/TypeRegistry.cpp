/*
 * Looks up component types and their members by name, and carries the error place and the
 * postponed references of a file being loaded. While fields are read, deferReference queues each
 * reference; once the tree exists, resolveReferences finds the targets and runs the stored
 * assignments.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/resources/Resources.h"

namespace engine {

const FieldInfo* ComponentType::field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n)
            return &f;
    return nullptr;
}

const MethodInfo* ComponentType::method(std::string_view n) const {
    auto it = methods.find(n);
    return it == methods.end() ? nullptr : &it->second;
}

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry registry;
    return registry;
}

const ComponentType* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* TypeRegistry::find(std::type_index id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

std::string TypeRegistry::knownNames() const {
    std::string out;
    for (const auto& [name, type] : byName_)
        out += (out.empty() ? "" : ", ") + name;
    return out;
}

// An empty pointer means the whole document and is printed as "/".
void LoadContext::fail(const std::string& reason) const {
    throw ContentError(file_ + ": " + (pointer.empty() ? "/" : pointer) + ": " + reason);
}

void LoadContext::deferReference(std::string path, std::function<bool(GameObject*)> assign) {
    // The pointer and component are saved now because reading has moved on by the time the
    // reference is resolved.
    pending_.push_back({std::move(path), pointer, std::move(assign), component});
}

void LoadContext::resolveReferences(const std::vector<GameObject*>& roots) {
    for (auto& p : pending_) {
        GameObject* target = nullptr;
        std::string_view path = p.path;
        // With several roots, "." means the first one.
        if (path == "." && !roots.empty()) {
            target = roots.front();
        } else {
            const auto slash = path.find('/');
            const std::string_view first = path.substr(0, slash);
            const std::string_view rest =
                slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
            // "Canvas/Popup" looks for the root "Canvas" and then for "Popup" below it. The first
            // root with the name decides; a later one of the same name is not tried.
            for (GameObject* r : roots)
                if (r->name == first) {
                    target = r->find(rest);
                    break;
                }
            // Within a template, paths may also start below its single root.
            if (!target && roots.size() == 1)
                target = roots.front()->find(path);
        }
        const std::string saved = pointer;
        // Makes both errors below name the field that holds the reference.
        pointer = p.pointer;
        if (!target)
            fail("reference \"" + p.path + "\" names no object of this file; " +
                 (p.component ? p.component->describe() + " needs" : std::string("write")) +
                 " the path of object names from a root of the file (\"Canvas/Popup\"), or "
                 "from a template's root");
        // False means the object exists but lacks the component type that the handle needs.
        if (!p.assign(target))
            fail("object \"" + p.path + "\" has no component of the field's type");
        pointer = saved;
    }
    pending_.clear();
}

} // namespace engine
