// How a level looks once solved: each walkthrough played up to its door opening, then what is
// left on the screen is checked. The screen is the main camera's view.
#include <gtest/gtest.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include "app/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "tests/level_fixture.h"

using namespace lk;

namespace {

// Each test solves one level through solve(), then reads the scene that runScript left in the
// engine; the base fixture resets the engine around every case.
struct LevelEnds : LevelFixture {

    // The level's walkthrough up to and including its "expect open", then `settle` seconds.
    static void solve(const std::string& folder, float settle) {
        const std::string path = std::string(LK_SOURCE_DIR) + "/scenes/" + folder + "/walkthrough.txt";
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        auto parsed = script::parseScript(text.str(), path);
        ASSERT_TRUE(parsed.ok()) << parsed.errors[0];
        std::vector<script::Command> upToOpen;
        // Copying stops right after the first ExpectOpen, so later walkthrough steps cannot change
        // the scene the test is about to look at.
        for (const auto& c : parsed.commands) {
            upToOpen.push_back(c);
            if (c.op == script::Op::ExpectOpen) break;
        }
        // With no ExpectOpen the loop copies every command, and the last one has some other op;
        // that is caught here.
        ASSERT_EQ(upToOpen.back().op, script::Op::ExpectOpen) << path << " never opens the door";
        // The door may open while tweens still run. The added wait lets them end: 2.5 s against a
        // 2 s zoom leaves half a second spare.
        script::Command wait;
        wait.op = script::Op::Wait;
        wait.seconds = settle;
        upToOpen.push_back(wait);
        auto r = script::runScript(upToOpen, path, false);
        ASSERT_EQ(r.code, 0) << r.message;
    }
    // Returns through mn and mx because ASSERT_NE needs a void function; without a Sprite both
    // stay as the caller passed them.
    static void bounds(SceneObject* o, Vec2& mn, Vec2& mx) {
        auto* s = o->get<Sprite>();
        ASSERT_NE(s, nullptr) << o->path();
        s->worldBounds(mn, mx);
    }
};

TEST_F(LevelEnds, TheFinishedDrawingStaysOnTheScreen) {
    solve("020", 2.5f);  // the closing zoom takes 2 s
    Vec2 vmin, vmax;
    Camera::main()->viewRect(vmin, vmax);
    SceneObject* items = engine().find("Items");
    ASSERT_NE(items, nullptr);
    int shown = 0;
    // A std::function, since the lambda has to call itself by name. An inactive object ends its
    // branch, children included, while an undrawn sprite is only skipped and its children are
    // still visited.
    std::function<void(SceneObject*)> check = [&](SceneObject* o) {
        if (!o->activeInHierarchy()) return;
        if (auto* s = o->get<Sprite>(); s && s->drawn()) {
            Vec2 mn, mx;
            s->worldBounds(mn, mx);
            // The whole box must lie inside the view; touching an edge still passes.
            EXPECT_TRUE(mn.x >= vmin.x && mn.y >= vmin.y && mx.x <= vmax.x && mx.y <= vmax.y)
                << o->path() << " reaches (" << mn.x << ", " << mn.y << ") .. (" << mx.x << ", " << mx.y << ")";
            ++shown;
        }
        for (SceneObject* c : o->children()) check(c);
    };
    check(items);
    // Without this floor the test would pass with nothing drawn, as no box would be compared.
    EXPECT_GE(shown, 10) << "five lines and five points";
}

TEST_F(LevelEnds, TheWoundUpGateIsClearOfTheTopEdge) {
    solve("006", 1.5f);  // the last pull's tween takes 1 s
    Vec2 vmin, vmax, mn, mx;
    Camera::main()->viewRect(vmin, vmax);
    SceneObject* gate = engine().find("gate_rail/door");
    ASSERT_NE(gate, nullptr);
    bounds(gate, mn, mx);
    // y grows upwards, so the gate is out of sight once its lowest point is above the view's top.
    EXPECT_GT(mn.y, vmax.y) << "the gate's lower edge still shows at the top of the screen";
}

TEST_F(LevelEnds, TheGuardHitWithTheBatIsOutCold) {
    solve("013", 0.5f);
    SceneObject* zzz = engine().findAny("man/zzz");
    ASSERT_NE(zzz, nullptr);
    EXPECT_FALSE(zzz->activeInHierarchy()) << "he still snores";
    for (const char* shown : {"man/eyes_knocked", "man/stars"}) {
        SceneObject* o = engine().find(shown);
        ASSERT_NE(o, nullptr) << shown;
        EXPECT_TRUE(o->get<Sprite>()->drawn()) << shown << " is not drawn";
    }
    SceneObject* asleep = engine().find("man/eyes");
    ASSERT_NE(asleep, nullptr);
    EXPECT_FALSE(asleep->get<Sprite>()->drawn()) << "his eyes are still shut in sleep";
}

}  // namespace
