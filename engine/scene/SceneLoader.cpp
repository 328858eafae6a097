/*
 * Turns a scene's JSON text into a tree of SceneObjects with their components. Parsing leaves
 * notes in the JSON under '@' keys (line, file, source of an override), and later steps read them
 * to say where an error was written. resolveFile merges includes, templates, own entries and "set"
 * overrides into one plain document, and build then makes objects from it, resolves references
 * between them and runs the checks. Component shorthands, checks and top-level sections come from
 * three registries, which must be filled before a file that uses them is loaded. Failures are
 * LoadErrors; when validating, build collects them and carries on instead of stopping at the
 * first.
 */
#include "engine/scene/SceneLoader.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include "engine/core/FileText.h"
#include <unordered_map>
#include "engine/core/Log.h"
#include "engine/render/Picture.h"
#include "engine/scene/SceneExpand.h"

namespace fs = std::filesystem;

namespace lk {

// The map is built on the first call, so code that registers during static initialization in
// another source file finds it ready. Callers write into the returned reference itself.
std::map<std::string, SceneLoader::Shorthand>& SceneLoader::shorthands() {
    static std::map<std::string, Shorthand> m;
    return m;
}
// Keyed by class name. build looks up a component's own class first, then its bases, and runs the
// first check it meets.
std::map<std::string, SceneLoader::ComponentCheck>& SceneLoader::componentChecks() {
    static std::map<std::string, ComponentCheck> m;
    return m;
}
// The keys double as the list of extra top-level names a scene file may use: resolveFile rejects a
// name that is neither built in nor registered here.
std::map<std::string, SceneLoader::Section>& SceneLoader::sections() {
    static std::map<std::string, Section> m;
    return m;
}

namespace {

// Limits of a scene file, each a load error: deeper nesting would overflow the stack in the
// recursive steps after reading, and the others bound the time and memory one scene may take.
constexpr std::size_t kMaxNesting = 256;
// The test is depth > 8, so a scene read at depth 0 may have eight levels of includes below it. A
// cycle of includes also ends here, unless the file count runs out first.
constexpr int kMaxIncludeDepth = 8;
// Nothing is cached: a file reached by two include routes is read twice and counts twice.
constexpr int kMaxFilesRead = 256;  // the scene and everything it includes, counted per include
constexpr std::size_t kMaxObjects = 20000;  // after includes, templates and repeats

// Counts lines as the JSON lexer reads characters, so the DOM can carry line numbers.
struct LineIter {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;
    const char* p;
    // The count lives outside the iterator because the parser copies iterators by value. Copies
    // share this one counter, which the SAX handler reads too.
    int* line;
    reference operator*() const { return *p; }
    // A newline is counted as it is passed, so the count already names the next line once the
    // newline has been read.
    LineIter& operator++() { if (*p == '\n') ++*line; ++p; return *this; }
    LineIter operator++(int) { LineIter t = *this; ++*this; return t; }
    // Position alone decides equality; the end iterator points at the same counter and has no line
    // of its own.
    bool operator==(const LineIter& o) const { return p == o.p; }
    bool operator!=(const LineIter& o) const { return p != o.p; }
};

// Builds the DOM from parser events, since the finished JSON value would carry no line numbers. A
// handler that returns false stops the parse, and the text in err then becomes the message.
struct AnnotatingSax : nlohmann::json_sax<json> {
    json root;
    // The open containers, outermost first, as pointers into root. They stay valid because a
    // container gains elements only while it is on top: an array can't reallocate while one of its
    // elements is still open.
    std::vector<json*> stack;
    std::string curKey;
    // Runs parallel to stack, so each push or pop of one needs the same on the other.
    std::vector<bool> keyLines;  // per open container: record the line of each key
    int* line;
    std::string err;
    explicit AnnotatingSax(int* l) : line(l) {}
    // Stores a value where the parser stands: as the root, at the end of the open array, or under
    // the last key read. A key given twice keeps the later value. The returned pointer lets the
    // start handlers push the stored container rather than a temporary.
    json* put(json&& v) {
        if (stack.empty()) { root = std::move(v); return &root; }
        json& top = *stack.back();
        if (top.is_array()) { top.push_back(std::move(v)); return &top.back(); }
        json& slot = top[curKey];
        slot = std::move(v);
        return &slot;
    }
    bool null() override { put(nullptr); return true; }
    bool boolean(bool v) override { put(v); return true; }
    bool number_integer(number_integer_t v) override { put(v); return true; }
    bool number_unsigned(number_unsigned_t v) override { put(v); return true; }
    bool number_float(number_float_t v, const string_t&) override { put(v); return true; }
    bool string(string_t& v) override { put(v); return true; }
    // JSON text has no binary values; the handler exists because the interface requires it.
    bool binary(binary_t&) override { return false; }
    bool tooDeep() {
        // Tested before the new container is pushed: with 256 open, the next one is refused.
        if (stack.size() < kMaxNesting) return false;
        err = "JSON nested more than " + std::to_string(kMaxNesting) + " deep";
        return true;
    }
    bool start_object(std::size_t) override {
        if (tooDeep()) return false;
        // "set" entries are one line each: errors about them point at their own line
        bool rec = stack.size() == 1 && curKey == "set";
        // The line noted is that of the opening brace, which the reader has just passed, not that
        // of the key before it.
        json* o = put(json::object());
        (*o)["@line"] = *line;
        stack.push_back(o);
        keyLines.push_back(rec);
        return true;
    }
    bool key(string_t& k) override {
        // the loader keeps its notes ("@line", "@file", ...) in the same objects
        if (!k.empty() && k[0] == '@') {
            // Without this check a file could write its own "@line" or "@src.x" and be taken for
            // the loader's notes, with types lineOf and the merge don't expect.
            err = "key '" + shortQuote(k) + "': names starting with '@' are the loader's own";
            return false;
        }
        curKey = k;
        // and the include's: one that goes over a limit is named by its line
        if (keyLines.back() || (stack.size() == 1 && k == "include")) (*stack.back())["@line." + k] = *line;
        return true;
    }
    bool end_object() override { stack.pop_back(); keyLines.pop_back(); return true; }
    bool start_array(std::size_t) override {
        if (tooDeep()) return false;
        stack.push_back(put(json::array()));
        keyLines.push_back(false);
        return true;
    }
    bool end_array() override { stack.pop_back(); keyLines.pop_back(); return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        err = ex.what();
        // keep only the readable tail of the library's message
        auto p = err.find("syntax error");
        // Drops the library's prefix before these words; the line number is added by
        // parseAnnotated.
        if (p != std::string::npos) err = err.substr(p);
        // the library quotes the whole token it stopped at, which may be a line of megabytes
        const std::string lastRead = "; last read: '";
        // For "...; last read: 'xyz'; expected '}'" the steps below find the ending "'; expected
        // '}'", set `to` at the quote after xyz, and shorten xyz alone.
        if (auto q = err.find(lastRead); q != std::string::npos) {
            // the token may hold anything, "'; expected" too: only the library's own ending is
            // kept, matched against the token names it can write there
            size_t from = q + lastRead.size(), to = err.size();
            std::string_view tail(err);
            for (const char* name : {"end of input", "string literal", "number literal", "true literal",
                                     "false literal", "null literal", "'['", "'{'", "']'", "'}'", "':'", "','",
                                     "'[', '{', or a literal", "<parse error>", "unknown token", "<uninitialized>"}) {
                std::string ending = std::string("'; expected ") + name;
                // The size test makes sure that the ending lies wholly after the start of the
                // token and doesn't overlap the words before it.
                if (tail.size() >= from + ending.size() && tail.ends_with(ending)) { to = tail.size() - ending.size(); break; }
            }
            // A message with no "expected" part ends in the token's closing quote, which is kept
            // out of the shortened text and put back with the rest.
            if (to == err.size() && tail.size() > from && tail.back() == '\'') to = err.size() - 1;
            // tail looks into err's own buffer, so the new text has to be complete before err is
            // assigned, as it is in this single expression.
            err = err.substr(0, from) + shortQuote(tail.substr(from, to - from)) + (to < err.size() ? err.substr(to) : "'");
        }
        return false;
    }
};

// Returns text rather than a number so that a value without a note can be reported as "?".
std::string lineOf(const json& j) {
    if (j.is_object() && j.contains("@line")) return std::to_string(j["@line"].get<int>());
    return "?";
}

// Makes a copy without the '@' keys at any depth. Field codecs and section handlers get such
// copies, so they would not mistake a note for a field.
json stripAnnotations(const json& v) {
    if (v.is_object()) {
        json o = json::object();
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it.key().empty() || it.key()[0] != '@') o[it.key()] = stripAnnotations(it.value());
        return o;
    }
    if (v.is_array()) {
        json a = json::array();
        for (auto& e : v) a.push_back(stripAnnotations(e));
        return a;
    }
    return v;
}

// Must run before entries are merged: mergeObject takes the override's file from this tag. An
// entry that already has a tag keeps it.
void tagFile(json& objects, const std::string& file) {
    if (!objects.is_array()) return;
    for (auto& o : objects) {
        if (!o.is_object()) continue;
        if (!o.contains("@file")) o["@file"] = file;
        if (o.contains("children")) tagFile(o["children"], file);
        // per-instance overrides of a row or grid are entries of this file too
        if (auto e = o.find("each"); e != o.end() && e->is_array()) tagFile(*e, file);
    }
}

// Ctx::at reads this pair back and ignores a note that isn't a list of exactly two, so the two
// must change together.
json srcOf(const std::string& file, int line) { return json::array({file, line}); }

// `where` is the parent's path with its trailing slash, or empty at the top level: "hud/" and
// "score" are reported as 'hud/score'.
[[noreturn]] void nothingToRemove(const json& entry, const std::string& where) {
    std::string name = entry.value("name", std::string("?"));
    throw LoadError(entry.value("@file", std::string("?")) + ":" + std::to_string(entry.value("@line", 0)) +
                    ": object '" + where + name + "': remove: nothing named '" + name + "' to remove");
}

// Follows a path such as "hud/panel/score" one name at a time. The first entry of a matching name
// decides: if the rest isn't under it, a later entry of the same name is not tried. The pointer
// returned is into `objects` and lasts until that list changes.
json* findEntry(json& objects, const std::string& path) {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (auto& o : objects) {
        if (!o.is_object() || o.value("name", "") != first) continue;
        if (slash == std::string::npos) return &o;
        if (!o.contains("children")) return nullptr;
        return findEntry(o["children"], path.substr(slash + 1));
    }
    return nullptr;
}

// Carries out the removals that merging only marked. Deleting at merge time would shift the
// positions that resolveFile keeps by name. A removed object takes its children with it.
void dropRemoved(json& objects) {
    json kept = json::array();
    for (auto& o : objects) {
        if (o.is_object() && o.value("remove", false)) continue;
        if (o.is_object() && o.contains("children")) dropRemoved(o["children"]);
        kept.push_back(std::move(o));
    }
    objects = std::move(kept);
}

}  // namespace

namespace scene {

// Deep merge of an object entry over an included one of the same name. The merged entry keeps
// the included object's place; each overriding value records its own file and line
// ("@src.<key>") so errors point at the override.
void mergeObject(json& base, const json& over, const std::string& where) {
    const std::string ofile = over.value("@file", std::string("?"));
    const int oline = over.value("@line", 0);
    for (auto it = over.begin(); it != over.end(); ++it) {
        const std::string& k = it.key();
        // The base keeps its own "@line" and "@file", so an error about a value that wasn't
        // overridden still points to where that value was written.
        if (k == "name" || k[0] == '@') continue;
        // When the base's "components" is something other than an object, there is nothing to
        // merge into, and the last branch replaces it whole.
        if (k == "components" && it->is_object() && (!base.contains("components") || base["components"].is_object())) {
            json& bcs = base["components"];
            if (bcs.is_null()) bcs = json::object();
            for (auto c = it->begin(); c != it->end(); ++c) {
                if (c.key()[0] == '@') continue;
                json& bc = bcs[c.key()];
                if (bc.is_object() && c->is_object()) {
                    // A component written as an object has its own line, which is closer to the
                    // mistake than the line of the whole entry.
                    int cline = c->value("@line", oline);
                    for (auto f = c->begin(); f != c->end(); ++f) {
                        if (f.key()[0] == '@') continue;
                        // Base {"w": 1, "h": 2} under override {"h": 5} becomes {"w": 1, "h": 5},
                        // and "@src.h" records where the 5 came from.
                        bc[f.key()] = *f;
                        bc["@src." + f.key()] = srcOf(ofile, cline);
                    }
                } else {
                    // A component that is new to the base, or that is not an object on both sides,
                    // is taken whole. It needs a file tag of its own, as build would otherwise
                    // pair its line with the base object's file.
                    bc = *c;
                    if (bc.is_object()) bc["@file"] = ofile;
                }
            }
        } else if (k == "children" && base.contains("children") && it->is_array()) {
            // The path down to this object, handed to the recursion so that a failed "remove" deep
            // in the tree names the full path.
            std::string here = where + base.value("name", std::string("?")) + "/";
            for (auto& ch : *it) {
                bool merged = false;
                if (ch.is_object() && ch.contains("name"))
                    for (auto& bch : base["children"])
                        if (bch.is_object() && bch.value("name", "") == ch["name"]) {
                            // Marks the child instead of erasing it, which would upset the loop
                            // running over that same list; dropRemoved takes it out later.
                            if (ch.value("remove", false)) { bch["remove"] = true; merged = true; break; }
                            mergeObject(bch, ch, here);
                            merged = true;
                            break;
                        }
                if (!merged && ch.is_object() && ch.value("remove", false)) nothingToRemove(ch, here);
                // Reached by unnamed children and by new names. As the base's list is searched
                // again for each child, a second override of a new name merges into the one just
                // added.
                if (!merged) base["children"].push_back(ch);
            }
        } else {
            // Anything else, lists and vectors included, is replaced as a whole and not combined.
            base[k] = *it;
            base["@src." + k] = srcOf(ofile, oline);
        }
    }
}

}  // namespace scene

json SceneLoader::withoutAnnotations(const json& v) { return stripAnnotations(v); }

json SceneLoader::readAnnotated(const std::string& path) {
    FileText f = readRegularFile(path, kMaxFileBytes);
    // The size in this text is written by hand and has to follow kMaxFileBytes.
    if (f.status == FileText::TooBig) throw LoadError(path + ": larger than 4 MB");
    if (f.status != FileText::Ok) throw LoadError(path + ": cannot read the file" +
                                                  (f.status == FileText::NotRegular ? " (not a regular file)" : ""));
    return parseAnnotated(f.text, path);
}

json SceneLoader::parseAnnotated(const std::string& text, const std::string& path) {
    // the JSON reader takes a NUL for the end of the text and would drop the rest unseen
    if (int nul = lineOfNul(text)) throw LoadError(path + ":" + std::to_string(nul) + ": a NUL byte");
    // Shared by both iterators and the handler, so it must outlive the parse.
    int line = 1;
    AnnotatingSax sax(&line);
    LineIter b{text.data(), &line}, e{text.data() + text.size(), &line};
    // The last two flags make text after the JSON value an error and let the file contain
    // comments.
    bool ok = json::sax_parse(b, e, &sax, nlohmann::json::input_format_t::json, true, true);
    // The counter stands where the reader stopped, so it serves as the error's line for syntax
    // errors and for the handler's own refusals alike.
    if (!ok) throw LoadError(path + ":" + std::to_string(line) + ": " + (sax.err.empty() ? "bad JSON" : sax.err));
    return std::move(sax.root);
}

// Starts a fresh budget for one scene. Includes recurse through the other overload with that same
// budget, so its limits cover the whole include tree.
json SceneLoader::resolveFile(const std::string& path, int depth) {
    Budget budget;
    return resolveFile(path, depth, budget);
}

namespace {

// A scene over one of its limits: each include on the way names itself, so that the message
// leads from the scene to the file that went over.
struct OverBudget : LoadError {
    using LoadError::LoadError;
};

// Counts a file's object entries (children too) against the scene's budget.
void countObjects(const json& objects, SceneLoader::Budget& budget, const std::string& path) {
    if (!objects.is_array()) return;
    for (auto& o : objects) {
        // Entries are counted after expansion and before merging, so an override counts as well as
        // the object it changes. The 20000th entry passes and the next one fails.
        if (++budget.objects > kMaxObjects)
            throw OverBudget(path + ":" + lineOf(o) + ": more than " + std::to_string(kMaxObjects) +
                            " objects in one scene, counting every include, template and repeat");
        if (o.is_object() && o.contains("children")) countObjects(o["children"], budget, path);
    }
}

}  // namespace

// Order decides which value wins. Included objects go in first, this file's entries merge over
// them by name, its "set" lines come after that, and marked objects are dropped last. An including
// file therefore sees the finished result, without the removed objects.
json SceneLoader::resolveFile(const std::string& path, int depth, Budget& budget) {
    if (depth > kMaxIncludeDepth) throw LoadError(path + ": includes nest too deeply (a cycle?)");
    ++budget.files;
    json f = readAnnotated(path);
    if (!f.is_object()) throw LoadError(path + ":1: a scene file is a JSON object");
    // Done before the includes are read, so a mistyped key in this file is reported ahead of
    // errors further down the tree.
    for (auto it = f.begin(); it != f.end(); ++it) {
        const std::string& k = it.key();
        if (k[0] == '@' || k == "include" || k == "set" || k == "objects" || k == "templates" || k == "name" || k == "comment") continue;
        if (!sections().count(k)) throw LoadError(path + ":" + lineOf(f) + ": unknown top-level key '" + k + "'");
    }
    json objects = f.contains("objects") ? std::move(f["objects"]) : json::array();
    if (!objects.is_array()) throw LoadError(path + ":" + lineOf(f) + ": \"objects\" must be a list");
    tagFile(objects, path);
    json result = json::object();
    // The result is a new object without the parser's notes. build reads "@file" from it when a
    // section handler needs to name its file.
    result["@line"] = 1;
    result["@file"] = path;
    json merged = json::array();
    json sectionsAcc = json::object();
    scene::Templates templates;  // an included file's, then this file's own over them
    if (f.contains("include")) {
        json inc = f["include"];
        if (inc.is_string()) inc = json::array({inc});
        if (!inc.is_array()) throw LoadError(path + ":" + lineOf(f) + ": \"include\" is a file name or a list of them");
        for (auto& i : inc) {
            if (!i.is_string()) throw LoadError(path + ":" + lineOf(f) + ": \"include\" entries are names");
            std::string name = i.get<std::string>();
            // Two dots anywhere in the name are refused, so "a..b" fails as well as "../a".
            if (name.find("..") != std::string::npos) throw LoadError(path + ": include '" + name + "' leaves the scenes folder");
            std::string incPath = engine().scenesDir() + "/" + name + ".json";
            const std::string includeAt = path + ":" + std::to_string(f.value("@line.include", f.value("@line", 1)));
            // Checked before the read. The count includes the scene itself, so with 256 files read
            // the next include is refused.
            if (budget.files >= kMaxFilesRead)
                throw OverBudget(includeAt + ": include '" + name + "': more than " + std::to_string(kMaxFilesRead) +
                                 " files read for one scene (is a file included over and over?)");
            json sub;
            try {
                // Just the over-limit error gains a line for each include on the way out. Other
                // load errors pass through unchanged.
                sub = resolveFile(incPath, depth + 1, budget);
            } catch (const OverBudget& e) {
                throw OverBudget(std::string(e.what()) + "\n  included from " + includeAt);
            }
            // Objects of the same name from two includes are not merged with each other; both stay
            // in the list, in include order.
            for (auto& o : sub["objects"]) merged.push_back(std::move(o));
            // Where two includes define the same template, the later one wins.
            for (auto it = sub["@templates"].begin(); it != sub["@templates"].end(); ++it) templates[it.key()] = *it;
            // A section of a later include replaces an earlier include's as a whole, unlike this
            // file's own section, which is merged key by key further down.
            for (auto it = sub.begin(); it != sub.end(); ++it)
                if (it.key() != "objects" && it.key()[0] != '@') sectionsAcc[it.key()] = *it;
        }
    }
    if (f.contains("templates")) {
        if (!f["templates"].is_object()) throw LoadError(path + ":" + lineOf(f) + ": \"templates\" maps names to object entries");
        scene::readTemplates(f["templates"], path, templates);
    }
    // Has to come after the templates are complete, and before counting and merging, which work on
    // plain entries.
    scene::expandObjects(objects, templates);
    countObjects(objects, budget, path);
    result["@templates"] = json::object();
    // Handed up under an '@' key so that an including file can use these templates; build does not
    // treat it as a section.
    for (auto& [name, t] : templates) result["@templates"][name] = t;
    // the first included entry of each name, found without a scan per object
    std::unordered_map<std::string, std::size_t> byName;
    // Returns a pointer into the entry to avoid copying the name, or null when the name is absent
    // or not a text.
    auto nameOf = [](const json& e) -> const std::string* {
        auto it = e.find("name");
        return it != e.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
    };
    // emplace keeps the first position for a repeated name. Positions are stored instead of
    // pointers because `merged` grows below and may move its elements.
    for (std::size_t i = 0; i < merged.size(); ++i)
        if (const std::string* n = merged[i].is_object() ? nameOf(merged[i]) : nullptr) byName.emplace(*n, i);
    for (auto& o : objects) {
        if (!o.is_object()) throw LoadError(path + ":" + lineOf(f) + ": an object entry must be a JSON object");
        json* same = nullptr;
        if (const std::string* n = nameOf(o)) {
            auto it = byName.find(*n);
            // A new name is registered at the position the push_back below is about to give it, so
            // a second entry of that name in this file merges into the first.
            if (it != byName.end()) same = &merged[it->second];
            else if (!o.value("remove", false)) byName.emplace(*n, merged.size());
        }
        if (same) {
            // Marked only, since erasing here would make the positions in byName wrong.
            if (o.value("remove", false)) (*same)["remove"] = true;
            else scene::mergeObject(*same, o);
        } else {
            if (o.value("remove", false)) nothingToRemove(o, "");
            merged.push_back(std::move(o));
        }
    }
    for (auto it = f.begin(); it != f.end(); ++it) {
        const std::string& k = it.key();
        if (sections().count(k)) {
            // An included {"a": 1, "b": 2} under this file's {"b": 3} gives {"a": 1, "b": 3}. If
            // either side isn't an object, this file's value replaces the whole section.
            if (sectionsAcc.contains(k) && sectionsAcc[k].is_object() && it->is_object())
                for (auto s = it->begin(); s != it->end(); ++s) sectionsAcc[k][s.key()] = *s;
            else sectionsAcc[k] = *it;
        }
    }
    if (f.contains("set")) {
        const json& set = f["set"];
        if (!set.is_object()) throw LoadError(path + ":" + lineOf(f) + ": \"set\" maps \"object:Class.field\" to values");
        for (auto it = set.begin(); it != set.end(); ++it) {
            const std::string& k = it.key();
            if (k[0] == '@') continue;
            // The parser notes the line of each key directly inside the top-level "set"; the line
            // of the whole block is the fallback.
            int kline = set.value("@line." + k, set.value("@line", 0));
            std::string at = path + ":" + std::to_string(kline) + ": ";
            // "hud/score:Text.size" splits into the object path "hud/score", the class "Text" and
            // the field "size". Taking the last colon, and the first dot after it, lets object
            // names contain dots and colons.
            size_t colon = k.rfind(':');
            size_t dot = k.find('.', colon == std::string::npos ? 0 : colon);
            if (colon == std::string::npos || dot == std::string::npos)
                throw LoadError(at + "set key '" + k + "' is not object:Class.field");
            std::string objPath = k.substr(0, colon), cls = k.substr(colon + 1, dot - colon - 1), field = k.substr(dot + 1);
            json* entry = findEntry(merged, objPath);
            if (!entry) throw LoadError(at + "set '" + k + "': no object '" + objPath + "'");
            json& comps = (*entry)["components"];
            if (!comps.is_object()) throw LoadError(at + "set '" + k + "': the object's \"components\" is not a map");
            json& comp = comps[cls];
            if (comp.is_array()) throw LoadError(at + "set '" + k + "': " + cls + " appears twice on the object");
            // A class the entry doesn't list yet is added here, with this line as its origin
            // because it is written nowhere else.
            if (comp.is_null()) comp = json{{"@file", path}, {"@line", kline}};
            if (!comp.is_object()) throw LoadError(at + "set '" + k + "': " + cls + " is not given as fields");
            comp[field] = *it;
            comp["@src." + field] = srcOf(path, kline);
        }
    }
    // Comes after "set", because dropping entries rebuilds the list that findEntry returns
    // pointers into.
    dropRemoved(merged);
    result["objects"] = std::move(merged);
    for (auto it = sectionsAcc.begin(); it != sectionsAcc.end(); ++it) result[it.key()] = *it;
    return result;
}

namespace {

// Tells field codecs where they are in the file and collects references to objects that may not
// exist yet. build must keep `cur` up to date, since error texts are made from it.
struct Ctx : FieldCtx {
    // Copied as a whole for checks that run later, when `cur` has moved on. The line is text
    // because lineOf may give "?".
    struct Where {
        std::string file;
        std::string line;
        std::string object;
        std::string field;
    } cur;
    // A reference waiting for its target. assign is called with a real object: build fails the
    // reference first if none is found.
    struct Deferred {
        Where where;
        std::string path;
        std::function<void(SceneObject*)> assign;
    };
    std::vector<Deferred> deferred;
    // Both lists belong to build, which must set these pointers before tryResolve is used.
    std::vector<SceneObject*>* built = nullptr;
    std::vector<SceneObject*>* roots = nullptr;

    // Gives, for example, "a.json:12: object 'hud/score': Text.size: ", leaving out the object or
    // field while it is empty.
    std::string where() const {
        std::string msg = cur.file + ":" + cur.line + ": ";
        if (!cur.object.empty()) msg += "object '" + cur.object + "': ";
        if (!cur.field.empty()) msg += cur.field + ": ";
        return msg;
    }
    [[noreturn]] void fail(const std::string& what) override { throw LoadError(where() + what); }
    std::string file() const override { return cur.file; }
    std::string place() const override {
        return cur.file + ":" + cur.line + ": " + (cur.object.empty() ? "" : "object '" + cur.object + "': ");
    }
    // The file and line an override recorded for one key, if any.
    void at(const json& holder, const std::string& key) {
        // Leaves the place as it is when the key has no note, so callers first reset it to the
        // object's or component's own place.
        auto it = holder.find("@src." + key);
        if (it != holder.end() && it->is_array() && it->size() == 2) {
            cur.file = (*it)[0].get<std::string>();
            cur.line = std::to_string((*it)[1].get<int>());
        }
    }
    // Saves the current place with the reference, so a failure found at the end still points to
    // the field that named it.
    void deferObject(const json& path, std::function<void(SceneObject*)> assign) override {
        if (!path.is_string()) fail("expected an object path");
        deferred.push_back(Deferred{cur, path.get<std::string>(), std::move(assign)});
    }
    // Tries top-level objects first, then objects at any depth by their first name, then the
    // engine's persistent ones. Where several share the first name, the search goes on until one
    // also has the rest of the path: for "door/handle", a door without a handle is passed over.
    SceneObject* tryResolve(const std::string& path) override {
        size_t slash = path.find('/');
        std::string first = path.substr(0, slash);
        std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
        auto descend = [&](SceneObject* o) -> SceneObject* { return rest.empty() ? o : o->findChild(rest); };
        for (auto* r : *roots)
            if (r->name == first)
                if (auto* x = descend(r)) return x;
        for (auto* o : *built)
            if (o->name == first)
                if (auto* x = descend(o)) return x;
        // persistent services may be referenced too
        for (auto* p : engine().persistentRoots())
            if (p->name == first)
                if (auto* x = descend(p)) return x;
        return nullptr;
    }
};

}  // namespace

// Makes the objects in a private list and hands them to `out` at the very end, so an exception on
// the way frees them and leaves the scene's object list as it was. The returned roots are plain
// pointers; the scene owns the objects.
std::vector<SceneObject*> SceneLoader::build(const json& file, Scene& out) {
    Ctx ctx;
    std::vector<SceneObject*> built, roots;
    ctx.built = &built;
    ctx.roots = &roots;
    std::vector<std::unique_ptr<SceneObject>> owned;
    // Collects errors when validating; a value of the wrong JSON type deep in a codec still
    // reports where it is.
    // fields already reported ("object|Class.field"): a reference that did not resolve is not
    // reported again as missing
    std::set<std::string> faulty;
    // Runs one step so that, when collecting, its failure costs just that step. Guards nest: the
    // innermost catches first, so one bad field doesn't stop the component's other fields. When
    // not collecting, the error goes on to the caller.
    auto guard = [&](auto&& fn) {
        try {
            fn();
        } catch (const LoadError& e) {
            if (!collect_) throw;
            errors_.push_back(e.what());
            faulty.insert(ctx.cur.object + "|" + ctx.cur.field);
        } catch (const json::exception& e) {
            // The JSON library's exceptions know nothing of the scene file, so the current place
            // is put in front.
            std::string msg = ctx.where() + e.what();
            if (!collect_) throw LoadError(msg);
            errors_.push_back(msg);
            faulty.insert(ctx.cur.object + "|" + ctx.cur.field);
        }
    };
    // every component the file makes, with where it is written, for the required-field check
    struct Made {
        Component* c;
        const ClassInfo* ci;
        Ctx::Where where;
    };
    std::vector<Made> made;

    // sections first: objects may name the sounds they define
    for (auto it = file.begin(); it != file.end(); ++it)
        if (sections().count(it.key())) {
            std::string where = file.value("@file", std::string("?"));
            // Handlers get the section without the loader's notes and are told the scene's file,
            // not the include it may have come from.
            guard([&] { sections()[it.key()](stripAnnotations(*it), where); });
        }

    // A std::function because the lambda calls itself for children and needs a name it can
    // capture.
    std::function<void(const json&, SceneObject*, const std::string&)> make;
    make = [&](const json& e, SceneObject* parent, const std::string& parentPath) {
        ctx.cur = {e.value("@file", std::string("?")), lineOf(e), "", ""};
        if (!e.contains("name") || !e["name"].is_string()) {
            // A nameless child of "hud" is reported as "hud/?".
            ctx.cur.object = parentPath.empty() ? "" : parentPath + "/?";
            ctx.fail("every object needs a \"name\"");
        }
        auto obj = std::make_unique<SceneObject>(e["name"].get<std::string>());
        SceneObject* o = obj.get();
        std::string path = parentPath.empty() ? o->name : parentPath + "/" + o->name;
        ctx.cur.object = path;
        o->sourceFile = ctx.cur.file;
        o->sourceLine = e.value("@line", 0);
        // Added before its children are made, so a parent stands ahead of its descendants and
        // tryResolve finds the earlier object first.
        built.push_back(o);
        // `obj` is empty from here on; `o` stays good because moving the unique_ptr doesn't move
        // the object.
        owned.push_back(std::move(obj));
        if (parent) { o->parent_ = parent; parent->children_.push_back(o); }
        else roots.push_back(o);

        std::map<std::string, json> comps;       // class -> fields (or list of them)
        // Remembers the order in which classes were first named, as the map would attach
        // components alphabetically.
        std::vector<std::string> order;
        // Two shorthands may describe the same class. Their fields are combined, and the later one
        // wins for a field that both set.
        auto addComp = [&](const std::string& cls, const json& fields) {
            if (!comps.count(cls)) { order.push_back(cls); comps[cls] = fields; return; }
            json& have = comps[cls];
            if (have.is_object() && fields.is_object())
                for (auto f = fields.begin(); f != fields.end(); ++f) have[f.key()] = *f;
            else ctx.fail("component " + cls + " given twice");
        };
        // Kept aside because ctx.at may move the place to another file for a single key.
        const std::string objFile = ctx.cur.file, objLine = ctx.cur.line;
        for (auto it = e.begin(); it != e.end(); ++it) {
            const std::string& k = it.key();
            const json& v = it.value();
            ctx.cur.field = k;
            ctx.cur.file = objFile;
            ctx.cur.line = objLine;
            ctx.at(e, k);
            if (k[0] == '@' || k == "name" || k == "children" || k == "components" || k == "comment" || k == "remove") continue;
            guard([&] {
                if (k == "tag") { if (!v.is_string()) ctx.fail("expected a text"); o->tag = v.get<std::string>(); }
                else if (k == "layer") {
                    o->layer = readInt(v, ctx);
                    if (o->layer < 0 || o->layer > 31) ctx.fail("layers are 0 to 31, not " + std::to_string(o->layer));
                }
                else if (k == "active") { if (!v.is_boolean()) ctx.fail("expected true or false"); o->active_ = v.get<bool>(); }
                else if (k == "at") o->pos_ = parseVec(v, ctx, 2, Vec3(0));
                else if (k == "rot") {
                    // A single number turns about z: "rot": 90 is read as (0, 0, 90).
                    Vec3 r = v.is_number() ? Vec3(0, 0, readFloat(v, ctx)) : parseVec(v, ctx, 3, Vec3(0));
                    o->rot_ = eulerToQuat(r);
                } else if (k == "scale") {
                    float f = v.is_number() ? readFloat(v, ctx) : 1.0f;
                    // A single number scales x and y and leaves z at 1: "scale": 2 gives (2, 2,
                    // 1).
                    o->scale_ = v.is_number() ? Vec3(f, f, 1) : parseVec(v, ctx, 2, Vec3(1));
                } else if (shorthands().count(k)) {
                    auto [cls, fields] = shorthands()[k](v);
                    addComp(cls, fields);
                } else {
                    ctx.fail("unknown key (known: name, tag, layer, active, at, rot, scale, components, children, and the shorthands)");
                }
            });
        }
        // The last key may have left an override's place behind; errors below are about the object
        // itself.
        ctx.cur.field.clear();
        ctx.cur.file = objFile;
        ctx.cur.line = objLine;
        if (e.contains("components")) {
            const json& cs = e["components"];
            if (!cs.is_object()) ctx.fail("\"components\" maps class names to their fields");
            for (auto it = cs.begin(); it != cs.end(); ++it) {
                if (it.key()[0] == '@') continue;
                if (comps.count(it.key()) && it->is_object()) {
                    // Fields written under "components" win over those a shorthand gave. The notes
                    // are copied with them, so later errors point to the written component.
                    for (auto f = it->begin(); f != it->end(); ++f) comps[it.key()][f.key()] = *f;
                } else if (!comps.count(it.key())) {
                    order.push_back(it.key());
                    comps[it.key()] = *it;
                } else ctx.fail("component " + it.key() + " given twice");
            }
        }
        for (auto& cls : order) {
            ctx.cur.field = cls;
            const json& compDef = comps[cls];
            std::string compFile = objFile, compLine = objLine;
            if (compDef.is_object() && compDef.contains("@line")) compLine = lineOf(compDef);
            // A component brought in by an override has its own file tag, which keeps its line
            // number and file together.
            if (compDef.is_object() && compDef.contains("@file") && compDef["@file"].is_string()) compFile = compDef["@file"].get<std::string>();
            ctx.cur.file = compFile;
            ctx.cur.line = compLine;
            guard([&] {
                const ClassInfo* ci = Registry::get().find(cls);
                if (!ci) ctx.fail("unknown component class '" + cls + "'");
                if (!ci->make) ctx.fail("component class '" + cls + "' cannot be placed in a scene");
                // A list puts several components of one class on the object, one per element.
                std::vector<const json*> list;
                if (compDef.is_array()) for (auto& s : compDef) list.push_back(&s);
                else list.push_back(&compDef);
                for (const json* one : list) {
                    // A bare value stands for the class's default field, and null for a component
                    // with no fields given. A class without a default field can't take a bare
                    // value.
                    if (!one->is_object() && !one->is_null()) {
                        if (ci->defaultField.empty()) ctx.fail("expected the component's fields as an object");
                    }
                    auto comp = ci->make();
                    Component* c = comp.get();
                    o->attach(std::move(comp));
                    // Recorded before its fields are read, so the later checks cover this
                    // component even if one of its fields fails while collecting.
                    made.push_back({c, ci, {compFile, compLine, path, cls}});
                    // With a default field named "size", the bare value 3 becomes {"size": 3} and
                    // takes the same path as a written-out object.
                    json fields = one->is_object() ? *one : (one->is_null() ? json::object() : json{{ci->defaultField, *one}});
                    for (auto f = fields.begin(); f != fields.end(); ++f) {
                        if (f.key()[0] == '@') continue;
                        // The required-field check builds the same "Class.field" text to see
                        // whether a field has already been reported, so the two forms must match.
                        ctx.cur.field = cls + "." + f.key();
                        ctx.cur.file = compFile;
                        ctx.cur.line = compLine;
                        ctx.at(fields, f.key());
                        const FieldInfo* fi = ci->field(f.key());
                        guard([&] {
                            // Any component may start switched off, unless its class reads "enabled" itself.
                            if (!fi && f.key() == "enabled") {
                                // Reached when the class has no field of that name; a class that
                                // declares "enabled" goes through setField like any other field.
                                c->setEnabled(readBool(stripAnnotations(f.value()), ctx));
                                return;
                            }
                            if (!fi) {
                                std::string known;
                                for (auto& n : ci->fieldNames()) known += (known.empty() ? "" : ", ") + n;
                                ctx.fail("unknown field '" + f.key() + "' of " + cls + (known.empty() ? " (it has none)" : " (fields: " + known + ")"));
                            }
                            setField(*fi, c, stripAnnotations(f.value()), ctx);
                        });
                    }
                }
            });
        }
        ctx.cur.field.clear();
        ctx.cur.file = objFile;
        ctx.cur.line = objLine;
        if (e.contains("children")) {
            if (!e["children"].is_array()) ctx.fail("\"children\" must be a list");
            for (auto& ch : e["children"]) {
                if (!ch.is_object()) ctx.fail("a child entry must be a JSON object");
                // A child that fails while collecting doesn't stop its brothers and sisters from
                // being made.
                guard([&] { make(ch, o, path); });
            }
        }
    };

    // `file` must contain "objects", as [] on a const JSON object can't add a missing key.
    // resolveFile puts it in the result even for a scene without objects.
    const json& objects = file["objects"];
    for (auto& e : objects) guard([&] { make(e, nullptr, ""); });

    // Runs once the whole tree exists, so a field may name an object written further down. The
    // saved place is restored first, for the error text.
    for (auto& d : ctx.deferred) {
        ctx.cur = d.where;
        guard([&] {
            SceneObject* t = ctx.tryResolve(d.path);
            if (!t) ctx.fail("no object '" + d.path + "'");
            d.assign(t);
        });
    }
    // what each component's code relies on, now that every reference is resolved
    for (auto& m : made)
        for (const ClassInfo* k = m.ci; k; k = k->base)
            for (auto& f : k->fields) {
                // The loop around this climbs to the base classes, so a field required by a base
                // is also demanded of classes derived from it.
                if (!f.required) continue;
                ctx.cur = m.where;
                ctx.cur.field = m.where.field + "." + f.name;
                if (faulty.count(ctx.cur.object + "|" + ctx.cur.field)) continue;
                // An empty text means that the field is satisfied.
                std::string lacks = missingRequired(f, m.c);
                if (!lacks.empty()) guard([&] { ctx.fail(lacks); });
            }
    // and what its module checks of it in place (a collider's shape in the world)
    for (auto& m : made)
        for (const ClassInfo* k = m.ci; k; k = k->base) {
            auto check = componentChecks().find(k->name);
            if (check == componentChecks().end()) continue;
            ctx.cur = m.where;
            // Skips a component whose class as a whole was already reported; an error in a single
            // field has a longer key and doesn't stop the check.
            if (faulty.count(ctx.cur.object + "|" + ctx.cur.field)) break;
            std::string wrong = check->second(m.c);
            if (!wrong.empty()) guard([&] { ctx.fail(wrong); });
            // The nearest class with a check has the last word: a derived class's check replaces
            // its base's rather than adding to it.
            break;
        }
    // Even when errors were collected, a faulty scene is not handed over. The first error is
    // thrown again, and validate recognizes it as one it already has.
    if (collect_ && !errors_.empty()) throw LoadError(errors_.front());
    for (auto& o : owned) {
        // The objects learn their scene at this point and not earlier, so code that runs while
        // fields are read can't count on build having set it.
        o->scene_ = &out;
        out.objects.push_back(std::move(o));
    }
    return roots;
}

void SceneLoader::buildScene(const std::string& path, Scene& out) {
    json f = resolveFile(path);
    build(f, out);
}

// Adds to what `out` already holds and returns the new top-level objects, so the caller can place
// or track them.
std::vector<SceneObject*> SceneLoader::buildInto(const std::string& path, Scene& out) {
    json f = resolveFile(path);
    return build(f, out);
}

// Builds into a scratch scene that is then discarded. Merging stops at its first error, so several
// errors can be reported only once the file resolves and build is reached.
std::vector<std::string> SceneLoader::validate(const std::string& path) {
    picture::CheckScope checkPictures;
    collect_ = true;
    errors_.clear();
    try {
        json f = resolveFile(path);
        Scene scratch;
        build(f, scratch);
    } catch (const LoadError& e) {
        // An error from resolveFile isn't in the list yet and goes in front; the one build throws
        // again is already first and isn't added twice.
        if (errors_.empty() || errors_.front() != e.what()) errors_.insert(errors_.begin(), e.what());
    } catch (const std::exception& e) {
        errors_.push_back(path + ": " + e.what());
    }
    // drop duplicates, keep order
    std::vector<std::string> uniq;
    for (auto& e : errors_)
        if (std::find(uniq.begin(), uniq.end(), e) == uniq.end()) uniq.push_back(e);
    return uniq;
}

}  // namespace lk
