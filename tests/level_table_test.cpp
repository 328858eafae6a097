// The level table (scenes/levels.txt) against the scenes of a build: what --validate reports,
// and the level number a level scene gets from it.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "app/LevelChecks.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "scripts/managers/Constants.h"
#include "scripts/managers/ScenesManager.h"

using namespace lk;

namespace {

// Runs checkLevels on several source roots and compares the whole set of reported problems and
// counts with what each root should give. It also loads scene files under chosen names and reads
// the level number that lands in Constants::levelID. The engine is shared between tests, so the
// fixture remembers the root it started with, checkRoot moves the engine to another one, and
// TearDown moves it back and scans again.
class LevelTable : public ::testing::Test {
protected:
    void SetUp() override {
        engine().reset();
        root_ = engine().root();
        log::setCapture(true);
        log::setQuiet(true);
    }
    void TearDown() override {
        engine().reset();
        if (engine().root() != root_) engine().setRoot(root_);
        // The rescan has to come between the new root and the check, or the scene list would still
        // be that of the old root. The root stays switched after the return, until TearDown.
        engine().scanScenes();
        log::setCapture(false);
        log::setQuiet(false);
    }
    LevelReport checkRoot(const std::string& root) {
        engine().setRoot(root);
        engine().scanScenes();
        return checkLevels();
    }
    std::string root_;
};

// Puts each message on its own indented line for a failure text; an empty list gives an empty
// string.
std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (auto& m : v) s += "  " + m + "\n";
    return s;
}

TEST_F(LevelTable, FixtureFaultsEachReportedWithFileAndLine) {
    std::string scenes = root_ + "/tests/scenes/levels/root/scenes";
    LevelReport r = checkRoot(root_ + "/tests/scenes/levels/root");
    struct { std::string where, what; } expected[] = {
        {scenes + "/levels.txt:5: ", "Level001 is already listed on line 2"},
        {scenes + "/levels.txt:3: ", "Level002 (level 2) has no walkthrough"},
        {scenes + "/003/hint.json:1: ", "no Russian text (\"ru\") for Level003 (level 3)"},
        {scenes + "/levels.txt:7: ", "Level005 (level 5): " + scenes + "/005 has no scene file Level005.json"},
        {scenes + "/001/Level001.json:1: ", "LevelID 1 is written here, but Level001 (level 1) takes its number from " +
                                                scenes + "/levels.txt:2; remove the LevelID"},
        {scenes + "/006/Level006.json:3: ", "LevelID 2 disagrees with the level table: Level006 (level 6) takes its number from " +
                                                scenes + "/levels.txt:8; remove the LevelID"},
        {scenes + "/009/Level009.json:1: ", "Level009 is not in the level table"},
        {scenes + "/extra/Extra.json:4: ", "LevelID 3 claims a level, but Extra is not in the level table"},
    };
    for (auto& e : expected) {
        // Only the start of a message is compared, so its tail may be worded freely, and the order
        // of the reports does not matter. The expected starts all differ, so eight matches
        // together with a total of eight leave no room for an extra report.
        bool found = std::any_of(r.problems.begin(), r.problems.end(),
                                 [&](const std::string& p) { return p.starts_with(e.where + e.what); });
        EXPECT_TRUE(found) << "missing: " << e.where << e.what << "\ngot:\n" << joined(r.problems);
    }
    // nothing else: the complete level and the kept-out scene are fine
    EXPECT_EQ(r.problems.size(), std::size(expected)) << joined(r.problems);
    EXPECT_EQ(r.notBuilt, std::vector<std::string>{"Level004"});
    EXPECT_EQ(r.levels, 7);
    // Five built and one in notBuilt make six of the seven levels: one level falls in neither
    // count, unlike in the real tree, where the two must add up.
    EXPECT_EQ(r.built, 5);
}

TEST_F(LevelTable, RealTreeIsClean) {
    LevelReport r = checkRoot(LK_SOURCE_DIR);
    EXPECT_TRUE(r.problems.empty()) << joined(r.problems);
    EXPECT_EQ(r.levels, ScenesManager::getLevelsCount());
    EXPECT_EQ(r.built + (int)r.notBuilt.size(), r.levels);
    // the built table is the text file's table
    LevelTableFile t = readLevelTable(std::string(LK_SOURCE_DIR) + "/scenes/levels.txt");
    // Entries marked keptOut are read from the file but are no levels, so they are skipped. The
    // vectors must agree in order as well as in names.
    std::vector<std::string> listed;
    for (auto& e : t.entries)
        if (!e.keptOut) listed.push_back(e.name);
    EXPECT_EQ(listed, std::vector<std::string>(ScenesManager::levelAssociation.begin(), ScenesManager::levelAssociation.end()));
}

TEST_F(LevelTable, MissingTableIsAProblem) {
    LevelReport r = checkRoot(root_ + "/tests/scenes/services/root");
    // Exactly one problem: without a table, the scenes of that root must not each add a complaint
    // of their own.
    ASSERT_EQ(r.problems.size(), 1u) << joined(r.problems);
    EXPECT_EQ(r.problems[0], root_ + "/tests/scenes/services/root/scenes/levels.txt: the level table is missing");
}

TEST_F(LevelTable, LevelNumberComesFromTheTable) {
    engine().setPrefs(Prefs::inMemory());
    // a level scene that writes no LevelID, under table names and outside the table
    struct { std::string scene; int levelID; } cases[] = {
        {"Level020", 2}, {"Level005", 1}, {"Level136", 131}, {"Level008", 0}, {"Sandbox", 0},
    };
    for (auto& c : cases) {
        // Reset before each load, so a number left by the case before cannot pass, and an expected
        // 0 proves that the load wrote it.
        Constants::levelID = -1;
        // The same file is loaded each time and only the scene name changes. Level005 is level 5
        // in the fixture's own table but gets 1 here, so the folder of the file has no say.
        engine().loadSceneFile(root_ + "/tests/scenes/levels/root/scenes/002/Level002.json", c.scene);
        engine().frame(1.0f / 60);
        EXPECT_EQ(Constants::levelID, c.levelID) << c.scene;
    }
    // a table scene whose file disagrees still gets its table number
    Constants::levelID = -1;
    // This file writes LevelID 2, yet under the name Level011 the result must be 4.
    engine().loadSceneFile(root_ + "/tests/scenes/levels/root/scenes/006/Level006.json", "Level011");
    engine().frame(1.0f / 60);
    EXPECT_EQ(Constants::levelID, 4);
}

}  // namespace
