// Levels 071-075: what their input scripts cannot show, played through the input path.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "app/ScriptRunner.h"
#include "level_fixture.h"
#include "engine/ads/AdNetwork.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"

using namespace lk;

namespace {

struct Levels071 : LevelFixture {};

// The scale's reading is its animator's integer "anim": 1 light, 2 exact, 3 heavy; each value
// shows its own pose, and lifting the pail off reads light again.
TEST_F(Levels071, ScaleReadsEachLoadAndLiftingThePailOffReadsLight) {
    struct Case {
        const char* name;
        const char* fill;  // script lines that leave the big pail with the load
        int reading;
        const char* state;
        float sink;  // how far the pail sits below the empty pan's height
    };
    const char* toTap = "press Items/pail5\nmove -2.13 1.3 20\n";
    const std::vector<Case> cases{
        {"empty", "press Items/pail5\n", 1, "light", 0},
        {"five litres", toTap, 3, "heavy", 1.3f},
        {"four litres",
         "press Items/pail5\nmove -2.13 1.3 20\nmove Items/pail3 20\nmove -1.2 -1.5 10\nrelease\nwait 0.8\n"
         "press Items/pail3\nmove -2.13 1.3 20\nmove 0.4 -1.5 20\nrelease\nwait 0.8\n"
         "press Items/pail5\nmove Items/pail3 20\nmove -2.13 1.3 20\nmove Items/pail3 20\n",
         2, "exact", 0.65f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        std::string msg;
        ASSERT_EQ(play(std::string("scene Level071\n") + c.fill + "move 1.9 0.2 20\nrelease\nwait 1\n", &msg), 0) << msg;
        SceneObject* scale = find("weither");
        SceneObject* pail = find("Items/pail5");
        ASSERT_TRUE(scale && pail);
        auto* a = scale->get<Animator>();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->getInteger("anim"), c.reading);
        EXPECT_EQ(a->currentState(), c.state);
        EXPECT_NEAR(pail->position().y, -0.4f - c.sink, 0.01f);
        // the pan went down with the pail, so it still rests on it
        EXPECT_NEAR(find("weither/pan")->position().y + 0.1f, pail->position().y - 0.5f, 0.02f);
        EXPECT_EQ(find("Exit/exit_button")->activeSelf(), c.reading == 2);
        if (c.reading == 2) continue;  // solved: the pail can no longer be taken
        ASSERT_EQ(play("press Items/pail5\nmove -1 -1 20\nrelease\nwait 1\n", &msg), 0) << msg;
        EXPECT_EQ(a->getInteger("anim"), 1);
        EXPECT_EQ(a->currentState(), "light");
        EXPECT_NEAR(find("weither/pan")->localPosition().y, 1.9f, 0.01f);
        EXPECT_LT(pail->position().y, -2.5f);  // let go off the scale, it falls to the floor
    }
}

// The figure's arrows: what a press does to the figure, by the rules of the board.
TEST_F(Levels071, FigureStepsOnlyByTheRules) {
    const Vec3 start{-1.92f, -2.5f, 0};
    struct Case {
        const char* name;
        const char* presses;
        Vec3 at;  // where the figure is afterwards
    };
    const std::vector<Case> cases{
        {"one step right", "tap Items/man/right\nwait 0.2\n", {-1.28f, -2.5f, 0}},
        // a block lies on the up arrow's cell at the start
        {"a hidden arrow does nothing", "tap Items/man/up\nwait 0.2\n", start},
        // the second press comes before the first step is over
        {"a press within 0.1 s is ignored", "tap Items/man/right\ntap Items/man/right\nwait 0.2\n", {-1.28f, -2.5f, 0}},
        {"presses right after each step end on whole cells",
         "tap Items/man/right\nwait 0.1\ntap Items/man/up\nwait 0.1\ntap Items/man/up\nwait 0.1\ntap Items/man/up\nwait 0.2\n",
         {-1.28f, -0.58f, 0}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        std::string msg;
        ASSERT_EQ(play(std::string("scene Level072\nwait 0.1\n") + c.presses, &msg), 0) << msg;
        Vec3 p = find("Items/man")->position();
        EXPECT_NEAR(p.x, c.at.x, 1e-4f);
        EXPECT_NEAR(p.y, c.at.y, 1e-4f);
    }
}

// A point stepped onto a block shrinks away, and a second later the figure and every point are
// back at the start, whole.
TEST_F(Levels071, PointOnABlockSendsTheFigureBack) {
    std::string msg;
    // right, up three times, then up puts the corner point on the block at column 2, row 4
    ASSERT_EQ(play("scene Level072\nwait 0.1\ntap Items/man/right\nwait 0.2\ntap Items/man/up\nwait 0.2\n"
                   "tap Items/man/up\nwait 0.2\ntap Items/man/up\nwait 0.2\ntap Items/man/up\nwait 0.6\n", &msg), 0) << msg;
    EXPECT_NEAR(find("Items/man/p2")->localScale().x, 0.0f, 1e-3f);
    ASSERT_EQ(play("wait 0.6\n", &msg), 0) << msg;
    EXPECT_NEAR(find("Items/man")->position().x, -1.92f, 1e-4f);
    EXPECT_NEAR(find("Items/man")->position().y, -2.5f, 1e-4f);
    const Vec3 local[3] = {{0, 0, 0}, {0.64f, 0, 0}, {0, 0.64f, 0}};
    for (int i = 0; i < 3; ++i) {
        SceneObject* p = find("Items/man/p" + std::to_string(i + 1));
        EXPECT_NEAR(p->localPosition().x, local[i].x, 1e-4f) << i;
        EXPECT_NEAR(p->localPosition().y, local[i].y, 1e-4f) << i;
        EXPECT_FLOAT_EQ(p->localScale().x, 1.0f) << i;
    }
    EXPECT_FALSE(find("Exit/exit_button")->activeSelf());
}

// A step pressed just before the figure goes back must not carry it on from the start.
TEST_F(Levels071, StepPressedAsTheFigureGoesBackLeavesItAtTheStart) {
    std::string msg;
    ASSERT_EQ(play("scene Level072\nwait 0.1\ntap Items/man/right\nwait 0.2\ntap Items/man/up\nwait 0.2\n"
                   "tap Items/man/up\nwait 0.2\ntap Items/man/up\nwait 0.2\ntap Items/man/up\nwait 0.95\n"
                   "tap Items/man/right\nwait 0.5\n", &msg), 0) << msg;
    EXPECT_NEAR(find("Items/man")->position().x, -1.92f, 1e-4f);
    EXPECT_NEAR(find("Items/man")->position().y, -2.5f, 1e-4f);
}

// Sixths of a turn clockwise that a tile needs to stand upright (0-5).
int sixthsToUpright(SceneObject* tile) {
    const float deg = tile->euler().z;  // [0, 360)
    return ((int)std::lround(deg / 60.0f)) % 6;
}

// A player taps each tile until its tulip stands upright, whatever the draw: the door opens for
// every seed, no tile needs more than five taps, and the tiles are cleared away after.
TEST_F(Levels071, TurningEachTileUprightOpensTheDoorForEverySeed) {
    for (int seed : {1, 2, 3, 73, 99, 1234}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SetUp();
        ASSERT_EQ(play("seed " + std::to_string(seed) + "\nscene Level073\nwait 0.2\n"), 0);
        for (int i = 1; i <= 7; ++i) {
            SceneObject* t = find("Items/desk/t" + std::to_string(i));
            int n = sixthsToUpright(t);
            // a tile drawn upright is solved already; tapping it comes last, so the check that
            // completes the level is the tap that turns it back
            if (n == 0 && i < 7) continue;
            if (n == 0) n = 6;
            for (int k = 0; k < n; ++k) ASSERT_EQ(play("tap Items/desk/t" + std::to_string(i) + "\nwait 0.05\n"), 0);
            EXPECT_EQ(sixthsToUpright(t), 0);
        }
        ASSERT_EQ(play("wait 2.2\nexpect open\nwait 1.5\n"), 0);
        EXPECT_LT(find("Items/desk")->position().y, -5.0f);
    }
}

}  // namespace
