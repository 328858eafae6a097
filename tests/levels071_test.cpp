// Levels 071-075: what their input scripts cannot show, played through the input path.
#include <gtest/gtest.h>
#include <string>
#include "app/ScriptRunner.h"
#include "engine/ads/AdNetwork.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"

using namespace lk;

namespace {

class Levels071 : public ::testing::Test {
protected:
    void SetUp() override {
        engine().reset();
        engine().setPrefs(Prefs::inMemory());
        AdNetwork::get().reset();
        AdNetwork::get().setMode(AdMode::Off);
        log::setQuiet(true);
    }
    void TearDown() override {
        engine().raw = RawInput{};
        engine().reset();
        AdNetwork::get().reset();
        log::setQuiet(false);
    }
    static int play(const std::string& text, std::string* message = nullptr) {
        auto parsed = script::parseScript(text, "case.txt");
        EXPECT_TRUE(parsed.ok()) << parsed.errors[0];
        auto r = script::runScript(parsed.commands, "case.txt", false);
        if (message) *message = r.message;
        return r.code;
    }
    static SceneObject* find(const std::string& path) {
        SceneObject* o = engine().findAny(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
};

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

}  // namespace
