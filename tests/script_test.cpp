/*
 * Checks the walkthrough script language from text to result. parseScript turns lines into
 * commands, runScript plays them frame by frame through the engine's input, and runScriptFile and
 * verifyLevels do the same from files on disk. For the input tests a recorder component appends
 * what it sees in each update to g_seen, so the tests read that list by frame index and its length
 * shows how many frames a command took. The engine, the script hooks and g_seen are shared by the
 * whole process, so the fixtures reset them around each test and tests that change the engine's
 * root put it back themselves. Result code 0 means the script held, 1 that a command failed while
 * playing, 2 that the file could not be read or parsed.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>
#include "app/ScriptRunner.h"
#include "app/VerifyLevels.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Sprite.h"

using namespace lk;
using namespace lk::script;

namespace {

// What the engine's input said in one frame, as a component sees it in update().
struct Seen {
    // The recorder fills this by position in a braced list, so a new or moved field must be
    // matched there.
    long frame;
    std::vector<Touch> touches;
    bool mouseHeld, mouseDown, mouseUp;
    Vec2 mouse;
    std::set<std::string> keys;
    Vec3 accel;
};
// Grows by one entry per recorded frame and is not emptied between two plays in one test. A test
// that plays twice and counts frames clears it first.
std::vector<Seen> g_seen;

}  // namespace

namespace lk {
// No code here creates one: the fixture scene has to carry it, or g_seen stays empty and the frame
// counts below fail.
class T_InputRecorder : public Component {
public:
    // The key set goes in empty and is filled afterwards by polling a fixed list. A key outside
    // that list would not show up in Seen::keys even while held, so a test for a new key must
    // extend the list.
    void update() override {
        Input& in = engine().input();
        g_seen.push_back({engine().frameCount(), in.touches(), in.mouseButton(), in.mouseButtonDown(),
                          in.mouseButtonUp(), in.mousePosition(), {}, in.acceleration()});
        for (auto k : {"escape", "ctrl", "t", "left", "right", "up", "down"})
            if (in.key(k)) g_seen.back().keys.insert(k);
    }
};
// Both markers are empty because the tests need nothing but their class identity: '@T_Marker' must
// also find an object that carries the derived T_SpecialMarker.
class T_Marker : public Component {};
class T_SpecialMarker : public T_Marker {};
}  // namespace lk

// The second argument names the parent class. Giving T_SpecialMarker the parent T_Marker is what
// lets a class target match derived components.
LK_CLASS(T_InputRecorder, lk::Component);
LK_CLASS(T_Marker, lk::Component);
LK_CLASS(T_SpecialMarker, T_Marker);

namespace {

const std::string kFixture = std::string(LK_SOURCE_DIR) + "/tests/scenes/script/input.json";

// Loads the fixture scene with empty hooks and fresh preferences, so that a result depends on the
// script and on what the test itself sets up.
class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine().reset();
        engine().setPrefs(Prefs::inMemory());
        // the game installs its hooks at start-up: keep them for the tests that come after
        saved_ = scriptHooks();
        // With no hooks set, "expect open" reports that there is no exit door and "use" that there
        // is no inventory. Tests of those commands install their own hooks.
        scriptHooks() = ScriptHooks{};
        // The second argument becomes the scene's name: "expect scene ScriptFixture" holds
        // although the file is called input.json.
        engine().loadSceneFile(kFixture, "ScriptFixture");
        g_seen.clear();
    }
    // Runs after the test body has returned, when hooks set by a test may hold references to its
    // dead locals. Putting the saved hooks back comes before the reset, so those lambdas are gone
    // by then.
    void TearDown() override {
        scriptHooks() = saved_;
        engine().reset();
    }
    ScriptHooks saved_;
    // Parses and runs in one step under the label "t.txt", which is why expected messages start
    // with it. The parse check is an EXPECT because gtest's ASSERT macros need a function
    // returning void. With device false, a pointer command without a finger number plays as the
    // mouse; with true it plays as a touch.
    RunResult play(const std::string& text, bool device = false) {
        ParseResult p = parseScript(text, "t.txt");
        EXPECT_TRUE(p.ok()) << (p.errors.empty() ? "" : p.errors[0]);
        return runScript(p.commands, "t.txt", device);
    }
    // Gives null when the finger has no touch in that frame. The pointer leads into the record
    // passed in, so it must not outlive that record.
    static const Touch* touch(const Seen& s, int id) {
        for (auto& t : s.touches)
            if (t.fingerId == id) return &t;
        return nullptr;
    }
};

// Screen positions in pixels with y pointing up: 80 pixels per world unit around (240, 400). World
// (1, 2) gives 240 + 80 = 320 and 400 + 160 = 560.
const Vec2 kBox{320, 560};     // world (1, 2)
const Vec2 kDesk{240, 160};    // world (0, -3)
const Vec2 kSlot{80, 80};      // world (-2, -4)

// ---------------------------------------------------------------------------------------------
// parser

TEST(ScriptParse, EveryCommand) {
    std::string text =
        "# a walkthrough\n"
        "\n"
        "scene Level005   # trailing comment\n"
        "tap Box\n"
        "press Items/desk1\n"
        "move Box\n"
        "move 1.5 -2 4\n"
        "release\n"
        "drag Box to Items/desk1\n"
        "drag Box to 0 3 7\n"
        "swipe Box left\n"
        "swipe @OpenDoor005 up 80\n"
        "use key1 on Exit\n"
        "finger 1 press Box\n"
        "finger 1 move 0 0 0\n"
        "finger 1 release\n"
        "tilt 0.5 -1 2\n"
        "shake\n"
        "key back\n"
        "key ctrl+t\n"
        "key left 1.5\n"
        "click \"Exit Button\"\r\n"
        "wait 0.25\n"
        "expect open\n"
        "expect scene Level020\n"
        "expect active Box\n"
        "expect inactive Box\n"
        "expect drawn Box\n"
        "expect hidden Box\n"
        "expect pref CurrentStage -3\n"
        "expect text Label  Two  words \n"
        "seed 18446744073709551615\n";
    ParseResult r = parseScript(text, "w.txt");
    ASSERT_TRUE(r.ok()) << r.errors[0];
    ASSERT_EQ(r.commands.size(), 30u);
    auto& c = r.commands;
    EXPECT_EQ(c[0].op, Op::Scene); EXPECT_EQ(c[0].name, "Level005"); EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].op, Op::Tap); EXPECT_EQ(c[1].a.object, "Box");
    EXPECT_EQ(c[2].op, Op::Press); EXPECT_EQ(c[2].a.object, "Items/desk1");
    // Without a STEPS word a move takes 10 steps. A named target leaves isPoint false and is kept
    // as a name, while two numbers become a world point.
    EXPECT_EQ(c[3].op, Op::Move); EXPECT_EQ(c[3].steps, 10); EXPECT_FALSE(c[3].a.isPoint);
    EXPECT_TRUE(c[4].a.isPoint); EXPECT_FLOAT_EQ(c[4].a.world.x, 1.5f); EXPECT_FLOAT_EQ(c[4].a.world.y, -2); EXPECT_EQ(c[4].steps, 4);
    // No finger number was written, so explicitFinger stays false. The difference matters on the
    // desktop, where an explicit finger is a touch and an implicit one is the mouse.
    EXPECT_EQ(c[5].op, Op::Release); EXPECT_FALSE(c[5].explicitFinger);
    EXPECT_EQ(c[6].op, Op::Drag); EXPECT_EQ(c[6].b.object, "Items/desk1"); EXPECT_EQ(c[6].steps, 10);
    EXPECT_TRUE(c[7].b.isPoint); EXPECT_FLOAT_EQ(c[7].b.world.y, 3); EXPECT_EQ(c[7].steps, 7);
    // A direction is stored as a unit vector with up as +y, and the distance falls back to 150
    // pixels when the line gives none.
    EXPECT_EQ(c[8].op, Op::Swipe); EXPECT_EQ(c[8].dir, Vec2(-1, 0)); EXPECT_FLOAT_EQ(c[8].pixels, 150);
    EXPECT_EQ(c[9].a.object, "@OpenDoor005"); EXPECT_EQ(c[9].dir, Vec2(0, 1)); EXPECT_FLOAT_EQ(c[9].pixels, 80);
    EXPECT_EQ(c[10].op, Op::Use); EXPECT_EQ(c[10].name, "key1"); EXPECT_EQ(c[10].b.object, "Exit");
    EXPECT_EQ(c[11].op, Op::Press); EXPECT_EQ(c[11].finger, 1); EXPECT_TRUE(c[11].explicitFinger);
    // Zero is accepted here because the line names a finger; "move 1 2 0" without one is an error
    // in the next test.
    EXPECT_EQ(c[12].op, Op::Move); EXPECT_EQ(c[12].steps, 0);
    EXPECT_EQ(c[13].op, Op::Release); EXPECT_EQ(c[13].finger, 1);
    // Tilt has no fields of its own: X and Y travel in dir and the duration in seconds.
    EXPECT_EQ(c[14].op, Op::Tilt); EXPECT_EQ(c[14].dir, Vec2(0.5f, -1)); EXPECT_FLOAT_EQ(c[14].seconds, 2);
    EXPECT_EQ(c[15].op, Op::Shake);
    // "back" is an alias, stored under the key name "escape".
    EXPECT_EQ(c[16].keys, std::vector<std::string>{"escape"});
    EXPECT_EQ(c[17].keys, (std::vector<std::string>{"ctrl", "t"}));
    EXPECT_EQ(c[18].keys, std::vector<std::string>{"left"}); EXPECT_FLOAT_EQ(c[18].seconds, 1.5f);
    EXPECT_EQ(c[19].op, Op::Click); EXPECT_EQ(c[19].a.object, "Exit Button");
    EXPECT_EQ(c[20].op, Op::Wait); EXPECT_FLOAT_EQ(c[20].seconds, 0.25f);
    EXPECT_EQ(c[21].op, Op::ExpectOpen);
    EXPECT_EQ(c[22].op, Op::ExpectScene); EXPECT_EQ(c[22].name, "Level020");
    EXPECT_EQ(c[23].op, Op::ExpectActive);
    EXPECT_EQ(c[24].op, Op::ExpectInactive);
    EXPECT_EQ(c[25].op, Op::ExpectDrawn);
    EXPECT_EQ(c[26].op, Op::ExpectHidden);
    EXPECT_EQ(c[27].op, Op::ExpectPref); EXPECT_EQ(c[27].name, "CurrentStage"); EXPECT_EQ(c[27].value, -3);
    // Spaces around the text are trimmed but the two between the words stay, since a label is
    // compared exactly.
    EXPECT_EQ(c[28].op, Op::ExpectText); EXPECT_EQ(c[28].text, "Two  words");
    EXPECT_EQ(c[28].line, 31);
    // The largest unsigned 64-bit value has to survive exactly; a detour through a signed or
    // floating-point type would lose it. One more is refused as an error below.
    EXPECT_EQ(c[29].op, Op::Seed); EXPECT_EQ(c[29].seed, 18446744073709551615u);
}

// Puts each bad line third, after a header and a blank line, so the expected prefix is always
// "dir/w.txt:3: ". Exactly one error must come back, so a single mistake may not set off a second
// message.
TEST(ScriptParse, ErrorsNameFileLineAndProblem) {
    struct Case { std::string line, what; };
    std::vector<Case> cases = {
        {"jump Box", "unknown command 'jump'"},
        {"tap", "missing object"},
        {"tap Box now", "unexpected 'now'"},
        {"move Box fast", "STEPS must be a whole number"},
        {"move 1 2 0", "STEPS must be between 1"},
        {"drag Box Exit", "expected 'to' instead of 'Exit'"},
        {"swipe Box sideways", "direction must be left, right, up or down"},
        {"swipe Box up -5", "PIXELS must be between"},
        {"use key1 Exit", "expected 'on'"},
        {"finger x press Box", "finger number must be 0 to 9"},
        {"finger 1 wiggle", "press, move or release"},
        {"tilt 1 two 3", "Y must be a number"},
        {"tilt 1 1", "missing SECONDS"},
        {"key hyper", "unknown key 'hyper'"},
        {"key ctrl+", "bad key combination"},
        {"wait -1", "SECONDS must be between 0"},
        {"wait soon", "SECONDS must be a number"},
        {"expect closed", "unknown expectation 'closed'"},
        {"expect pref Key 1.5", "VALUE must be a whole number"},
        {"expect pref Key", "missing VALUE"},
        {"tap \"Exit Button", "unterminated quoted name"},
        {"tap @", "'@' needs a class name"},
        {"seed", "missing seed"},
        {"seed -1", "seed must be a whole number"},
        {"seed 1.5", "seed must be a whole number"},
        {"seed 18446744073709551616", "seed must be a whole number"},
        {"seed 1 2", "unexpected '2'"},
        // a word of any length is quoted short
        {std::string(300, 'j'), "unknown command 'jjjjjjjj"},
        {"tap Box " + std::string(300, 'n'), "unexpected 'nnnnnnnn"},
        {"key ctrl+" + std::string(300, 'h'), "unknown key 'hhhhhhhh"},
    };
    for (auto& c : cases) {
        ParseResult r = parseScript("# header\n\n" + c.line + "\n", "dir/w.txt");
        ASSERT_EQ(r.errors.size(), 1u) << c.line;
        // rfind with position 0 can match only at the start, which makes this a "starts with"
        // test.
        EXPECT_EQ(r.errors[0].rfind("dir/w.txt:3: ", 0), 0u) << r.errors[0];
        EXPECT_NE(r.errors[0].find(c.what), std::string::npos) << c.line << " -> " << r.errors[0];
        // The cases with 300-letter words would break this limit if the message quoted the word in
        // full.
        EXPECT_LT(r.errors[0].size(), 250u) << r.errors[0];
    }
}

TEST(ScriptParse, ReportsEveryBadLineAndKeepsGoodOnes) {
    ParseResult r = parseScript("tap Box\nfly\nwait 1\nexpect nothing\n", "w.txt");
    ASSERT_EQ(r.errors.size(), 2u);
    EXPECT_EQ(r.errors[0].rfind("w.txt:2:", 0), 0u);
    EXPECT_EQ(r.errors[1].rfind("w.txt:4:", 0), 0u);
    EXPECT_FALSE(r.ok());
}

// One line holds both kinds of '#': the quoted one stays in the name, the later one starts the
// comment.
TEST(ScriptParse, HashInsideQuotesIsPartOfTheName) {
    ParseResult r = parseScript("tap \"Door #2\" # the second door\n", "w.txt");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.commands[0].a.object, "Door #2");
}

// ---------------------------------------------------------------------------------------------
// the input each command produces

TEST_F(ScriptTest, TapOnTheDesktopIsTheMouse) {
    // A tap costs two frames, one with the button going down and one with it coming up, both at
    // the object's position. The touch list must stay empty, or a game that reads both inputs
    // would see the tap twice.
    RunResult r = play("tap Box\n");
    ASSERT_EQ(r.code, 0) << r.message;
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_TRUE(g_seen[0].mouseDown);
    EXPECT_EQ(g_seen[0].mouse, kBox);
    EXPECT_TRUE(g_seen[1].mouseUp);
    EXPECT_EQ(g_seen[1].mouse, kBox);
    for (auto& s : g_seen) EXPECT_TRUE(s.touches.empty());
    EXPECT_EQ(r.frames, 2);
}

TEST_F(ScriptTest, TapOnTheDeviceIsATouch) {
    RunResult r = play("tap Items/desk1\n", true);
    ASSERT_EQ(r.code, 0) << r.message;
    ASSERT_EQ(g_seen.size(), 2u);
    ASSERT_EQ(g_seen[0].touches.size(), 1u);
    EXPECT_EQ(g_seen[0].touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(g_seen[0].touches[0].position, kDesk);
    ASSERT_EQ(g_seen[1].touches.size(), 1u);
    EXPECT_EQ(g_seen[1].touches[0].phase, TouchPhase::Ended);
    // The reverse of the desktop case: a touch must not show up as a held mouse button as well.
    EXPECT_FALSE(g_seen[0].mouseHeld);
}

TEST_F(ScriptTest, MoveInterpolatesOverItsSteps) {
    RunResult r = play("press Box\nmove 0 -3 4\nrelease\n", true);
    ASSERT_EQ(r.code, 0) << r.message;
    ASSERT_EQ(g_seen.size(), 6u);
    // Frame 0 is the press, so step i lands in g_seen[i]. From (320, 560) to (240, 160) in 4
    // steps, step 1 is at x = 320 - 80/4 = 300 and y = 560 - 400/4 = 460, and step 4 is on the
    // target itself.
    for (int i = 1; i <= 4; ++i) {
        const Touch* t = touch(g_seen[i], 0);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->phase, TouchPhase::Moved);
        EXPECT_NEAR(t->position.x, kBox.x + (kDesk.x - kBox.x) * i / 4, 1e-3);
        EXPECT_NEAR(t->position.y, kBox.y + (kDesk.y - kBox.y) * i / 4, 1e-3);
    }
    EXPECT_EQ(touch(g_seen[5], 0)->phase, TouchPhase::Ended);
    // The release names no position, so the finger lifts where the last move left it.
    EXPECT_EQ(touch(g_seen[5], 0)->position, kDesk);
}

TEST_F(ScriptTest, DragAndSwipeEndWhereTheyShould) {
    ASSERT_EQ(play("drag Box to Items/desk1 3\n").code, 0);
    ASSERT_EQ(g_seen.size(), 5u);  // down, 3 moves, up
    EXPECT_TRUE(g_seen[0].mouseDown);
    EXPECT_EQ(g_seen[0].mouse, kBox);
    EXPECT_TRUE(g_seen[4].mouseUp);
    EXPECT_EQ(g_seen[4].mouse, kDesk);

    // The second play would otherwise append to the five frames of the drag and shift the indexes
    // below.
    g_seen.clear();
    ASSERT_EQ(play("swipe Box down 100\n").code, 0);
    ASSERT_EQ(g_seen.size(), 7u);  // down, 5 moves, up
    // The swipe distance is in screen pixels, not world units: 100 down from y = 560 ends at 460.
    EXPECT_EQ(g_seen[6].mouse, kBox + Vec2(0, -100));
    EXPECT_TRUE(g_seen[6].mouseUp);
}

TEST_F(ScriptTest, TwoFingersAtOnce) {
    // Frame by frame: 0 finger 0 goes down, 1 finger 1 goes down, 2 and 3 finger 1 moves, 4 finger
    // 0 lifts, 5 finger 1 lifts. A finger that is down but has no command in a frame must still be
    // reported, as Stationary.
    RunResult r = play(
        "finger 0 press Box\n"
        "finger 1 press Items/desk1\n"
        "finger 1 move 0 0 2\n"
        "finger 0 release\n"
        "finger 1 release\n");
    ASSERT_EQ(r.code, 0) << r.message;
    ASSERT_EQ(g_seen.size(), 6u);
    EXPECT_EQ(touch(g_seen[0], 0)->phase, TouchPhase::Began);
    EXPECT_EQ(g_seen[0].touches.size(), 1u);
    // both down: the first stays, the second begins, then moves
    ASSERT_EQ(g_seen[1].touches.size(), 2u);
    EXPECT_EQ(touch(g_seen[1], 0)->phase, TouchPhase::Stationary);
    EXPECT_EQ(touch(g_seen[1], 1)->phase, TouchPhase::Began);
    EXPECT_EQ(touch(g_seen[1], 1)->position, kDesk);
    EXPECT_EQ(touch(g_seen[3], 1)->phase, TouchPhase::Moved);
    // The end of the two-step move: world (0, 0) is the screen centre.
    EXPECT_EQ(touch(g_seen[3], 1)->position, Vec2(240, 400));
    EXPECT_EQ(touch(g_seen[3], 0)->position, kBox);
    EXPECT_EQ(touch(g_seen[4], 0)->phase, TouchPhase::Ended);
    EXPECT_EQ(touch(g_seen[4], 1)->phase, TouchPhase::Stationary);
    EXPECT_EQ(g_seen[5].touches.size(), 1u);
    EXPECT_EQ(touch(g_seen[5], 1)->phase, TouchPhase::Ended);
    // explicit fingers are touches even on the desktop path
    for (auto& s : g_seen) EXPECT_FALSE(s.mouseHeld);
}

TEST_F(ScriptTest, ZeroStepMovesShareTheNextFrame) {
    // A move of 0 steps sets the finger's position without running a frame. It becomes visible in
    // the frame of the next command, so both fingers move together and the four commands take
    // three frames, not four.
    RunResult r = play(
        "finger 0 press Box\nfinger 1 press Items/desk1\n"
        "finger 0 move 0 0 0\nfinger 1 move 1 1 1\n", true);
    ASSERT_EQ(r.code, 0) << r.message;
    ASSERT_EQ(g_seen.size(), 3u);
    EXPECT_EQ(touch(g_seen[2], 0)->phase, TouchPhase::Moved);
    EXPECT_EQ(touch(g_seen[2], 0)->position, Vec2(240, 400));
    EXPECT_EQ(touch(g_seen[2], 1)->position, Vec2(320, 480));
}

TEST_F(ScriptTest, PointerMisuseIsAnError) {
    struct Case { std::string script, what; int line; };
    std::vector<Case> cases = {
        {"release\n", "the finger is not down (press first)", 1},
        {"press Box\npress Box\n", "the finger is already down (release it first)", 2},
        {"finger 2 move Box\n", "finger 2 is not down (press first)", 1},
        {"tap Nowhere\n", "no active object 'Nowhere'", 1},
        {"wait 0.1\ntap Sleeper\n", "no active object 'Sleeper' (Sleeper exists but is inactive)", 2},
        {"tap Twin\n", "2 objects match 'Twin': Left/Twin, Right/Twin", 1},
        {"tap @NoSuchClass\n", "no component class named 'NoSuchClass'", 1},
    };
    for (auto& c : cases) {
        // A failed case may leave a finger pressed, so each one starts from a freshly loaded
        // scene.
        engine().reset();
        engine().loadSceneFile(kFixture, "ScriptFixture");
        RunResult r = play(c.script);
        EXPECT_EQ(r.code, 1) << c.script;
        EXPECT_EQ(r.message, "t.txt:" + std::to_string(c.line) + ": " + c.what) << c.script;
    }
}

TEST_F(ScriptTest, ClassTargetsIncludeDerivedClasses) {
    // Special carries T_SpecialMarker (a T_Marker); the inactive Sleeper does not count for a tap
    ASSERT_EQ(play("tap @T_Marker\n").code, 0);
    EXPECT_EQ(g_seen[0].mouse, Vec2(240, 640));  // world (0, 3): no sprite, its position
    // Unlike tap, "expect" looks at inactive objects too, since it has to be able to judge them.
    // Sleeper and Special then both match, and the command fails as ambiguous whichever state is
    // asked for. The derived class name matches one object and passes.
    RunResult r = play("expect active @T_Marker\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.message.find("2 objects match '@T_Marker': Sleeper, Special"), std::string::npos) << r.message;
    EXPECT_EQ(play("expect inactive @T_Marker\n").code, 1);
    EXPECT_EQ(play("expect active @T_SpecialMarker\n").code, 0);
}

TEST_F(ScriptTest, TiltOnTheDeviceIsTheAccelerometer) {
    ASSERT_EQ(play("tilt 0.5 -0.25 0.5\nwait 0.05\n", true).code, 0);
    // At 60 frames a second, 0.5 s is 30 frames and the wait of 0.05 s adds 3. Frame 30 is the
    // first after the tilt and must be back at rest, (0, 0, -1). The tilt replaces x and y and
    // leaves z at -1.
    ASSERT_EQ(g_seen.size(), 33u);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(g_seen[i].accel, Vec3(0.5f, -0.25f, -1)) << i;
    EXPECT_EQ(g_seen[30].accel, Vec3(0, 0, -1));
    for (auto& s : g_seen) EXPECT_TRUE(s.keys.empty());
}

TEST_F(ScriptTest, TiltOnTheDesktopIsTheArrowKeys) {
    ASSERT_EQ(play("tilt 0.5 -0.25 0.5\ntilt -1 0 0.1\nwait 0.05\n").code, 0);
    // 30 frames, then 0.1 s = 6 frames, then 3 of waiting. Keys carry just the sign of an axis:
    // 0.5 holds "right", -0.25 holds "down", and an axis of 0 holds nothing, so the second tilt is
    // "left" alone.
    ASSERT_EQ(g_seen.size(), 39u);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(g_seen[i].keys, (std::set<std::string>{"right", "down"})) << i;
    for (int i = 30; i < 36; ++i) EXPECT_EQ(g_seen[i].keys, std::set<std::string>{"left"}) << i;
    EXPECT_TRUE(g_seen[36].keys.empty());
    for (auto& s : g_seen) EXPECT_EQ(s.accel, Vec3(0, 0, -1));
}

TEST_F(ScriptTest, ShakeIsAJoltOfTwoFrames) {
    ASSERT_EQ(play("shake\nwait 0.05\n", true).code, 0);
    // Two frames of jolt and three of waiting; the third frame is already at rest.
    ASSERT_EQ(g_seen.size(), 5u);
    EXPECT_GE(g_seen[0].accel.x - 0, 2.0f);  // a shake listener with defaults needs 2 g
    EXPECT_EQ(g_seen[1].accel, g_seen[0].accel);
    EXPECT_EQ(g_seen[2].accel, Vec3(0, 0, -1));
}

TEST_F(ScriptTest, KeysAreHeldForTheirTime) {
    ASSERT_EQ(play("key back\nkey ctrl+t\nkey up 0.25\nwait 0.05\n").code, 0);
    // A key without a duration is held for one frame. That gives 1 + 1 + 15 (0.25 s) + 3 = 20
    // frames, with "up" held from index 2 to 16.
    ASSERT_EQ(g_seen.size(), 20u);
    EXPECT_EQ(g_seen[0].keys, std::set<std::string>{"escape"});
    EXPECT_EQ(g_seen[1].keys, (std::set<std::string>{"ctrl", "t"}));
    for (int i = 2; i < 17; ++i) EXPECT_EQ(g_seen[i].keys, std::set<std::string>{"up"}) << i;
    EXPECT_TRUE(g_seen[17].keys.empty());
}

TEST_F(ScriptTest, SeedRestartsTheGenerator) {
    // a run that already drew from the generator draws the seed's sequence again after "seed"
    engine().random().seed(99);
    (void)engine().random().next();
    ASSERT_EQ(play("seed 7\n").code, 0);
    // A separate generator with the same seed supplies the expected values. They agree only if the
    // seed command itself draws nothing from the engine's generator.
    Random fresh(7);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(engine().random().next(), fresh.next()) << i;
    // before any scene too: a walkthrough seeds, then loads its level
    engine().reset();
    (void)engine().random().next();
    ParseResult p = parseScript("seed 3\n", "s.txt");
    ASSERT_TRUE(p.ok());
    ASSERT_EQ(runScript(p.commands, "s.txt", false).code, 0);
    Random three(3);
    EXPECT_EQ(engine().random().next(), three.next());
}

TEST_F(ScriptTest, WaitAdvancesGameTime) {
    double t0 = engine().time();
    RunResult r = play("wait 1.5\n");
    ASSERT_EQ(r.code, 0);
    // 1.5 s at 60 frames a second. Waiting counts frames of fixed length, so the result does not
    // depend on how fast the test machine runs.
    EXPECT_EQ(r.frames, 90);
    EXPECT_NEAR(r.gameSeconds, 1.5, 1e-9);
    EXPECT_NEAR(engine().time() - t0, 1.5, 1e-3);
}

// ---------------------------------------------------------------------------------------------
// expectations

TEST_F(ScriptTest, ExpectationsThatHold) {
    engine().prefs().setInt("CurrentStage", 4);
    RunResult r = play(
        "expect scene ScriptFixture\n"
        "expect active Box\n"
        "expect inactive Sleeper\n"
        "expect drawn Box\n"
        "expect hidden Recorder\n"   // no sprite at all
        "expect hidden Sleeper\n"
        "expect pref CurrentStage 4\n"
        "expect text Label Tap  the door\n"
        "expect text Sign EXIT\n");
    EXPECT_EQ(r.code, 0) << r.message;
}

TEST_F(ScriptTest, FailedExpectationsSayWhatWasExpectedAndFound) {
    engine().prefs().setInt("CurrentStage", 4);
    // Done once before the loop, and the scene is not reloaded between the cases, so Box stays
    // undrawn for all of them.
    engine().find("Box")->get<Sprite>()->setDrawn(false);
    struct Case { std::string line, message; };
    std::vector<Case> cases = {
        {"expect scene Level005", "wrong scene (expected Level005, found ScriptFixture)"},
        {"expect active Sleeper", "Sleeper is not active (expected active, found inactive)"},
        {"expect inactive Items/desk1", "Items/desk1 is not inactive (expected inactive, found active)"},
        {"expect drawn Box", "Box is not drawn (expected drawn, found sprite not drawn)"},
        {"expect drawn Sleeper", "Sleeper is not drawn (expected drawn, found no sprite)"},
        {"expect hidden Items/desk1", "Items/desk1 is not hidden (expected hidden, found drawn)"},
        {"expect pref CurrentStage 5", "preference CurrentStage (expected 5, found 4)"},
        {"expect pref Missing 0", "preference Missing (expected 0, found no value)"},
        {"expect text Label Tap the door", "text of Label (expected \"Tap the door\", found \"Tap  the door\")"},
        {"expect text Box hi", "Box has no text label (Text or TextMesh)"},
        {"expect open", "no exit door in this scene"},
        {"use key on Box", "no inventory in this scene"},
    };
    for (auto& c : cases) {
        RunResult r = play("wait 0.1\n" + c.line + "\ntap Box\n");
        EXPECT_EQ(r.code, 1) << c.line;
        EXPECT_EQ(r.message, "t.txt:2: " + c.message);
        EXPECT_EQ(r.frames, 6) << "the script stops at the failed line";
    }
}

TEST_F(ScriptTest, ExpectOpenAsksTheExitHook) {
    bool open = false;
    // Captures the flag by reference, so changing it between the two plays changes the answer
    // without a new hook. Setting the hook also changes the failure from "no exit door in this
    // scene" to a door found closed.
    scriptHooks().exitOpened = [&] { return open; };
    RunResult r = play("expect open\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.message, "t.txt:1: the exit door is not open (expected open, found closed)");
    open = true;
    EXPECT_EQ(play("expect open\n").code, 0);
}

TEST_F(ScriptTest, UseDragsTheSlotOfTheItemOntoTheTarget) {
    std::string asked;
    // The hook maps an item name to the object of its slot, and null stands for an item the player
    // does not hold. That is a failure of its own, different from having no inventory hook.
    scriptHooks().inventorySlotOf = [&](const std::string& item) -> SceneObject* {
        asked = item;
        return item == "key1" ? engine().find("Slot") : nullptr;
    };
    RunResult r = play("use key1 on Box\n", true);
    ASSERT_EQ(r.code, 0) << r.message;
    EXPECT_EQ(asked, "key1");
    // "use" plays as a drag with the default 10 steps: down on the slot, 10 moves, up on the
    // target.
    ASSERT_EQ(g_seen.size(), 12u);
    EXPECT_EQ(touch(g_seen[0], 0)->phase, TouchPhase::Began);
    EXPECT_EQ(touch(g_seen[0], 0)->position, kSlot);
    EXPECT_EQ(touch(g_seen[11], 0)->phase, TouchPhase::Ended);
    EXPECT_EQ(touch(g_seen[11], 0)->position, kBox);

    r = play("use key2 on Box\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.message, "t.txt:1: item 'key2' is not in the inventory");
}

TEST_F(ScriptTest, SceneCommandLoadsFromTheCatalog) {
    // a catalog of its own: the fixture as scenes/Tiny/Tiny.json
    namespace fs = std::filesystem;
    std::string oldRoot = engine().root();
    // The process id in the folder name keeps test processes that run at the same time out of each
    // other's files.
    fs::path root = fs::temp_directory_path() / ("lk_script_root_" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes/Tiny");
    fs::copy_file(kFixture, root / "scenes/Tiny/Tiny.json", fs::copy_options::overwrite_existing);
    engine().setRoot(root.string());
    // The scan has to follow setRoot, since it builds the catalog from the current root. The end
    // of the test repeats the pair with the old root, because the fixture saves nothing but the
    // hooks.
    engine().scanScenes();
    RunResult r = play("scene NoSuchScene\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.message, "t.txt:1: no scene named 'NoSuchScene'");
    g_seen.clear();
    r = play("scene Tiny\nexpect scene Tiny\nexpect active Items/desk1\n");
    EXPECT_EQ(r.code, 0) << r.message;
    // Loading a scene takes one frame, in which its components run their first update; the two
    // expectations take none.
    EXPECT_EQ(r.frames, 1);
    EXPECT_EQ(g_seen.size(), 1u) << "the new scene ran its first frame";
    engine().setRoot(oldRoot);
    engine().scanScenes();
    fs::remove_all(root);
}

TEST_F(ScriptTest, NothingStaysHeldAfterAFailedScript) {
    RunResult r = play("press Box\nexpect scene Elsewhere\n", true);
    EXPECT_EQ(r.code, 1);
    // The script left its finger down when it failed. This extra frame, run outside the script, is
    // where the game would first notice a finger that had been left held.
    engine().frame(1.0f / 60);
    ASSERT_EQ(g_seen.size(), 2u);
    // the finger the script left down is gone (cancelled) in the next frame
    ASSERT_EQ(g_seen[1].touches.size(), 1u);
    EXPECT_EQ(g_seen[1].touches[0].phase, TouchPhase::Canceled);
}

// ---------------------------------------------------------------------------------------------
// files

TEST(ScriptFile, BadFileExitsTwoWithEveryError) {
    // Needs no scene or fixture: the errors come from reading and parsing the file. Code 2 sets
    // them apart from a script that failed while playing, and the messages are joined by newlines
    // with none at the end.
    auto dir = std::filesystem::temp_directory_path() / ("lk_script_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "w.txt").string();
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the file is read.
    std::ofstream(path) << "tap Box\nteleport\nwait x\n";
    RunResult r = runScriptFile(path, false);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.message, path + ":2: unknown command 'teleport'\n" + path + ":3: SECONDS must be a number, not 'x'");
    r = runScriptFile((dir / "none.txt").string(), false);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.message.find("cannot read the script"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// verifying levels

namespace {

TEST(VerifyLevels, PassFailAndMissingPerLevel) {
    namespace fs = std::filesystem;
    std::string oldRoot = engine().root();
    fs::path root = fs::temp_directory_path() / ("lk_verify_root_" + std::to_string(::getpid()));
    // copy_file without an overwrite option throws when the target exists, so leftovers of an
    // earlier run under the same process id must go first.
    fs::remove_all(root);
    for (auto n : {"001", "002", "003"}) {
        fs::create_directories(root / "scenes" / n);
        fs::copy_file(kFixture, root / "scenes" / n / ("Level" + std::string(n) + ".json"));
    }
    engine().setRoot(root.string());
    engine().scanScenes();

    // A level's number is its place in this table counted from 1, not the digits in its name:
    // Level004 is level 2. It has no scene in the catalog and counts as missing, while Level003
    // has a scene but no walkthrough and counts as a failure.
    std::vector<std::string> table = {"Level001", "Level004", "Level002", "Level003"};
    std::ofstream(root / "scenes/001/walkthrough.txt") << "scene Level001\ntap Box\nwait 1\nexpect scene Level001\n";
    std::ofstream(root / "scenes/002/walkthrough.txt") << "scene Level002\n# wrong on purpose\nexpect scene Level001\n";
    std::vector<int> seenLevels;
    // The callback receives each result in table order, one per level, missing ones included.
    auto res = verifyLevels(table, false, [&](const LevelResult& r) { seenLevels.push_back(r.level); });
    ASSERT_EQ(res.size(), 4u);
    EXPECT_EQ(seenLevels, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(res[0].status, LevelResult::Pass) << res[0].message;
    // One frame for loading the scene, two for the tap and 60 for the wait make 63 frames, or 1 +
    // 3/60 s.
    EXPECT_NEAR(res[0].gameSeconds, 1 + 3 / 60.0, 1e-9);
    EXPECT_EQ(res[1].status, LevelResult::Missing);
    EXPECT_EQ(res[2].status, LevelResult::Fail);
    EXPECT_EQ(res[2].message, (root / "scenes/002/walkthrough.txt").string() +
                                  ":3: wrong scene (expected Level001, found Level002)");
    EXPECT_EQ(res[3].status, LevelResult::Fail);
    EXPECT_NE(res[3].message.find("no walkthrough for this level"), std::string::npos);
    // find returning 0 means the line starts with this text, which fixes the column layout as well
    // as the words.
    EXPECT_EQ(formatLevelLine(res[1]).find("   2  Level004   missing"), 0u) << formatLevelLine(res[1]);
    EXPECT_NE(formatLevelLine(res[2]).find("FAIL"), std::string::npos);

    engine().setRoot(oldRoot);
    engine().scanScenes();
    fs::remove_all(root);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// the shared level parts: the exit door opens on a tap of its collider

namespace {

// Leaves the script hooks as they are, unlike ScriptTest: "expect open" needs the exit hook that
// the game installed. This is why ScriptTest has to restore the hooks it clears.
class DoorScript : public ::testing::Test {
protected:
    void SetUp() override {
        engine().reset();
        engine().setPrefs(Prefs::inMemory());
        engine().loadSceneFile(std::string(LK_SOURCE_DIR) + "/tests/scenes/framework/door.json", "Level005");
    }
    void TearDown() override {
        engine().reset();
        // The device pass sets this flag, and it would otherwise carry over into later tests.
        engine().devicePath = false;
    }
};

TEST_F(DoorScript, TapOnTheDoorOpensIt) {
    for (bool device : {false, true}) {
        engine().devicePath = device;  // the game picks its input path when the scene loads
        // The fixture's own SetUp has already loaded the door scene with the previous input path.
        // Calling it again loads the scene anew, now with devicePath set for this pass.
        SetUp();
        ParseResult p = parseScript("wait 0.1\ntap Exit\nwait 1\nexpect open\nexpect active Exit/arrow\n", "door.txt");
        ASSERT_TRUE(p.ok());
        RunResult r = runScript(p.commands, "door.txt", device);
        EXPECT_EQ(r.code, 0) << (device ? "device: " : "desktop: ") << r.message;
    }
}

TEST_F(DoorScript, AWrongScriptFailsOnItsLine) {
    // a tap beside the door opens nothing
    ParseResult p = parseScript("wait 0.1\ntap 0 0\nwait 1\nexpect open\n", "door.txt");
    ASSERT_TRUE(p.ok());
    RunResult r = runScript(p.commands, "door.txt", false);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.message, "door.txt:4: the exit door is not open (expected open, found closed)");
}

}  // namespace
