/*
 * Turns JSON object descriptions into inert GameObject trees and keeps each loaded template as a
 * prototype to be cloned. get and build both make a LoadContext for their file, run buildObject
 * over the JSON and finish with resolveReferences, because a reference may name an object that is
 * read later. buildObject calls itself for children, calls readComponent for components and
 * overrides, and goes back through get when an object starts from a template. The LoadContext
 * carries the JSON pointer along, so every step that moves it must leave it right for the next
 * error message.
 */
#include "engine/core/Template.h"

#include "engine/core/Engine.h"
#include "engine/core/JsonLimits.h"
#include "engine/core/TypeRegistry.h"
#include "engine/resources/Resources.h"

#include <limits>

namespace engine {

using nlohmann::json;

std::string withJsonExtension(const std::string& path) {
    return path.ends_with(".json") ? path : path + ".json";
}

// Looks the path up in the running engine's library on each call and keeps no pointer of its own,
// so a ref still works after the library's cache was cleared: the file is simply loaded again.
const Template& TemplateRef::get() const {
    if (path_.empty())
        throw ContentError("an empty template reference was used; set the field in the content");
    return Engine::current().templates().get(path_);
}

void to_json(json& j, const TemplateRef& t) {
    j = t.path();
}
// Null and an empty string both give an empty ref, which is accepted here and fails only when get
// is called on it.
void from_json(const json& j, TemplateRef& t) {
    t = j.is_null() ? TemplateRef{} : TemplateRef{j.get<std::string>()};
}

json TemplateLibrary::readJson(const std::string& resourcePath) const {
    const std::string text = resources_.loadText(resourcePath);
    json j;
    std::string reason;
    // The parser sees only the text, so the file name is put in front of its reason here.
    if (!JsonLimits::parse(text, j, reason))
        throw ContentError(resourcePath + ": " + reason);
    return j;
}

// The result stays valid until clear: the cache holds templates by unique_ptr, so later loads do
// not move them. Keep no reference across a clear.
const Template& TemplateLibrary::get(const std::string& path) {
    const std::string file = withJsonExtension(path);
    // Both spellings share one cache entry: "templates/x" and "templates/x.json" give the file
    // "templates/x.json", and dropping the 5 characters of ".json" gives the key "templates/x".
    const std::string key = file.substr(0, file.size() - 5);
    if (auto it = cache_.find(key); it != cache_.end())
        return *it->second;
    const json j = readJson(file);
    LoadContext ctx(file);
    auto t = std::make_unique<Template>();
    t->path = key;
    t->prototype = buildObject(j, ctx); // a template file is one object: pointers start at "/"
    // References are resolved against this file's own root. Those of a nested template were
    // already resolved by its own get and then remapped by cloneTree.
    ctx.resolveReferences({t->prototype.get()});
    // The entry is made only after everything succeeded, so a file that throws leaves nothing in
    // the cache and is read again next time.
    return *cache_.emplace(key, std::move(t)).first->second;
}

std::vector<std::unique_ptr<GameObject>>
TemplateLibrary::build(const json& objects, const std::string& file, const std::string& pointer) {
    LoadContext ctx(file);
    if (!objects.is_array()) {
        ctx.pointer = pointer;
        ctx.fail("expected a list of objects");
    }
    std::vector<std::unique_ptr<GameObject>> roots;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // With the pointer "/objects", the third entry is reported as "/objects/2".
        ctx.pointer = pointer + "/" + std::to_string(i);
        roots.push_back(buildObject(objects[i], ctx));
    }
    std::vector<GameObject*> raw;
    for (auto& r : roots)
        raw.push_back(r.get());
    // Runs once after the loop, so an object in the first root can refer to one in the last.
    ctx.resolveReferences(raw);
    return roots;
}

namespace {
/// Fails naming the pointer of the first number inside `j` that no float can hold (the
/// positions, scales, colours and other float fields of content are all floats).
void requireFloatRange(const json& j, LoadContext& ctx) {
    // Whole numbers pass unchecked, since even the largest 64-bit one is far below the float
    // maximum.
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // Written as a negated "inside" test so that NaN, for which both comparisons are false,
        // fails too. 1e39 fails, as the largest float is about 3.4e38.
        if (!(d >= -double(std::numeric_limits<float>::max()) &&
              d <= double(std::numeric_limits<float>::max())))
            ctx.fail(j.dump() + " is outside the range of a float");
        return;
    }
    if (!j.is_structured())
        return;
    // The recursion overwrites ctx.pointer, so each level builds its children's pointers from this
    // copy and puts it back at the end.
    const std::string base = ctx.pointer;
    if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i) {
            ctx.pointer = base + "/" + std::to_string(i);
            requireFloatRange(j[i], ctx);
        }
    } else {
        for (auto it = j.begin(); it != j.end(); ++it) {
            // json_pointer escapes the key: a key "a/b" becomes "/a~1b" and is not mistaken for
            // two levels.
            ctx.pointer = base + (json::json_pointer() / it.key()).to_string();
            requireFloatRange(it.value(), ctx);
        }
    }
    ctx.pointer = base;
}

// Must list each key that buildObject reads, because a key absent from here is rejected before
// anything is built. The error text there repeats the list by hand.
const char* const kObjectKeys[] = {"name",     "tag",       "active",     "position",
                                   "scale",    "rotation",  "components", "children",
                                   "template", "overrides", "persistent"};
} // namespace

// The order of the steps decides the result: the template is cloned first, then the object's own
// values replace the cloned ones, then components are added, overrides applied and children
// appended. With a template, "components" and "children" therefore add to what the clone already
// has. The parts hold plain pointers to each other, so the tree must stay alive until the
// references are resolved.
std::unique_ptr<GameObject> TemplateLibrary::buildObject(const json& j, LoadContext& ctx) {
    if (!j.is_object())
        ctx.fail("expected an object description {\"name\": ..., \"components\": [...]}");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : kObjectKeys)
            known = known || it.key() == k;
        if (!known)
            ctx.fail("unknown key \"" + it.key() +
                     "\" (an object has name, tag, active, position, scale, rotation, "
                     "components, children, template, overrides, persistent)");
    }
    const std::string base = ctx.pointer;
    // Called before each value is read, so that an exception from the conversion is reported at
    // that key.
    auto at = [&](const char* key) { ctx.pointer = base + "/" + key; };

    std::unique_ptr<GameObject> o;
    try {
        if (j.contains("template")) {
            at("template");
            const Template& t = get(j["template"].get<std::string>());
            CloneMap map;
            // Cloning leaves the cached prototype untouched by the changes below. The map is
            // needed only during the clone.
            o = cloneTree(*t.prototype, map);
        } else {
            o = std::make_unique<GameObject>();
        }
        if (j.contains("name"))
            at("name"), o->name = j["name"].get<std::string>();
        if (j.contains("tag"))
            at("tag"), o->tag = j["tag"].get<std::string>();
        if (j.contains("active"))
            at("active"), o->activeSelf_ = j["active"].get<bool>();
        if (j.contains("persistent"))
            at("persistent"), o->persistent = j["persistent"].get<bool>();
        if (j.contains("position")) {
            at("position");
            requireFloatRange(j["position"], ctx);
            o->transform.localPosition = j["position"].get<Vec3>();
        }
        if (j.contains("scale")) {
            at("scale");
            requireFloatRange(j["scale"], ctx);
            const json& s = j["scale"];
            // A single number scales x and y alike and leaves depth alone: 2 gives {2, 2, 1}.
            o->transform.localScale =
                s.is_number() ? Vec3{s.get<float>(), s.get<float>(), 1} : s.get<Vec3>();
            // A list of two names no z, so it is set to 1 here whatever the conversion stored.
            if (s.is_array() && s.size() == 2)
                o->transform.localScale.z = 1;
        }
        if (j.contains("rotation")) {
            at("rotation");
            requireFloatRange(j["rotation"], ctx);
            o->transform.localRotation = j["rotation"].get<float>();
        }
    } catch (const ContentError&) {
        // Already names its file and place, which may be those of the nested template, so it must
        // not be wrapped again.
        throw;
    } catch (const std::exception& e) {
        ctx.fail(e.what());
    }
    if (j.contains("components")) {
        const json& list = j["components"];
        at("components");
        if (!list.is_array())
            ctx.fail("expected a list of components");
        for (std::size_t i = 0; i < list.size(); ++i) {
            ctx.pointer = base + "/components/" + std::to_string(i);
            readComponent(*o, list[i], ctx, false);
        }
    }
    if (j.contains("overrides")) {
        const json& ov = j["overrides"];
        at("overrides");
        if (!ov.is_object())
            ctx.fail("expected {\"<Type>\": {\"<field>\": value}}");
        for (auto it = ov.begin(); it != ov.end(); ++it) {
            ctx.pointer = base + "/overrides/" + it.key();
            // Copied because the type name is the key here, while readComponent expects it inside
            // the object. A "type" written in the value is replaced by the key.
            json withType = it.value();
            withType["type"] = it.key();
            readComponent(*o, withType, ctx, true);
        }
    }
    if (j.contains("children")) {
        const json& list = j["children"];
        at("children");
        if (!list.is_array())
            ctx.fail("expected a list of child objects");
        for (std::size_t i = 0; i < list.size(); ++i) {
            ctx.pointer = base + "/children/" + std::to_string(i);
            auto child = buildObject(list[i], ctx);
            child->parent_ = o.get();
            o->children_.push_back(std::move(child));
        }
    }
    ctx.pointer = base;
    return o;
}

// Fills one component from its description. When overriding, it changes the first component of
// exactly that type and leaves fields that are not mentioned as they were; otherwise it creates a
// new one, whose unmentioned fields keep the class defaults.
void TemplateLibrary::readComponent(GameObject& o, const json& j, LoadContext& ctx,
                                    bool overriding) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
        ctx.fail("expected a component {\"type\": \"<Type>\", ...}");
    const std::string typeName = j["type"].get<std::string>();
    const ComponentType* type = TypeRegistry::instance().find(typeName);
    if (!type)
        ctx.fail("unknown component type \"" + typeName +
                 "\"; registered types: " + TypeRegistry::instance().knownNames());
    Component* c = nullptr;
    if (overriding) {
        for (const auto& existing : o.components_)
            if (existing->type() == type) {
                c = existing.get();
                break;
            }
        if (!c)
            ctx.fail("the template's object \"" + o.name + "\" has no " + typeName +
                     " to override");
    } else {
        auto made = type->create();
        // The plain pointer stays good after the move, since only the unique_ptr changes hands.
        // Queued references also rely on this: they write into the component's fields later.
        c = made.get();
        made->object_ = &o;
        o.components_.push_back(std::move(made));
        o.noteContactHooks(*c);
    }
    const std::string base = ctx.pointer;
    // deferReference stores this pointer, so that an unresolved reference can name the component
    // that needs it.
    ctx.component = c;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "type")
            continue;
        ctx.pointer = base + "/" + it.key();
        // Handled before the field lookup, so a reflected field called "enabled" would never be
        // reached from JSON.
        if (it.key() == "enabled") {
            if (!it->is_boolean())
                ctx.fail("expected true or false");
            c->enabled_ = it->get<bool>();
            continue;
        }
        const FieldInfo* f = type->field(it.key());
        if (!f) {
            std::string known;
            for (const auto& fi : type->fields)
                known += (known.empty() ? "" : ", ") + fi.name;
            ctx.fail(typeName + " has no field \"" + it.key() +
                     "\"; its fields: " + (known.empty() ? "(none)" : known));
        }
        try {
            requireFloatRange(*it, ctx);
            f->read(*c, *it, ctx);
        } catch (const ContentError&) {
            throw;
        } catch (const std::exception& e) {
            // Gives, for example, "bad value for Mover.speed: expected a number, found string".
            // For a list field the pointer already stands at the bad element.
            ctx.fail(std::string("bad value for ") + typeName + "." + it.key() + ": " + e.what());
        }
    }
    ctx.component = nullptr;
    ctx.pointer = base;
}

namespace {
// First pass of cloneTree: makes the objects and components and records each pair in the map, but
// copies no reflected fields. Components and children that are no longer live are left out.
std::unique_ptr<GameObject> cloneObjects(const GameObject& src, CloneMap& map) {
    auto o = std::make_unique<GameObject>(src.name);
    o->tag = src.tag;
    o->persistent = src.persistent;
    o->transform.localPosition = src.transform.localPosition;
    o->transform.localScale = src.transform.localScale;
    o->transform.localRotation = src.transform.localRotation;
    map.objects[&src] = o.get();
    for (const auto& c : src.components()) {
        if (!c->isLive())
            continue;
        const ComponentType* type = c->type();
        if (!type)
            continue; // unregistered components are not cloned
        o->addComponent(type->create());
        // Relies on addComponent appending at the end of the list.
        Component* made = o->components().back().get();
        made->setEnabled(c->enabled());
        map.components[c.get()] = made;
    }
    for (const auto& ch : src.children())
        if (ch->isLive()) {
            auto child = cloneObjects(*ch, map);
            child->setActive(ch->activeSelf());
            o->appendInertChild(std::move(child));
        }
    return o;
}
} // namespace

std::unique_ptr<GameObject> cloneTree(const GameObject& source, CloneMap& map) {
    auto root = cloneObjects(source, map);
    root->setActive(source.activeSelf());
    // Second pass, run only when the map is complete, so a handle to any cloned object is remapped
    // whatever its place in the tree; a handle pointing outside keeps its target. Every pair in
    // the map is copied, so pass an empty map for each clone.
    for (const auto& [src, dst] : map.components)
        if (const ComponentType* type = src->type())
            for (const auto& f : type->fields)
                f.copy(*src, *dst, map);
    return root;
}

} // namespace engine
