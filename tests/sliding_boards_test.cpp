// The sliding boards of Level041 and Level043, played through the input path: which tiles move,
// which do not, and (for Level043) that the board the level deals can always be solved.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include "app/ScriptRunner.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/FileText.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/prefs/Prefs.h"
#include "tests/level_fixture.h"

using namespace lk;

namespace {

struct SlidingBoards : LevelFixture {
    static void play(const std::string& text) {
        auto parsed = script::parseScript(text, "inline");
        ASSERT_TRUE(parsed.ok()) << parsed.errors[0];
        auto r = script::runScript(parsed.commands, "inline", false);
        ASSERT_EQ(r.code, 0) << r.message;
    }
    static SceneObject* obj(const std::string& path) {
        SceneObject* o = engine().find(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    static Vec3 at(const std::string& path) { return obj(path)->localPosition(); }
    static bool playing(const std::string& path) { return obj(path)->get<AudioSource>()->isPlaying(); }
};

// --- Level041: the 6 x 6 board. Cells are 0.7 apart; (row 0, column 0) is at (-1.75, 1.75)
// on the board, which sits 0.3 below the screen's middle. The empty cell starts at row 5,
// column 3.

Vec3 cell041(int row, int col) { return Vec3(-1.75f + 0.7f * col, 1.75f - 0.7f * row, -0.1f); }

void expectAt(const Vec3& got, const Vec3& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4) << what;
}

TEST_F(SlidingBoards, Level041TileNextToTheGapSlidesIntoIt) {
    // right of the gap: slides left; above: slides down; then the tile left of the new gap
    play("scene Level041\nwait 0.6\ntap 1.05 -2.05\nwait 0.3\ntap 1.05 -1.35\nwait 0.3\n");
    expectAt(at("desk/plane65"), cell041(5, 3), "plane65 slid left into the gap");
    expectAt(at("desk/plane55"), cell041(5, 4), "plane55 slid down into the gap");
    EXPECT_FALSE(playing("Exit/lock/sound_stuck"));
}

TEST_F(SlidingBoards, Level041FixedAndBoxedInTilesStay) {
    struct Case { const char* what; const char* tap; const char* tile; int row, col; const char* sound; };
    const Case cases[] = {
        {"a boxed-in wooden tile", "tap -1.75 1.45", "desk/plane11", 0, 0, "Exit/lock/sound_stuck"},
        {"an iron tile far from the gap", "tap -1.75 -2.05", "desk/plane61", 5, 0, "Exit/lock/sound_bolted"},
        {"an iron tile beside the gap", "tap 1.05 -0.65", "desk/plane45", 3, 4, "Exit/lock/sound_bolted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine().reset();
        engine().setPrefs(Prefs::inMemory());
        // the gap walks up: the tiles at row 4 and then row 3 of column 3 slide down, and the
        // gap sits at row 3, column 3, between two iron tiles
        play(std::string("scene Level041\nwait 0.6\ntap 0.35 -1.35\nwait 0.3\ntap 0.35 -0.65\nwait 0.3\n") + c.tap + "\n");
        EXPECT_TRUE(playing(c.sound));
        play("wait 0.3\n");
        expectAt(at(c.tile), cell041(c.row, c.col), "tile stays");
    }
}

TEST_F(SlidingBoards, Level041SecondTapWithinTheGateMovesOnce) {
    // plane65 slides left into the gap; tapped again at once where it now is, it must not slide
    // back: the gate holds it for 0.3 s
    play("scene Level041\nwait 0.6\ntap 1.05 -2.05\nwait 0.2\ntap 0.35 -2.05\nwait 0.4\n");
    expectAt(at("desk/plane65"), cell041(5, 3), "one move only");
    // once the gate has passed it does slide back
    play("tap 0.35 -2.05\nwait 0.4\n");
    expectAt(at("desk/plane65"), cell041(5, 4), "moves again after the gate");
}

TEST_F(SlidingBoards, Level041OnlyTheKeyTileIsCaughtByTheSpot) {
    // another tile over the key's spot: nothing happens, the key stays on its tile
    play("scene Level041\nwait 0.6\ntap 1.05 -2.05\nwait 1.0\nexpect active desk/plane41/key\n");
    EXPECT_TRUE(obj("desk/plane65")->get<Collider2D>()->enabled());
    EXPECT_EQ(obj("desk/plane41/key")->parent()->name, "plane41");
}

TEST_F(SlidingBoards, Level041KeyHomeFreezesItsTile) {
    // the walkthrough's taps up to the one that brings the key's tile home, then a tap on it
    const std::string path = std::string(LK_SOURCE_DIR) + "/scenes/041/walkthrough.txt";
    auto parsed = script::parseScript(readRegularFile(path, 1 << 20).text, path);
    ASSERT_TRUE(parsed.ok());
    std::vector<script::Command> taps;
    size_t lastPointTap = 0;
    for (size_t k = 0; k < parsed.commands.size(); ++k)
        if (parsed.commands[k].op == script::Op::Tap && parsed.commands[k].a.isPoint) lastPointTap = k;
    taps.assign(parsed.commands.begin(), parsed.commands.begin() + lastPointTap + 1);
    auto r = script::runScript(taps, path, false);
    ASSERT_EQ(r.code, 0) << r.message;
    play("wait 0.1\ntap 0.35 -2.05\nwait 0.15\n");
    expectAt(at("desk/plane41"), cell041(5, 3), "the key's tile stays home");
    EXPECT_FALSE(obj("desk/plane41")->get<Collider2D>()->enabled());
    // and the key drops out below the board, to be taken
    play("wait 0.6\nexpect active Items/key\ntap key\nexpect active Inventory/slot1/key\n");
}

// --- Level043: the 5 x 3 board, cells 1.23 apart sideways and 1.11 up and down, (row 0,
// column 0) at (-1.23, 2.22) on the board. Solved: tile 3i + j on cell (i, j), the gap at (0, 0).

// The board as the tiles stand: tile number per cell, 0 for the gap; false when a tile is off
// the grid or two share a cell.
bool board043(int out[15]) {
    for (int k = 0; k < 15; ++k) out[k] = -1;
    for (int k = 1; k < 15; ++k) {
        const std::string name = "desk/plane" + std::to_string(k / 3 + 1) + std::to_string(k % 3 + 1);
        SceneObject* o = engine().find(name);
        if (!o) return false;
        const Vec3 p = o->localPosition();
        const float fc = (p.x + 1.23f) / 1.23f, fr = (2.22f - p.y) / 1.11f;
        const int c = (int)std::lround(fc), r = (int)std::lround(fr);
        if (std::fabs(fc - c) > 1e-3f || std::fabs(fr - r) > 1e-3f || r < 0 || r > 4 || c < 0 || c > 2) return false;
        if (out[3 * r + c] != -1) return false;
        out[3 * r + c] = k;
    }
    for (int k = 0; k < 15; ++k)
        if (out[k] == -1) out[k] = 0;
    return true;
}

// A board can be reached from the solved one by sliding exactly when the parity of its
// permutation (the gap counted as tile 0) equals the parity of the gap's distance from home.
bool reachable043(const int b[15]) {
    int swaps = 0;
    int p[15];
    for (int k = 0; k < 15; ++k) p[k] = b[k];
    for (int k = 0; k < 15; ++k)
        while (p[k] != k) {
            std::swap(p[k], p[p[k]]);
            ++swaps;
        }
    int gap = 0;
    for (int k = 0; k < 15; ++k)
        if (b[k] == 0) gap = k;
    return swaps % 2 == (gap / 3 + gap % 3) % 2;
}

TEST_F(SlidingBoards, Level043DealsASolvableMixedBoardForEverySeed) {
    int same = 0;
    int first[15] = {};
    for (int seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        engine().reset();
        engine().setPrefs(Prefs::inMemory());
        play("seed " + std::to_string(seed) + "\nscene Level043\nwait 0.9\n");
        int b[15];
        ASSERT_TRUE(board043(b));
        for (int k = 0; k < 15; ++k) ASSERT_EQ(b[k], k) << "dealt before 1 s";
        EXPECT_FALSE(obj("desk/plane12")->get<Collider2D>()->enabled()) << "tappable before the deal";
        play("wait 0.2\n");
        ASSERT_TRUE(board043(b));
        EXPECT_TRUE(reachable043(b));
        int misplaced = 0;
        for (int k = 1; k < 15; ++k) misplaced += b[k] != k;
        EXPECT_GE(misplaced, 4) << "hardly mixed";
        EXPECT_TRUE(obj("desk/plane12")->get<Collider2D>()->enabled());
        bool equal = seed > 1;
        for (int k = 0; k < 15 && equal; ++k) equal = b[k] == first[k];
        if (seed == 1) std::copy(b, b + 15, first);
        same += equal;
    }
    EXPECT_LT(same, 3) << "the deal hardly depends on the seed";
}

TEST_F(SlidingBoards, Level043TheLidAndTheDealGuardTheTiles) {
    // before the deal, with the lid away, a tile next to the gap does not move
    play("seed 4\nscene Level043\nwait 0.1\ntap button\nwait 0.55\ntap 0.0 1.67\nwait 0.1\n");
    int b[15];
    ASSERT_TRUE(board043(b));
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[1], 1);
    EXPECT_EQ(obj("desk/lid")->localPosition().x < -3, true) << "the lid is away";
    // after it, with the lid shut, taps on the board move nothing
    engine().reset();
    engine().setPrefs(Prefs::inMemory());
    play("seed 4\nscene Level043\nwait 1.2\n");
    int dealt[15];
    ASSERT_TRUE(board043(dealt));
    for (float x : {-1.23f, 0.0f, 1.23f})
        for (float y : {1.67f, 0.56f, -0.55f, -1.66f, -2.77f})
            play("tap " + std::to_string(x) + " " + std::to_string(y) + "\nwait 0.35\n");
    ASSERT_TRUE(board043(b));
    for (int k = 0; k < 15; ++k) EXPECT_EQ(b[k], dealt[k]);
}

TEST_F(SlidingBoards, Level043WrongTapsAndTheGate) {
    // seed 4 deals 1 4 2 / 9 - 8 / ...: tile 9 is left of the gap, tile 2 is boxed in
    play("seed 4\nscene Level043\nwait 0.1\ntap button\nwait 1.2\ntap 1.23 1.67\n");
    EXPECT_TRUE(playing("Items/sound_stuck"));
    play("wait 0.3\ntap -1.23 0.56\nwait 0.2\ntap 0.0 0.56\nwait 0.4\n");
    int b[15];
    ASSERT_TRUE(board043(b));
    EXPECT_EQ(b[4], 9) << "tile 9 slid right once, and the second tap within 0.3 s did nothing";
    EXPECT_EQ(b[3], 0);
    EXPECT_EQ(b[2], 2);
}

TEST_F(SlidingBoards, Level043RestartMidwayDealsAFreshSolvableBoard) {
    play("seed 4\nscene Level043\nwait 0.1\ntap button\nwait 1.2\ntap -1.23 0.56\nwait 0.3\ntap -1.23 -0.55\nwait 0.3\n"
         "tap pause_button\nwait 0.8\ntap restart_button\nwait 0.5\nexpect scene Level043\n");
    int b[15];
    ASSERT_TRUE(board043(b));
    for (int k = 0; k < 15; ++k) EXPECT_EQ(b[k], k) << "in order again until the deal";
    EXPECT_FLOAT_EQ(obj("desk/lid")->localPosition().x, 0.0f) << "the lid is shut again";
    play("wait 1.5\n");
    ASSERT_TRUE(board043(b));
    EXPECT_TRUE(reachable043(b));
    EXPECT_NE(b[1], 1) << "dealt";
    EXPECT_TRUE(obj("desk/plane12")->get<Collider2D>()->enabled());
}

}  // namespace
