#pragma once
// Templates: reusable object trees loaded from JSON files under content/templates/. A
// template is loaded once into an inert prototype tree (never awake, not in any scene);
// instantiating it clones that tree through the type registry (Scene::instantiate).
//
// File format of an object (templates hold one, scenes a list under "objects"):
//   { "name": "Tower", "tag": "Tower", "active": true,
//     "position": [x, y, z], "scale": [x, y, z], "rotation": degrees,
//     "components": [ { "type": "SpriteRenderer", "enabled": true, "<field>": value, ... } ],
//     "children": [ <object>, ... ] }
// An object may instead start from a template and change it:
//   { "template": "templates/enemies/enemy_0", "name": "...", "position": [...],
//     "overrides": { "<Type>": { "<field>": value } }, "children": [ ... ] }
// Reference fields hold a path of object names from the file's roots ("Canvas/Popup"), or
// within a template relative to its root ("." is the root itself).

#include "engine/core/GameObject.h"

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class Resources;
class LoadContext;
struct CloneMap;

class Template {
public:
    std::string path;                      ///< resource path, without ".json"
    std::unique_ptr<GameObject> prototype; ///< inert tree cloned by instantiate
};

/// A field that names a template ("templates/towers/cannon_1"). Loaded on first use.
class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }
    bool empty() const { return path_.empty(); }
    /// The loaded template; throws ContentError when the file is missing or bad.
    const Template& get() const;
    bool operator==(const TemplateRef& o) const { return path_ == o.path_; }

private:
    std::string path_;
};
void to_json(nlohmann::json& j, const TemplateRef& t);
void from_json(const nlohmann::json& j, TemplateRef& t);

/// Loads and caches templates; builds object trees from JSON.
class TemplateLibrary {
public:
    explicit TemplateLibrary(Resources& resources) : resources_(resources) {}

    /// The template at `path` ("templates/x" or "templates/x.json"), loaded once.
    const Template& get(const std::string& path);
    void clear() { cache_.clear(); }

    /// Parses a JSON file of the content root; errors name the file and the reason.
    nlohmann::json readJson(const std::string& resourcePath) const;

    /// Builds inert trees from a list of object descriptions; references are resolved
    /// against the built roots before returning.
    std::vector<std::unique_ptr<GameObject>>
    build(const nlohmann::json& objects, const std::string& file, const std::string& pointer);

private:
    std::unique_ptr<GameObject> buildObject(const nlohmann::json& j, LoadContext& ctx);
    void readComponent(GameObject& o, const nlohmann::json& j, LoadContext& ctx, bool overriding);
    Resources& resources_;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> cache_;
};

/// Clones a tree (inert: not in a scene, not awake), filling `map` with source → clone.
std::unique_ptr<GameObject> cloneTree(const GameObject& source, CloneMap& map);

/// "templates/x" → "templates/x.json".
std::string withJsonExtension(const std::string& path);

} // namespace engine
