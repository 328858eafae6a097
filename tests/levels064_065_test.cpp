// Level065 takes multi-touch away while it is played; whichever way the player leaves, the
// next scene has it back.
#include <gtest/gtest.h>
#include <string>
#include "app/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "scripts/managers/ScenesManager.h"
#include "tests/level_fixture.h"

using namespace lk;

namespace {

struct MagicSquare : LevelFixture {
    static void play(const std::string& text) {
        auto parsed = script::parseScript(text, "case.txt");
        ASSERT_TRUE(parsed.ok()) << parsed.errors[0];
        auto r = script::runScript(parsed.commands, "case.txt", false);
        ASSERT_EQ(r.code, 0) << r.message;
    }
};

TEST_F(MagicSquare, MultiTouchIsOffOnlyWhileTheSceneIsLoaded) {
    struct Case {
        const char* how;
        const char* leave;  // script lines that leave the level
        const char* lands;  // the scene loaded afterwards
    } cases[] = {
        {"exit button", "", "Level066"},
        {"menu, main menu", "click pause_button\nwait 0.8\nclick menu_button\nwait 1.5\n", "MainMenu"},
        {"another scene loaded", "scene Level001\n", "Level001"},
    };
    for (const Case& c : cases) {
        engine().input().multiTouchEnabled = true;
        play("scene Level065\nwait 0.1\n");
        EXPECT_FALSE(engine().input().multiTouchEnabled) << c.how;
        if (std::string(c.how) == "exit button") {
            // the square solved, then the door's button
            play("press circle2\nmove circle1\nwait 0.1\nrelease\nwait 0.6\n"
                 "press circle9\nmove circle1\nwait 0.1\nrelease\nwait 0.6\n"
                 "press circle4\nmove circle3\nwait 0.1\nrelease\nwait 0.6\n"
                 "press circle7\nmove circle3\nwait 0.1\nrelease\nwait 0.6\n"
                 "press circle3\nmove circle6\nwait 0.1\nrelease\nwait 0.6\n"
                 "press circle1\nmove circle8\nwait 0.1\nrelease\nwait 0.6\n"
                 "expect open\ntap @ExitButton\n");
        } else {
            play(c.leave);
        }
        play(std::string("expect scene ") + c.lands + "\n");
        EXPECT_TRUE(engine().input().multiTouchEnabled) << c.how;
    }
}

TEST_F(MagicSquare, ARestartKeepsMultiTouchOff) {
    play("scene Level065\nwait 0.1\nclick pause_button\nwait 0.8\nclick restart_button\nwait 0.8\n"
         "expect scene Level065\n");
    EXPECT_FALSE(engine().input().multiTouchEnabled);
}

}  // namespace

namespace {

// The rope pulled past the catch comes loose and drops, even with the finger still on it and
// moving: it does not stay hanging from the finger.
TEST_F(MagicSquare, Level064ThePulledRopeDropsThoughTheFingerStaysOnIt) {
    play("scene Level064\ntap milk\nuse milk on saucer\nwait 1\ntap rope\nuse rope on hook\n"
         "press rope2\nmove 0.1 0.3\nmove 0.1 0.1\nwait 0.1\nmove 0.1 0.2\nwait 0.5\nrelease\nwait 0.3\nexpect open\n");
    SceneObject* rope = engine().find("Items/rope2");
    ASSERT_NE(rope, nullptr);
    EXPECT_NEAR(rope->position().y, -4.0f, 0.01f);
}

}  // namespace
