#pragma once
// The scene file's authoring forms, turned into plain object entries before includes merge:
// templates ("templates" + "use"), rows and grids of like objects ("repeat", "grid", "each"),
// and the text label child ("label"). docs/scenes.md describes the format.
#include <map>
#include <string>
#include "engine/core/Fields.h"

namespace lk::scene {

// Template name -> its entry (annotated, tagged with its file).
using Templates = std::map<std::string, json>;

// Deep merge of an object entry over another of the same name (the include merge): keys
// replace, components merge field by field, children merge by name, "remove" drops a child.
void mergeObject(json& base, const json& over, const std::string& where = "");

// Expands every entry of a list of objects (and their children), in place. `parentPath` names
// the list's owner ("" for the top level), for {path} and error messages.
void expandObjects(json& objects, const Templates& templates, const std::string& parentPath = "");

// Reads a file's "templates" section into `into`, over what includes defined.
void readTemplates(const json& section, const std::string& file, Templates& into);

}  // namespace lk::scene
