// The signs a level gives the attentive player without giving its trick away: a try the wrong
// way answers with a wobble, a hidden thing glints, a creature faces the way it goes. Each is
// played through the real input path and watched frame by frame.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include "app/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Sprite.h"
#include "tests/level_fixture.h"

using namespace lk;

namespace {

struct LevelSigns : LevelFixture {
    // Plays TEXT, calling WATCH at the end of every frame.
    static void play(const std::string& text, std::function<void()> watch = nullptr) {
        auto parsed = script::parseScript(text, "signs.txt");
        ASSERT_TRUE(parsed.ok()) << parsed.errors[0];
        if (watch) engine().endOfFrameHooks.push_back(watch);
        auto r = script::runScript(parsed.commands, "signs.txt", false);
        engine().endOfFrameHooks.clear();
        ASSERT_EQ(r.code, 0) << r.message;
    }
    static SceneObject* find(const std::string& path) {
        SceneObject* o = engine().find(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    static float left(SceneObject* o) {
        Vec2 mn, mx;
        o->get<Sprite>()->worldBounds(mn, mx);
        return mn.x;
    }
};

// A rope piece pulled against the way it runs swings and settles where it lay, and stays as
// short as it was; pulled the right way it grows without a swing. A tremble of a few pixels
// the wrong way is no try.
TEST_F(LevelSigns, ARopePiecePulledTheWrongWaySwingsAndSettles) {
    play("scene Level006\n");
    SceneObject* rope = find("Ropes/rope1");
    ASSERT_NE(rope, nullptr);
    const float lay = rope->localEuler().z, length = rope->localScale().x;
    // where a press on the piece lands, in world units (80 pixels to a unit, the origin mid-screen)
    const Vec2 at = script::screenPointOf(rope);
    const float x = (at.x - 240) / 80, y = (at.y - 400) / 80;
    auto pull = [&](float dy, int steps) {
        return "press Ropes/rope1\nmove " + std::to_string(x) + " " + std::to_string(y + dy) + " " +
               std::to_string(steps) + "\nwait 0.6\nrelease\nwait 0.1\n";
    };
    float swing = 0;
    auto watch = [&] { swing = std::max(swing, std::fabs(rope->localEuler().z - lay)); };

    play(pull(-0.05f, 5), watch);
    EXPECT_LT(swing, 0.01f) << "a 4-pixel tremble downwards made the piece swing";

    play(pull(-1.0f, 10), watch);
    EXPECT_GT(swing, 2.0f) << "pulled down, the upward piece did not swing";
    EXPECT_NEAR(rope->localEuler().z, lay, 0.01f) << "it did not settle where it lay";
    EXPECT_FLOAT_EQ(rope->localScale().x, length) << "a pull the wrong way stretched it";

    swing = 0;
    play(pull(1.5f, 20), watch);
    EXPECT_LT(swing, 0.01f) << "pulled the way it runs, it swung";
    EXPECT_GT(rope->localScale().x, length) << "pulled the way it runs, it did not grow";
}

// The lever's grip glints in its slot until the lever is out.
TEST_F(LevelSigns, TheHiddenLeverGlintsInItsSlotUntilItIsOut) {
    play("scene Level006\nwait 3\n");
    SceneObject* glint = find("lever_slot/grip_glint");
    ASSERT_NE(glint, nullptr);
    EXPECT_TRUE(glint->get<Sprite>()->drawn());
    float lo = 1, hi = 0;
    play("wait 3.1\n", [&] {
        float a = glint->get<Sprite>()->color.a;
        lo = std::min(lo, a);
        hi = std::max(hi, a);
    });
    EXPECT_GT(hi - lo, 0.3f) << "the grip's glint does not come and go";
    play("tap lever\nexpect drawn lever\n");
    EXPECT_FALSE(glint->get<Sprite>()->drawn()) << "the glint stays with the lever out";
}

// The doormat swiped the wrong way budges and springs back, and for a moment the key's bow
// shows beyond its left edge; the key stays out of reach and the mat where it lay.
TEST_F(LevelSigns, TheDoormatSwipedTheWrongWayBudgesAndShowsTheKey) {
    play("scene Level127\n");
    SceneObject* mat = find("mat");
    SceneObject* rug = find("mat/rug");
    SceneObject* key = find("spot/key");
    ASSERT_TRUE(mat && rug && key);
    const Vec3 lay = mat->localPosition();
    EXPECT_GT(left(key), left(rug)) << "the key shows before the mat has moved";
    float shown = -1;
    play("swipe mat right\nwait 0.6\n", [&] { shown = std::max(shown, left(rug) - left(key)); });
    EXPECT_GT(shown, 0.05f) << "the key's bow never showed beyond the mat's edge";
    EXPECT_NEAR(rug->localPosition().x, 0, 1e-4f) << "the mat did not spring back";
    EXPECT_EQ(mat->localPosition(), lay);
    EXPECT_FALSE(key->get<Collider2D>()->enabled()) << "the budge made the key takeable";
    // the right way still kicks it aside, after any number of wrong ones
    play("swipe mat right\nwait 0.6\nswipe mat left\nwait 0.6\ntap key\nexpect active Inventory/slot1/key\n");
}

// The hare faces the way it hops, with its wheat in front of it.
TEST_F(LevelSigns, TheHareFacesTheWayItHops) {
    play("scene Level014\n");
    SceneObject* hare = find("hare");
    SceneObject* look = find("hare/look");
    SceneObject* wheat = find("hare/wheat");
    ASSERT_TRUE(hare && look && wheat);
    float last = hare->localPosition().x;
    int right = 0, leftward = 0, wrong = 0;
    play("wait 6\n", [&] {
        float x = hare->localPosition().x, dx = x - last;
        last = x;
        if (std::fabs(dx) < 0.002f) return;  // the frame it turns round in
        // the picture looks left as drawn: mirrored, it looks right
        bool facesRight = look->localScale().x < 0;
        bool wheatRight = wheat->localPosition().x > 0;
        (dx > 0 ? right : leftward)++;
        if (facesRight != (dx > 0) || wheatRight != (dx > 0)) ++wrong;
    });
    EXPECT_GT(right, 60);
    EXPECT_GT(leftward, 60);
    EXPECT_EQ(wrong, 0) << "frames where the hare hops one way and looks (or holds its wheat) the other";
}

}  // namespace
