// Levels 051-055: what their input scripts cannot show, played through the input path.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "app/ScriptRunner.h"
#include "level_fixture.h"
#include "engine/ads/AdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"

using namespace lk;

namespace {

struct Levels051 : LevelFixture {};

// The tile's turn as the player sees it, in whole quarter turns clockwise from upright (0-3).
int quarterTurns(SceneObject* tile) {
    const float deg = tile->euler().z;  // [0, 360)
    return ((int)std::lround((360.0f - deg) / 90.0f)) % 4;
}

// A player taps each tile until it stands upright, whatever the shuffle: the door opens for
// every seed, and no tile ever needs more than three taps.
TEST_F(Levels051, TappingEachTileUprightOpensTheDoorForEverySeed) {
    for (int seed : {1, 2, 3, 51, 77, 1234}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_EQ(play("seed " + std::to_string(seed) + "\nscene Level051\nwait 1\n"), 0);
        int taps = 0;
        for (const char* name : {"Items/tile1", "Items/tile2", "Items/tile3", "Items/tile4"}) {
            SceneObject* tile = find(name);
            for (int n = quarterTurns(tile); n > 0 && n < 4; n = quarterTurns(tile)) {
                ASSERT_EQ(play(std::string("tap ") + name + "\nwait 0.3\n"), 0);
                ASSERT_LE(++taps, 12);
            }
        }
        // every tile upright from the shuffle itself: one full round of one tile is the move
        if (taps == 0) {
            ASSERT_EQ(play("tap Items/tile1\nwait 0.3\ntap Items/tile1\nwait 0.3\ntap Items/tile1\nwait 0.3\ntap Items/tile1\n"), 0);
        }
        std::string why;
        EXPECT_EQ(play("wait 1.6\nexpect open\nexpect active Items/frame\n", &why), 0) << why;
    }
}

// A tap on a table that is still turning is ignored: the table comes to rest square, half a turn
// round, with its two cages swapped and level with the others.
TEST_F(Levels051, Level052ATapMidTurnLeavesTheTableSquare) {
    ASSERT_EQ(play("scene Level052\nwait 1.6\ntap -1.6 1.9\nwait 0.4\ntap -1.6 1.9\nwait 0.2\ntap -1.6 1.9\nwait 1.5\n"), 0);
    EXPECT_NEAR(find("game/disc1")->euler().z, 180.0f, 0.01f);
    const Vec3 big = find("cell1")->position(), medium = find("cell2")->position();
    EXPECT_NEAR(big.x, 0.0f, 1e-3f);
    EXPECT_NEAR(medium.x, -1.5f, 1e-3f);
    EXPECT_NEAR(big.y, 0.9f, 1e-3f);
    EXPECT_NEAR(medium.y, 0.9f, 1e-3f);
}

// A player who holds the rod in the water and lifts it as soon as the float is pulled under
// catches the fish whatever the seed: the bite is seen at the water line the drag stops at,
// which is that line only within rounding. Each try replays the same seed from the start, held
// a tenth of a second longer, until the float is seen under; then the same hold ends in a lift.
TEST_F(Levels051, Level054LiftingWhenTheFloatDipsCatchesTheFishForEverySeed) {
    for (int seed : {1, 2, 3, 54, 99, 2024}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string lowered = "seed " + std::to_string(seed) + "\nscene Level054\nwait 0.7\ntap Items/float\ntap Items/hook\n"
                                    "use float on Items/rod\nuse hook on Items/rod\npress Items/rod\nmove -2.0 -2.2 15\n";
        ASSERT_EQ(play("seed 1\nscene Level054\n"), 0);
        const float rest = find("Items/rod/poplavok")->localPosition().y;
        int tenths = 10;
        for (; tenths <= 60; ++tenths) {
            ASSERT_EQ(play(lowered + "wait " + std::to_string(tenths / 10.0) + "\n"), 0);
            if (find("Items/rod/poplavok")->localPosition().y < rest - 0.2f) break;
        }
        ASSERT_LE(tenths, 60) << "no bite";
        EXPECT_GE(tenths, 19);  // never before two seconds in the water
        std::string why;
        EXPECT_EQ(play(lowered + "wait " + std::to_string(tenths / 10.0) + "\nmove -2.0 1.0 10\nrelease\nwait 0.3\n"
                       "expect active Items/rod/fish\nexpect inactive Items/rod/kruk\n"
                       "tap Items/rod/fish\nuse fish on Items/bear\nwait 0.7\nexpect open\n", &why), 0) << why;
    }
}

// The chimes run seven calls from one tap: taps during the run neither add calls nor start a
// second run, and the next run can start once the last call has stopped the sound.
TEST_F(Levels051, Level055TapsDuringTheChimesAreIgnored) {
    auto step = [] {
        Component* c = find("clock")->getByClass("Level055Controller");
        return *static_cast<int*>(c->cls()->field("step")->slot(c));
    };
    ASSERT_EQ(play("scene Level055\nwait 0.5\ntap clock\n"), 0);
    EXPECT_EQ(step(), 1);
    ASSERT_EQ(play("wait 1\ntap clock\nwait 1\ntap clock\n"), 0);
    EXPECT_EQ(step(), 5);
    ASSERT_EQ(play("wait 1.1\n"), 0);
    EXPECT_EQ(step(), 7);
    ASSERT_EQ(play("tap clock\nwait 0.4\n"), 0);
    EXPECT_EQ(step(), 0);
    ASSERT_EQ(play("tap clock\n"), 0);
    EXPECT_EQ(step(), 1);
}

}  // namespace
