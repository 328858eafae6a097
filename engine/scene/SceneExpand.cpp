/*
 * Rewrites a scene's object list in place so that templates, repeats, grids and labels become
 * plain entries the loader can read. readTemplates() fills the template map first; expandObjects()
 * then walks the list with one Expansion that carries the counters. A repeat or grid becomes
 * numbered copies, which take the same route as a single entry: template, offset, override, label,
 * children, and last the {i} and {path} texts. The "@file", "@line" and "@src." keys travel with
 * the data so that a LoadError can name the place where a value was written.
 */
#include "engine/scene/SceneExpand.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace lk::scene {

namespace {

// A chain of 8 templates passes; a ninth is refused.
constexpr size_t kMaxTemplateDepth = 8;  // a template using a template using ... this many
constexpr int kMaxInstances = 400;       // objects one repeat or grid may make
// Counts what passes through expandOne(), so plain entries and label children add to it as well.
constexpr size_t kMaxObjects = 10000;    // objects one file's templates and repeats may make
// Objects of the outermost list are at nesting 0, so 32 still passes and 33 throws.
constexpr int kMaxNesting = 32;          // children of children ... as templates unfold them

// One file's expansion: the templates it sees, the chain of templates using templates for the
// entry at hand, how deep among children it is, how many objects it has made (a template
// holding itself among its children stops at one of these limits).
struct Expansion {
    // Held by reference, so the map must outlive the expansion.
    const Templates& templates;
    // Cleared by expandOne() around each use, so siblings and children start a fresh chain.
    std::vector<std::string> chain;
    int nesting = 0;
    size_t made = 0;
};

std::string fileOf(const json& e) { return e.is_object() ? e.value("@file", std::string("?")) : "?"; }
std::string lineOf(const json& e) { return e.is_object() ? std::to_string(e.value("@line", 0)) : "?"; }

// file:line of `at` (an annotated JSON object), naming the object.
[[noreturn]] void fail(const json& at, const json& entry, const std::string& path, const std::string& what) {
    // `at` may lack a file, as the layout object of a repeat can; the entry's file then stands in,
    // while the line still comes from `at`.
    std::string file = fileOf(at) == "?" ? fileOf(entry) : fileOf(at);
    throw LoadError(file + ":" + lineOf(at) + ": " + (path.empty() ? "" : "object '" + path + "': ") + what);
}

std::string entryName(const json& e) {
    return e.contains("name") && e["name"].is_string() ? e["name"].get<std::string>() : "?";
}

std::string childPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

void tagTree(json& e, const std::string& file) {
    if (!e.is_object()) return;
    // A file name already there is kept. Children are tagged here because applyUse() passes over
    // them when it marks what a template sets.
    if (!e.contains("@file")) e["@file"] = file;
    if (e.contains("children") && e["children"].is_array())
        for (auto& ch : e["children"]) tagTree(ch, file);
}

// The numbering of one object of a repeat or grid.
struct Vars {
    int i = 0;  // from 1, or the repeat's "from"
};

std::string padded(int i, int width) {
    // The width is a minimum: 7 at width 3 gives "007", while 1234 at width 2 stays "1234".
    char b[16];
    std::snprintf(b, sizeof b, "%0*d", width, i);
    return b;
}

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that itself contains `from`
    // cannot loop for ever.
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
}

bool hasIndex(const std::string& s) { return s.find("{i}") != std::string::npos || s.find("{ii}") != std::string::npos || s.find("{iii}") != std::string::npos; }

std::string substituted(std::string s, const Vars* vars, const std::string& path) {
    if (s.find('{') == std::string::npos) return s;
    // Without numbering, {i} stays as it is, so an object made from a template inside a repeat
    // still gets its number from the enclosing repeat's later pass.
    if (vars) {
        replaceAll(s, "{iii}", padded(vars->i, 3));
        replaceAll(s, "{ii}", padded(vars->i, 2));
        replaceAll(s, "{i}", std::to_string(vars->i));
    }
    replaceAll(s, "{path}", path);
    return s;
}

// {i}, {ii}, {iii} and {path} in every text of an object made from a template or a repeat.
// A value that is just "{i}" becomes the number.
void substitute(json& v, const Vars* vars, const std::string& path) {
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        if (vars && s == "{i}") v = vars->i;
        else v = substituted(s, vars, path);
    } else if (v.is_object()) {
        // Keys starting with @ hold the file and line notes, so their values are left alone. Key
        // names are not substituted, only values.
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it.key().empty() || it.key()[0] != '@') substitute(it.value(), vars, path);
    } else if (v.is_array()) {
        for (auto& e : v) substitute(e, vars, path);
    }
}

// The template named by "use", deep-copied, with the entry's own keys merged over it.
void applyUse(json& entry, Expansion& x, const std::string& path) {
    const Templates& templates = x.templates;
    std::vector<std::string>& chain = x.chain;
    if (!entry.contains("use")) return;
    const json& u = entry["use"];
    if (!u.is_string()) fail(entry, entry, path, "\"use\" names a template");
    std::string name = u.get<std::string>();
    // The chain holds the templates already being applied for this entry: a using b using a
    // reports "a -> b -> a".
    if (std::find(chain.begin(), chain.end(), name) != chain.end()) {
        std::string cycle;
        for (auto& c : chain) cycle += c + " -> ";
        fail(entry, entry, path, "templates use each other in a cycle: " + cycle + name);
    }
    if (chain.size() >= kMaxTemplateDepth)
        fail(entry, entry, path, "templates use templates more than " + std::to_string(kMaxTemplateDepth) + " deep");
    auto t = templates.find(name);
    if (t == templates.end()) {
        std::string known;
        for (auto& [n, _] : templates) known += (known.empty() ? "" : ", ") + n;
        fail(entry, entry, path, "unknown template '" + name + "'" + (known.empty() ? " (this file sees none)" : " (known: " + known + ")"));
    }
    // A copy, because the template in the map serves other entries too.
    json base = t->second;
    chain.push_back(name);
    // The template's own "use" is resolved first, so a deeper template lies beneath this one, and
    // the entry goes on top of both.
    applyUse(base, x, path);
    // what the template sets reports the template's own file and line
    const std::string tfile = fileOf(base);
    const int tline = base.value("@line", 0);
    for (auto it = base.begin(); it != base.end(); ++it) {
        const std::string& k = it.key();
        if (k[0] == '@' || k == "children") continue;
        if (k == "components" && it->is_object()) {
            for (auto c = it->begin(); c != it->end(); ++c)
                if (c->is_object() && !c->contains("@file")) (*c)["@file"] = tfile;
            continue;
        }
        // A note left by a deeper template is kept, so a value it set is still reported at its own
        // file and line.
        if (!base.contains("@src." + k)) base["@src." + k] = json::array({tfile, tline});
    }
    base.erase("use");
    json over = entry;
    over.erase("use");
    if (entry.contains("name")) base["name"] = entry["name"];
    size_t slash = path.rfind('/');
    // The last argument is the parent's path with its slash: "room/door" gives "room/", and an
    // object without a parent gives "".
    mergeObject(base, over, slash == std::string::npos ? "" : path.substr(0, slash + 1));
    // The object as a whole reports the entry that used the template; the "@src." notes still lead
    // to the template.
    base["@file"] = fileOf(entry);
    base["@line"] = entry.value("@line", 0);
    entry = std::move(base);
}

// "label": "text" or { "text", "at", "rot", "size", "color", "box", "order", "name" }: a child
// that shows a line of text over the object (a clear box carrying the sprite label).
void addLabel(json& entry, const std::string& path) {
    json lbl = entry["label"];
    json at = entry;
    // A label that came from a template is reported at the template's place, and one written as an
    // object at its own line.
    if (auto src = entry.find("@src.label"); src != entry.end() && src->is_array() && src->size() == 2)
        at = json{{"@file", (*src)[0]}, {"@line", (*src)[1]}};
    if (lbl.is_object() && lbl.contains("@line")) at["@line"] = lbl["@line"];
    if (lbl.is_string()) lbl = json{{"text", lbl}};
    if (!lbl.is_object() || !lbl.contains("text") || !lbl["text"].is_string())
        fail(at, entry, path, "label: give its text, or an object with \"text\" (and \"at\", \"rot\", \"size\", \"color\", \"box\", \"order\", \"name\")");
    json child = json::object();
    child["@file"] = fileOf(at);
    child["@line"] = at.value("@line", 0);
    child["name"] = lbl.value("name", json("tag"));
    // Defaults: a clear box of 1 by 0.3. The keys of the label overwrite these in the loop below,
    // so "box" replaces "rect".
    json sprite = json{{"rect", json::array({1, 0.3})}, {"color", json::array({0, 0, 0, 0})}, {"label", lbl["text"]}};
    for (auto it = lbl.begin(); it != lbl.end(); ++it) {
        const std::string& k = it.key();
        if (k[0] == '@' || k == "text" || k == "name") continue;
        if (k == "at" || k == "rot") child[k] = *it;
        else if (k == "size") sprite["labelSize"] = *it;
        else if (k == "color") sprite["labelColor"] = *it;
        else if (k == "box") sprite["rect"] = *it;
        else if (k == "order") sprite["order"] = *it;
        else fail(at, entry, path, "label: unknown key '" + k + "' (text, at, rot, size, color, box, order, name)");
    }
    child["sprite"] = std::move(sprite);
    json& children = entry["children"];
    if (children.is_null()) children = json::array();
    if (!children.is_array()) return;  // the loader reports a bad "children"
    // Unnamed labels are all called "tag", so a child already using that name needs the label to
    // be given another.
    for (auto& ch : children)
        if (ch.is_object() && ch.value("name", json()) == child["name"])
            fail(at, entry, path, "label: the object has a child named '" + child["name"].dump() + "' already; give the label a \"name\"");
    // Appended before expandOne() descends into the children, so the label's child is expanded,
    // counted and substituted like its siblings.
    children.push_back(std::move(child));
    entry.erase("label");
    entry.erase("@src.label");
}

void expandList(json& objects, Expansion& x, const std::string& parentPath);

json expandOne(json entry, Expansion& x, const std::string& path, const Vars* vars, const json* each, const json* offset) {
    if (++x.made > kMaxObjects)
        fail(entry, entry, path, "templates and repeats make more than " + std::to_string(kMaxObjects) + " objects in this file");
    if (x.nesting > kMaxNesting)
        fail(entry, entry, path, "objects nest more than " + std::to_string(kMaxNesting) + " deep (does a template hold itself among its children?)");
    // Must be read before applyUse(), which removes "use" from the entry.
    const bool instance = entry.contains("use") || vars;
    // The chain covers one object's "use" only. A template that holds itself among its children is
    // not seen as a cycle and is stopped by the nesting limit instead.
    x.chain.clear();
    applyUse(entry, x, path);
    x.chain.clear();
    if (offset) {
        // The offset is added to the "at" left after the template is applied, and the result has
        // three numbers: [1, 2] moved by [0.5, 0, 0] gives [1.5, 2, 0].
        json at = entry.contains("at") ? entry["at"] : json::array({0, 0, 0});
        if (!at.is_array() || at.size() < 2 || at.size() > 3 || !std::all_of(at.begin(), at.end(), [](const json& x) { return x.is_number(); }))
            fail(entry, entry, path, "a repeated object's \"at\" is [x, y] or [x, y, z]");
        json moved = json::array();
        // rounded to what a person would write, so -1.65 + 1.1 reads -0.55
        for (size_t k = 0; k < 3; ++k) {
            double v = std::round(((k < at.size() ? at[k].get<double>() : 0.0) + (*offset)[k].get<double>()) * 1e9) / 1e9;
            // Whole values are stored as integers, 2 and not 2.0; the bound keeps the cast to long
            // long in range.
            if (v == std::floor(v) && std::fabs(v) < 1e9) moved.push_back((long long)v);
            else moved.push_back(v);
        }
        entry["at"] = moved;
    }
    if (each) {
        // Merged after the offset, so an "at" given in the override is not shifted by the step.
        json over = *each;
        over["@file"] = fileOf(entry);
        if (!over.contains("@line")) over["@line"] = entry.value("@line", 0);
        size_t slash = path.rfind('/');
        mergeObject(entry, over, slash == std::string::npos ? "" : path.substr(0, slash + 1));
    }
    // Comes after the template and the override because either may supply the label.
    if (entry.contains("label")) addLabel(entry, path);
    if (entry.contains("children") && entry["children"].is_array()) {
        ++x.nesting;
        expandList(entry["children"], x, path);
        --x.nesting;
    }
    // Runs last, when numbered children have already used up their own {i}; what is left in the
    // children takes this object's number and path. An entry with neither template nor numbering
    // is not substituted here.
    if (instance) substitute(entry, vars, path);
    return entry;
}

int positiveInt(const json& v, const json& at, const json& entry, const std::string& path, const std::string& what) {
    // The type is tested first, since get() on a text would throw a different error. Comparing as
    // long long refuses large values before they are narrowed to int.
    if (!v.is_number_integer() || v.get<long long>() < 1 || v.get<long long>() > kMaxInstances)
        fail(at, entry, path, what + " is a whole number from 1 to " + std::to_string(kMaxInstances));
    return v.get<int>();
}

// "repeat": N | { "count": N, "name": "slot{i}", "step": [dx, dy(, dz)], "from": 1 }
// "grid": { "cols": C, "rows": R, "name": ..., "step": [dx, dy] }: rows top to bottom, each
// left to right; "each": [ {...}, ... ] overrides the objects in that order.
std::vector<json> expandRepeat(json entry, Expansion& x, const std::string& parentPath) {
    const bool grid = entry.contains("grid");
    const std::string key = grid ? "grid" : "repeat";
    json layout = entry[key];
    // The numbered names do not exist yet, so errors in this function show the entry's own name,
    // or "?".
    const std::string guessPath = childPath(parentPath, entryName(entry));
    json at = layout.is_object() ? layout : entry;
    // A bare number is put into the object form and checked there: 2.5 becomes {"count": 2.5} and
    // positiveInt() refuses it.
    if (!grid && layout.is_number()) layout = json{{"count", layout}};
    if (!layout.is_object())
        fail(at, entry, guessPath, grid ? "grid: expected { \"cols\": C, \"rows\": R, \"step\": [dx, dy] }"
                                        : "repeat: expected a count or { \"count\": N, \"name\": ..., \"step\": [dx, dy] }");
    int count = 0, cols = 0, from = 1;
    double step[3] = {0, 0, 0};
    // The entry's own name is the default pattern; a "name" inside the layout replaces it.
    std::string pattern = entry.contains("name") && entry["name"].is_string() ? entry["name"].get<std::string>() : "";
    for (auto it = layout.begin(); it != layout.end(); ++it) {
        const std::string& k = it.key();
        if (k[0] == '@') continue;
        if (!grid && k == "count") count = positiveInt(*it, at, entry, guessPath, "repeat: \"count\"");
        else if (grid && (k == "cols" || k == "rows")) continue;
        else if (k == "from") {
            if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 9999)
                fail(at, entry, guessPath, key + ": \"from\" is the first number, a whole number from 0");
            from = it->get<int>();
        }
        else if (k == "name") {
            if (!it->is_string()) fail(at, entry, guessPath, key + ": \"name\" is a text such as \"slot{i}\"");
            pattern = it->get<std::string>();
        } else if (k == "step") {
            const json& s = *it;
            size_t most = grid ? 2 : 3;
            if (!s.is_array() || s.size() < 2 || s.size() > most || !std::all_of(s.begin(), s.end(), [](const json& x) { return x.is_number(); }))
                fail(at, entry, guessPath, key + ": \"step\" is " + (grid ? "[dx, dy]" : "[dx, dy] or [dx, dy, dz]"));
            for (size_t n = 0; n < s.size(); ++n) step[n] = s[n].get<double>();
        } else {
            fail(at, entry, guessPath, key + ": unknown key '" + k + "' (" + (grid ? "cols, rows" : "count") + ", name, step, from)");
        }
    }
    if (grid) {
        if (!layout.contains("cols") || !layout.contains("rows")) fail(at, entry, guessPath, "grid: give \"cols\" and \"rows\"");
        cols = positiveInt(layout["cols"], at, entry, guessPath, "grid: \"cols\"");
        int rows = positiveInt(layout["rows"], at, entry, guessPath, "grid: \"rows\"");
        // Both factors are at most 400, so the product is at most 160000 and fits an int.
        if (cols * rows > kMaxInstances) fail(at, entry, guessPath, "grid: more than " + std::to_string(kMaxInstances) + " objects");
        count = cols * rows;
    } else if (count == 0) {
        // positiveInt() refuses 0, so a count of 0 here means that none was given.
        fail(at, entry, guessPath, "repeat: give \"count\"");
    }
    if (pattern.empty()) fail(at, entry, guessPath, key + ": the objects need a \"name\", such as \"slot{i}\"");
    // Without a number in the pattern, siblings would share one name and path. A single object may
    // have a plain name.
    if (count > 1 && !hasIndex(pattern))
        fail(at, entry, guessPath, key + " makes " + std::to_string(count) + " objects named '" + pattern + "': put {i} in the name");
    const json* each = nullptr;
    if (entry.contains("each")) {
        // Points into entry, which must stay unchanged until the loop below ends; the keys are
        // erased from proto, a separate copy.
        each = &entry["each"];
        if (!each->is_array() || each->size() > size_t(count) ||
            !std::all_of(each->begin(), each->end(), [](const json& x) { return x.is_object(); }))
            fail(entry, entry, guessPath, "\"each\" is a list of at most " + std::to_string(count) + " overrides, one object each, in order");
    }
    json proto = entry;
    proto.erase(key);
    proto.erase("each");
    std::vector<json> out;
    for (int k = 0; k < count; ++k) {
        Vars vars{from + k};
        json inst = proto;
        // The name is settled before expansion because the object's path, and so the {path} in its
        // texts, is built from it.
        std::string name = substituted(pattern, &vars, "");
        inst["name"] = name;
        // With 3 columns, k = 4 is column 1 and row 1, both counted from 0, so step [2, -1] moves
        // it by [2, -1]. With "from" at 1 that object is number 5.
        double col = grid ? k % cols : k, row = grid ? k / cols : 0;
        json offset = grid ? json::array({col * step[0], row * step[1], 0.0}) : json::array({k * step[0], k * step[1], k * step[2]});
        // When "each" is shorter than the count, the later objects get no override.
        out.push_back(expandOne(std::move(inst), x, childPath(parentPath, name), &vars,
                                each && size_t(k) < each->size() ? &(*each)[k] : nullptr, &offset));
    }
    return out;
}

}  // namespace

void readTemplates(const json& section, const std::string& file, Templates& into) {
    if (!section.is_object()) throw LoadError(file + ":?: \"templates\" maps names to object entries");
    for (auto it = section.begin(); it != section.end(); ++it) {
        const std::string& k = it.key();
        if (k[0] == '@') continue;
        json t = *it;
        if (!t.is_object())
            throw LoadError(file + ":" + lineOf(section) + ": template '" + k + "' must be an object entry");
        // Only the template's top level is barred from repeating; its children may, since they
        // pass through expandList().
        if (t.contains("repeat") || t.contains("grid") || t.contains("each"))
            throw LoadError(file + ":" + lineOf(t) + ": template '" + k + "': put \"repeat\" or \"grid\" on the object that uses it");
        // Tagged while the file is known, as the entry using the template may be written in
        // another file.
        tagTree(t, file);
        // A template already stored under this name is replaced, so the section read last wins.
        into[k] = std::move(t);
    }
}

void expandObjects(json& objects, const Templates& templates, const std::string& parentPath) {
    // The object count starts at zero for each call. parentPath is put before the paths used in
    // errors and in {path}.
    Expansion x{templates, {}, 0, 0};
    expandList(objects, x, parentPath);
}

namespace {

// Builds a new array because a repeat turns one entry into several. Entries are moved out on the
// way and the result is put back only at the end, so after a LoadError the list should be
// discarded.
void expandList(json& objects, Expansion& x, const std::string& parentPath) {
    if (!objects.is_array()) return;
    json out = json::array();
    for (auto& e : objects) {
        if (!e.is_object()) { out.push_back(std::move(e)); continue; }  // reported by the loader
        bool rep = e.contains("repeat"), grid = e.contains("grid");
        std::string path = childPath(parentPath, entryName(e));
        if (rep && grid) fail(e, e, path, "give \"repeat\" or \"grid\", not both");
        if (rep || grid) {
            for (auto& inst : expandRepeat(std::move(e), x, parentPath)) out.push_back(std::move(inst));
            continue;
        }
        if (e.contains("each")) fail(e, e, path, "\"each\" goes with \"repeat\" or \"grid\"");
        out.push_back(expandOne(std::move(e), x, path, nullptr, nullptr, nullptr));
    }
    objects = std::move(out);
}

}  // namespace

}  // namespace lk::scene
