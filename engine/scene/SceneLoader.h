#pragma once
// Scene files: JSON (comments allowed) with prefab includes and overrides, templates, rows
// and grids of like objects and label children (engine/scene/SceneExpand.h, docs/scenes.md).
//   { "include": "prefabs/level", "set": { "Exit:Exit.isTouchToOpen": false },
//     "sounds": { ... }, "objects": [ { "name": ..., "components": { ... }, "children": [...] } ] }
// Every error names the file, the line, the object and the field.
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"

namespace lk {

class SceneLoader {
public:
    // Build every object of a scene file into `out` (not yet active). Throws LoadError.
    void buildScene(const std::string& path, Scene& out);
    // Append the objects of a file (a resource template) to a live scene; returns its roots.
    std::vector<SceneObject*> buildInto(const std::string& path, Scene& out);
    // Check a file without keeping anything; returns every error found.
    std::vector<std::string> validate(const std::string& path);

    // Read JSON with comments; every JSON object gets "@line" (and "@file" on object entries).
    // Only a regular file of at most kMaxFileBytes, with no NUL byte.
    static json readAnnotated(const std::string& path);
    static json parseAnnotated(const std::string& text, const std::string& path);
    static constexpr size_t kMaxFileBytes = 4 << 20;
    // A value without the "@..." annotations readAnnotated adds.
    static json withoutAnnotations(const json& v);
    // The file after includes, templates, removals and "set" overrides are applied.
    static json resolveFile(const std::string& path, int depth = 0);
    // What one scene's resolution has used of its limits, across all its includes.
    struct Budget {
        int files = 0;             // files read
        std::size_t objects = 0;   // object entries made (children, copies and repeats too)
    };
    static json resolveFile(const std::string& path, int depth, Budget& budget);

    // A shorthand key of an object entry ("sprite", "collider", "audio", ...) turns into a
    // component: return the class name and the fields to set.
    using Shorthand = std::function<std::pair<std::string, json>(const json& value)>;
    static std::map<std::string, Shorthand>& shorthands();
    // A top-level section ("sounds", ...) handed to the module that owns it.
    using Section = std::function<void(const json& value, const std::string& file)>;
    static std::map<std::string, Section>& sections();
    // A check of a built component of a class (or a class derived from it), once the whole tree
    // stands and every reference is resolved: what is wrong with it, or "".
    using ComponentCheck = std::function<std::string(Component*)>;
    static std::map<std::string, ComponentCheck>& componentChecks();

private:
    std::vector<SceneObject*> build(const json& file, Scene& out);
    bool collect_ = false;
    std::vector<std::string> errors_;
};

// Registers a shorthand at static-init time.
struct ShorthandRegistrar {
    ShorthandRegistrar(const std::string& key, SceneLoader::Shorthand f) { SceneLoader::shorthands()[key] = std::move(f); }
};
struct SectionRegistrar {
    SectionRegistrar(const std::string& key, SceneLoader::Section f) { SceneLoader::sections()[key] = std::move(f); }
};
struct ComponentCheckRegistrar {
    ComponentCheckRegistrar(const std::string& cls, SceneLoader::ComponentCheck f) {
        SceneLoader::componentChecks()[cls] = std::move(f);
    }
};

}  // namespace lk
