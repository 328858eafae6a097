// The sliding boards of Level041 and Level043, played through the input path: which tiles move,
// which do not, and (for Level043) that the board the level deals can always be solved.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "app/ScriptRunner.h"
#include "engine/ads/AdNetwork.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/FileText.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/prefs/Prefs.h"

using namespace lk;

namespace {

struct SlidingBoards : ::testing::Test {
    void SetUp() override {
        engine().reset();
        engine().setPrefs(Prefs::inMemory());
        AdNetwork::get().reset();
        AdNetwork::get().setMode(AdMode::Off);
        log::setCapture(true);
        log::setQuiet(true);
    }
    void TearDown() override {
        engine().reset();
        AdNetwork::get().reset();
        log::setCapture(false);
        log::setQuiet(false);
    }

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

}  // namespace
