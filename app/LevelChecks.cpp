/*
 * Cross-checks the level table against the scenes on disk and collects what is wrong as
 * "file:line: message" texts. readLevelTable turns the text file into entries in play order, and
 * checkLevels walks them, counting level numbers and looking for each scene's walkthrough, hint
 * and stray LevelID settings. It then walks the scene catalog the other way round, to catch scenes
 * the table does not mention. Problems are gathered, not thrown, so one run reports as many as it
 * can; only a missing table ends the check early.
 */
#include "app/LevelChecks.h"
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include "engine/core/Engine.h"
#include "engine/scene/SceneLoader.h"

namespace fs = std::filesystem;

namespace lk {

namespace {

bool isLevelSceneName(const std::string& s) {
    // regex_match needs the whole name to fit: "Level012" passes, "Level12" and "Level0123" do
    // not. The expression is static because compiling it for each name would be slow.
    static const std::regex re("Level[0-9]{3}");
    return std::regex_match(s, re);
}

std::string trim(const std::string& s) {
    // The carriage return is in the set so that a table saved with Windows line ends reads the
    // same. Text made up of blanks alone gives npos and comes back empty.
    size_t b = s.find_first_not_of(" \t\r\v\f"), e = s.find_last_not_of(" \t\r\v\f");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

std::string place(const std::string& file, int line) { return file + ":" + std::to_string(line); }
std::string at(const std::string& file, int line) { return place(file, line) + ": "; }

// Every Defaults.LevelID a resolved scene file sets, with the file and line that set it.
struct LevelIdSetting {
    // Wide enough that an out-of-range number in a scene file can still be quoted in the message.
    long long value;
    std::string file;
    int line;
};

// Walks the object tree depth first, so settings come out parent before children. Values of an
// unexpected shape are passed over, and a LevelID that is not an integer is not collected.
void findLevelIds(const json& objects, std::vector<LevelIdSetting>& out) {
    if (!objects.is_array()) return;
    for (auto& o : objects) {
        if (!o.is_object()) continue;
        if (o.contains("components") && o["components"].is_object() && o["components"].contains("Defaults")) {
            const json& d = o["components"]["Defaults"];
            // A component entry may be one object or an array of them; both are brought to one
            // list of pointers into the JSON, which stays alive and unchanged for the whole call.
            std::vector<const json*> comps;
            if (d.is_object()) comps.push_back(&d);
            else if (d.is_array())
                for (auto& c : d) comps.push_back(&c);
            for (const json* c : comps) {
                if (!c->is_object() || !c->contains("LevelID") || !(*c)["LevelID"].is_number_integer()) continue;
                // The place is refined in steps: the object's file with the component's line, then
                // the component's own file if it has one, and last the place recorded for the
                // LevelID itself, which is the most exact.
                LevelIdSetting s{(*c)["LevelID"].get<long long>(), o.value("@file", std::string("?")), c->value("@line", 0)};
                if (c->contains("@file") && (*c)["@file"].is_string()) s.file = (*c)["@file"].get<std::string>();
                // an override ("set", or an entry merged over an included one) records its own place
                if (c->contains("@src.LevelID")) {
                    const json& src = (*c)["@src.LevelID"];
                    if (src.is_array() && src.size() == 2 && src[0].is_string() && src[1].is_number_integer()) {
                        s.file = src[0].get<std::string>();
                        s.line = src[1].get<int>();
                    }
                }
                out.push_back(std::move(s));
            }
        }
        if (o.contains("children")) findLevelIds(o["children"], out);
    }
}

std::vector<LevelIdSetting> levelIdsOf(const std::string& sceneFile) {
    std::vector<LevelIdSetting> out;
    try {
        json f = SceneLoader::resolveFile(sceneFile);
        if (f.contains("objects")) findLevelIds(f["objects"], out);
    } catch (const std::exception&) {
        // a file that does not resolve is reported by the scene file check itself
    }
    return out;
}

// The problem with a level's hint file, or "" when it has text in both languages.
std::string hintProblem(const std::string& path) {
    // A file that is missing or malformed makes readAnnotated throw, and the text of that
    // exception becomes the problem.
    json h;
    try {
        h = SceneLoader::readAnnotated(path);
    } catch (const std::exception& e) {
        return e.what();
    }
    int line = h.is_object() ? h.value("@line", 1) : 1;
    if (!h.is_object()) return at(path, line) + "a hint file is an object {\"en\": ..., \"ru\": ...}";
    std::string missing;
    for (auto [key, language] : {std::pair{"en", "English"}, std::pair{"ru", "Russian"}}) {
        // Blank text counts as missing, so {"en": " ", "ru": "..."} is reported as having no
        // English text.
        bool ok = h.contains(key) && h[key].is_string() && !trim(h[key].get<std::string>()).empty();
        if (!ok) missing += std::string(missing.empty() ? "" : ", ") + "no " + language + " text (\"" + key + "\")";
    }
    return missing.empty() ? "" : at(path, line) + missing;
}

}  // namespace

// A wrong line is reported and skipped, and reading goes on, so the entries hold just well-formed
// names, each once. Callers should look at found before trusting an empty list.
LevelTableFile readLevelTable(const std::string& path) {
    LevelTableFile t;
    t.path = path;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        t.problems.push_back(path + ": the level table is missing");
        return t;
    }
    t.found = true;
    std::map<std::string, int> firstLine;
    std::string raw;
    for (int line = 1; std::getline(in, raw); ++line) {
        // find gives npos when there is no '#', and substr then takes the whole line. For example
        // "- Level004 # later" becomes "- Level004", and below it is split into the kept-out mark
        // and the name Level004.
        std::string s = trim(raw.substr(0, raw.find('#')));
        if (s.empty()) continue;
        bool keptOut = s[0] == '-';
        if (keptOut) s = trim(s.substr(1));
        if (!isLevelSceneName(s)) {
            t.problems.push_back(at(path, line) + "'" + s + "' is not a level scene name (Level and three digits)");
            continue;
        }
        // emplace leaves an existing name alone, so the first line wins and the message can quote
        // it. A name listed once plainly and once with '-' is a duplicate as well.
        auto [it, fresh] = firstLine.emplace(s, line);
        if (!fresh) {
            t.problems.push_back(at(path, line) + s + " is already listed on line " + std::to_string(it->second));
            continue;
        }
        t.entries.push_back({s, line, keptOut});
    }
    return t;
}

LevelReport checkLevels() {
    Engine& e = engine();
    LevelReport r;
    LevelTableFile t = readLevelTable(e.scenesDir() + "/levels.txt");
    r.problems = t.problems;
    if (!t.found) return r;

    // The pointers refer into t.entries, which must not grow or be reordered from here on.
    std::map<std::string, const LevelTableFile::Entry*> listed;
    for (auto& en : t.entries) listed[en.name] = &en;

    // Counts play order, not the digits in the name. Kept-out lines do not advance it but levels
    // still to be written do: with Level001, -Level002 and Level003, the last is level 2.
    int level = 0;
    for (auto& en : t.entries) {
        const SceneInfo* info = e.sceneInfo(en.name);
        if (en.keptOut) {
            if (!info) r.problems.push_back(at(t.path, en.line) + "-" + en.name + " keeps out a scene that does not exist");
            continue;
        }
        ++level;
        ++r.levels;
        std::string who = en.name + " (level " + std::to_string(level) + ")";
        if (!info) {
            // scenes/NNN/LevelNNN.json: a folder without its scene file is a mistake, no folder
            // is a level still to be written
            std::string folder = e.scenesDir() + "/" + en.name.substr(5);
            std::error_code ec;
            if (fs::is_directory(folder, ec))
                r.problems.push_back(at(t.path, en.line) + who + ": " + folder + " has no scene file " + en.name + ".json");
            else
                r.notBuilt.push_back(en.name);
            continue;
        }
        ++r.built;
        fs::path dir = fs::path(info->file).parent_path();
        std::error_code ec;
        std::string walkthrough = (dir / "walkthrough.txt").string();
        if (!fs::is_regular_file(walkthrough, ec))
            r.problems.push_back(at(t.path, en.line) + who + " has no walkthrough (" + walkthrough + ")");
        std::string hint = (dir / "hint.json").string();
        if (!fs::is_regular_file(hint, ec))
            r.problems.push_back(at(t.path, en.line) + who + " has no hint (" + hint + ")");
        else if (std::string p = hintProblem(hint); !p.empty())
            r.problems.push_back(p + " for " + who);
        // the level number comes from the table alone: a file that writes one is a second
        // place to keep in step, and one that disagrees would mislead its reader
        for (auto& s : levelIdsOf(info->file))
            r.problems.push_back(at(s.file, s.line) + "LevelID " + std::to_string(s.value) +
                                 (s.value == level ? " is written here, but" : " disagrees with the level table:") +
                                 " " + who + " takes its number from " + place(t.path, en.line) +
                                 "; remove the LevelID");
    }

    // The opposite direction: scenes that exist but have no place in the table. Table levels were
    // dealt with above and are skipped; kept-out scenes and others such as menus may carry a
    // LevelID of 0 but no other.
    for (auto& s : e.catalog()) {
        auto it = listed.find(s.name);
        if (it == listed.end() && isLevelSceneName(s.name))
            r.problems.push_back(at(s.file, 1) + s.name + " is not in the level table " + t.path +
                                 " (add it in its place, or keep it out with a line -" + s.name + ")");
        if (it != listed.end() && !it->second->keptOut) continue;
        for (auto& id : levelIdsOf(s.file))
            if (id.value != 0)
                r.problems.push_back(at(id.file, id.line) + "LevelID " + std::to_string(id.value) + " claims a level, but " +
                                     s.name + " is not in the level table " + t.path);
    }
    return r;
}

}  // namespace lk
