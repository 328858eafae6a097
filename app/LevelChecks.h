#pragma once
// What `--validate` checks about the level table (scenes/levels.txt) beyond each scene file:
// every level that is built has its scene file, walkthrough and hint in both languages; no
// level scene is left out of the table by accident; no scene file writes a level number
// (a table scene gets it from the table, a scene outside the table has none). Levels not
// written yet are counted, not errors.
#include <string>
#include <vector>

namespace lk {

// scenes/levels.txt as written: one scene name a line in level order, "-Name" for a scene kept
// out of the play order on purpose, '#' to the end of the line a comment. The build reads the
// same format (tools/level_table.cmake), and so does tools/collect_hints.py.
struct LevelTableFile {
    struct Entry {
        std::string name;
        int line = 0;
        bool keptOut = false;
    };
    std::string path;
    std::vector<Entry> entries;         // table entries and kept-out names, in file order
    std::vector<std::string> problems;  // "file:line: what is wrong"
    bool found = false;
};
LevelTableFile readLevelTable(const std::string& path);

struct LevelReport {
    std::vector<std::string> problems;  // each "file:line: what is wrong"
    std::vector<std::string> notBuilt;  // table entries with no scene folder yet, in level order
    int levels = 0;                     // table entries
    int built = 0;                      // table entries with a scene file
};
// Checks the level table of the engine's root against its scene catalog.
LevelReport checkLevels();

}  // namespace lk
