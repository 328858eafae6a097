// What a scene file may not do, each a load error with file, line, object and field rather than
// a crash at play: numbers out of range for their field, the limits of one scene (nesting,
// files read, objects, file size), and the references and lists a level's code relies on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/scene/SceneLoader.h"

using namespace lk;

namespace {

// Runs deliberately broken scene fixtures through SceneLoader::validate and
// engine().loadSceneFile, and pins the text of what they report. The SceneChecks fixture points
// the shared engine at the fixture folder for each test, then puts the old root back. firstError
// takes one file through both routes and hands back the first error, which expectCases matches
// against a table of places and messages. Other tests read whole error lists, play a few frames of
// scenes that do load, or write their own files into a temporary folder.
std::string repo() {
    const char* r = std::getenv("LATCHKEY_ROOT");
    return r && *r ? r : LK_SOURCE_DIR;
}
std::string checksRoot() { return repo() + "/tests/scenes/checks/root"; }
std::string fixture(const std::string& f) { return checksRoot() + "/scenes/" + f; }

class SceneChecks : public ::testing::Test {
protected:
    std::string saved;
    void SetUp() override {
        engine().reset();
        saved = engine().root();
        engine().setRoot(checksRoot());
    }
    void TearDown() override {
        engine().reset();
        engine().setRoot(saved);
    }
    // The first error of a fixture: validation reports it, and loading throws the same.
    static std::string firstError(const std::string& file) {
        SceneLoader l;
        auto errs = l.validate(fixture(file));
        if (errs.empty()) {
            ADD_FAILURE() << file << " passed validation";
            return "";
        }
        try {
            engine().loadSceneFile(fixture(file));
            ADD_FAILURE() << "loaded " << file;
        } catch (const LoadError& e) {
            // Exact equality, not a search: both routes must word the same error the same way, and
            // validation must put first the one that loading throws.
            EXPECT_EQ(std::string(e.what()), errs[0]);
        }
        return errs[0];
    }
};

struct Case {
    const char* file;
    std::string where;  // "file:line: object 'x': field: " after the fixture folder
    std::string what;
};

// The source of errors comes in as a function because firstError is a protected member of the
// fixture: the test bodies, which derive from it, may name it, and this free function may not.
void expectCases(const std::vector<Case>& cases, const std::function<std::string(const std::string&)>& first) {
    for (auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string err = first(c.file);
        // rfind with position 0 can match only at the start, so this is a starts-with test; a
        // place found later in the text gives npos and fails.
        EXPECT_EQ(err.rfind(fixture(c.where), 0), 0u) << err;
        EXPECT_NE(err.find(c.what), std::string::npos) << "missing '" << c.what << "' in: " << err;
    }
}

TEST_F(SceneChecks, NumbersOutOfRangeForTheirField) {
    // 1e+39 is beyond the largest float, about 3.4e+38, so the message can quote it only if the
    // range is checked before the number is narrowed to a float.
    const std::string range = "is out of range (numbers in a scene file are from -1e+06 to 1e+06)";
    expectCases({
        {"numbers/FarBody.json", "numbers/FarBody.json:4: object 'ball': at: ", "1e+39 " + range},
        {"numbers/HugeBox.json", "numbers/HugeBox.json:5: object 'wall': BoxCollider2D.size: ", "1e+39 " + range},
        {"numbers/FlatBox.json", "numbers/FlatBox.json:4: object 'shelf': BoxCollider2D.size: ", "-0.5 must be more than 0"},
        {"numbers/NegativeDrag.json", "numbers/NegativeDrag.json:5: object 'crate': Rigidbody2D.drag: ", "-3 must be 0 or more"},
    }, firstError);
}

TEST_F(SceneChecks, ValidationReportsEveryNumberOutOfRange) {
    SceneLoader l;
    auto errs = l.validate(fixture("numbers/Numbers.json"));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {":4: object 'spun': rot: ", "1e+07 is out of range"},
        {":5: object 'scaled': scale: ", "2e+09 is out of range"},
        {":6: object 'tween': TweenPosition.duration: ", "-1 must be 0 or more"},
        {":7: object 'loud': AudioSource.volume: ", "4 must be 1 or less"},
        {":8: object 'tall': Text.fontSize: ", "100000 must be 800 or less"},
        {":9: object 'layered': layer: ", "layers are 0 to 31, not 40"},
        {":10: object 'order': Sprite.order: ", "5000000000 is out of range (a whole number"},
        {":11: object 'moving': Animator.clips: ", "1e+30 is out of range"},
    };
    // This has to be an ASSERT: the loop indexes expected by the size of errs, so extra errors
    // would read past its end.
    ASSERT_EQ(errs.size(), expected.size()) << (errs.empty() ? "" : errs[0]);
    for (size_t i = 0; i < errs.size(); ++i) {
        EXPECT_EQ(errs[i].rfind(fixture("numbers/Numbers.json") + expected[i].first, 0), 0u) << errs[i];
        EXPECT_NE(errs[i].find(expected[i].second), std::string::npos) << errs[i];
    }
}

TEST_F(SceneChecks, ShapesAndBodiesStayWithinTheWorld) {
    // numbers in range whose product is not (a scale under a scale) aborted inside Box2D
    SceneLoader l;
    // The bound on world values is 1e+07, ten times the 1e+06 allowed for a single number. Nested
    // scales multiply, so two of 1e+06 would already make 1e+12; the check has to work on the
    // combined values of the parent chain.
    auto errs = l.validate(fixture("numbers/Nested.json"));
    ASSERT_EQ(errs.size(), 2u) << (errs.empty() ? "" : errs[0]);
    EXPECT_EQ(errs[0], fixture("numbers/Nested.json") +
                           ":7: object 'outer/inner/crate': BoxCollider2D: in the world it reaches -5e+11, out of range (within -1e+07 to 1e+07)");
    EXPECT_EQ(errs[1], fixture("numbers/Nested.json") +
                           ":9: object 'far/ball': Rigidbody2D: in the world it reaches 1.01e+08, out of range (within -1e+07 to 1e+07)");
    EXPECT_THROW(engine().loadSceneFile(fixture("numbers/Nested.json")), LoadError);
}

TEST_F(SceneChecks, NumbersAtTheirLimitsLoad) {
    // the edges themselves are in range: nothing sane is refused
    SceneLoader l;
    auto errs = l.validate(fixture("numbers/Edges.json"));
    EXPECT_TRUE(errs.empty()) << errs[0];
    engine().loadSceneFile(fixture("numbers/Edges.json"));
    for (int i = 0; i < 5; ++i) engine().frame(1.0f / 60);
    EXPECT_FLOAT_EQ(engine().find("far")->position().x, -1e6f);
}

TEST_F(SceneChecks, LimitsOfOneScene) {
    expectCases({
        {"limits/Deep.json", "limits/Deep.json:2: ", "JSON nested more than 256 deep"},
        {"limits/fan1.json", "limits/fan3.json:1: ", "include 'limits/fan4': more than 256 files read for one scene"},
        {"limits/Many.json", "limits/many_part.json:14: ", "more than 20000 objects in one scene"},
    }, firstError);
    // the way from the scene to the file that went over
    std::string fan = firstError("limits/fan1.json");
    // The chain goes outward from the failing file: fan3 holds the refused include, fan2 read
    // fan3, and fan1 read fan2, so fan2 is named before fan1.
    EXPECT_NE(fan.find("\n  included from " + fixture("limits/fan2.json:1") + "\n  included from " + fixture("limits/fan1.json:1")),
              std::string::npos) << fan;
    EXPECT_NE(firstError("limits/Many.json").find("\n  included from " + fixture("limits/Many.json:3")), std::string::npos);
}

TEST_F(SceneChecks, RequiredReferencesAndLists) {
    expectCases({
        {"required/NoRope.json", "required/NoRope.json:5: object 'camel': LevelListener004.rope: ", "required"},
        {"required/ShortBoard.json", "required/ShortBoard.json:5: object 'board': Level018Controller.arrCounter: ",
         "16 entries are required (found 15)"},
    }, firstError);
}

TEST_F(SceneChecks, ValidationReportsEachMissingReferenceOnce) {
    SceneLoader l;
    auto errs = l.validate(fixture("required/Required.json"));
    const std::vector<std::string> expected = {
        // a reference that does not resolve is that error alone, not a missing one as well
        ":7: object 'ghost': CounterLevel018.black: no object 'nobody'",
        ":4: object 'hint': HelpLevel003.arrHelp: entry 2 is required (found none)",
        ":5: object 'empty': HelpLevel003.arrHelp: required",
        ":6: object 'cell': CounterLevel018.black: required",
        ":8: object 'drag': MovingSound002.audioSource: required",
        ":9: object 'bare': Level018Controller.arrCounter: required, 16 entries",
    };
    ASSERT_EQ(errs.size(), expected.size()) << (errs.empty() ? "" : errs[0]);
    for (size_t i = 0; i < errs.size(); ++i) EXPECT_EQ(errs[i], fixture("required/Required.json") + expected[i]);
}

TEST_F(SceneChecks, AnObjectALevelFindsByNameIsCheckedAtItsStart) {
    // the egg finds the pail by name when it starts: without one it says so and stops
    log::setCapture(true);
    log::setQuiet(true);
    engine().loadSceneFile(fixture("required/NoPail.json"));
    for (int i = 0; i < 30; ++i) engine().frame(1.0f / 60);
    bool said = false;
    for (auto& l : log::captured()) said = said || l.find("EggLevel016 on 'egg': the scene has no object 'pail'") != std::string::npos;
    EXPECT_TRUE(said);
    EXPECT_FLOAT_EQ(engine().find("egg")->position().y, 3) << "the egg stays where it was";
    log::setCapture(false);
    log::setQuiet(false);
}

TEST_F(SceneChecks, NestingUpToTheLimitLoads) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("lk_checks_" + std::to_string(::getpid()) + "_" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    // 253 brackets inside the three levels of { "objects": [ { ...: 256 in all, the most there may be
    std::string file = (dir / "nest.json").string();
    // The stream is a temporary destroyed at the end of this statement, which writes out and
    // closes the file before validate opens it.
    std::ofstream(file) << "{ \"objects\": [ { \"name\": \"x\", \"comment\": " << std::string(253, '[') << std::string(253, ']') << " } ] }";
    SceneLoader l;
    auto errs = l.validate(file);
    EXPECT_TRUE(errs.empty()) << errs[0];
    fs::remove_all(dir);
}

TEST_F(SceneChecks, OnlyARegularFileOfAtMost4MBIsRead) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("lk_checks_" + std::to_string(::getpid()) + "_" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    // a file just over the limit: refused before it is parsed
    std::string big = (dir / "big.json").string();
    {
        // The enclosing block closes the stream, so file_size below sees all the bytes.
        std::ofstream out(big);
        // The JSON around the filler takes 32 bytes, 29 before it and 3 after, so the file is
        // 4194304 - 30 + 32 = 4194306 bytes, two over the limit.
        out << "{ \"objects\": [], \"comment\": \"" << std::string((4u << 20) - 30, 'x') << "\" }";
    }
    ASSERT_GT(fs::file_size(big), 4u << 20);
    std::string fifo = (dir / "fifo.json").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(dir / "folder.json");
    // /dev/zero never ends, so the file type has to be looked at before reading; waiting for the
    // end of the file to learn its size would hang the test.
    struct { std::string path, what; } cases[] = {
        {big, big + ": larger than 4 MB"},
        {fifo, fifo + ": cannot read the file (not a regular file)"},  // opening a FIFO would wait for a writer
        {(dir / "folder.json").string(), (dir / "folder.json").string() + ": cannot read the file (not a regular file)"},
        {"/dev/zero", "/dev/zero: cannot read the file (not a regular file)"},
    };
    for (auto& c : cases) {
        SceneLoader l;
        auto errs = l.validate(c.path);
        ASSERT_EQ(errs.size(), 1u) << c.path;
        EXPECT_EQ(errs[0], c.what);
        EXPECT_THROW(engine().loadSceneFile(c.path), LoadError) << c.path;
    }
    fs::remove_all(dir);
}

}  // namespace
