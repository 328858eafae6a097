// What levels do that a script's expectations do not see: how far a snowball grows (Level027),
// the hill pond's water sound (Level029), and the pattern lock's entry and error sound
// (Level030).
#include <gtest/gtest.h>
#include <string>
#include "app/ScriptRunner.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/prefs/Prefs.h"

using namespace lk;

namespace {

class LevelDetails : public ::testing::Test {
protected:
    void SetUp() override {
        engine().reset();
        root_ = engine().root();
        engine().setPrefs(Prefs::inMemory());
        log::setQuiet(true);
    }
    void TearDown() override {
        engine().raw = RawInput{};
        engine().reset();
        log::setQuiet(false);
    }
    void load(const std::string& folder, const std::string& scene) {
        engine().loadSceneFile(root_ + "/scenes/" + folder + "/" + scene + ".json", scene);
        engine().frame(1.0f / 60);
    }
    int play(const std::string& text) {
        auto parsed = script::parseScript(text, "case.txt");
        EXPECT_TRUE(parsed.ok());
        auto r = script::runScript(parsed.commands, "case.txt", false);
        message_ = r.message;
        return r.code;
    }
    std::string root_, message_;
};

TEST_F(LevelDetails, SnowballsGrowByTheStepUpToTheirSizes) {
    load("027", "Level027");
    auto scaleOf = [](const char* ball) { return engine().findAny(ball)->localScale().x; };
    auto takeable = [](const char* o) { return engine().findAny(o)->get<Collider2D>()->enabled(); };
    // ten drag messages: 0.25 to 0.55
    ASSERT_EQ(play("press snow\nmove -2.5 -2.8 10\nrelease\n"), 0) << message_;
    EXPECT_NEAR(scaleOf("ball1"), 0.55f, 1e-4f);
    EXPECT_FALSE(takeable("ball1"));
    EXPECT_FALSE(takeable("snowMan/r1"));
    // rubbing on: it stops at its full size, and then it can be taken and set down
    const struct { const char* ball; const char* place; float size; } balls[] = {
        {"ball1", "snowMan/r1", 1.0f}, {"ball2", "snowMan/r2", 0.8f}, {"ball3", "snowMan/r3", 0.6f}};
    for (const auto& b : balls) {
        SCOPED_TRACE(b.ball);
        ASSERT_EQ(play("press snow\nmove 2.5 -2.8 60\nrelease\n"), 0) << message_;
        EXPECT_GE(scaleOf(b.ball), b.size - 1e-4f);
        EXPECT_LT(scaleOf(b.ball), b.size + 0.03f);
        EXPECT_TRUE(takeable(b.ball));
        EXPECT_TRUE(takeable(b.place));
        ASSERT_EQ(play(std::string("tap ") + b.ball + "\nuse " + b.ball + " on " + b.place + "\n"), 0) << message_;
    }
    EXPECT_FALSE(engine().findAny("snow")->activeSelf());
}

TEST_F(LevelDetails, PondWaterRunsWithoutABreakFromTheStart) {
    load("029", "Level029");
    AudioSource* water = engine().findAny("woter2")->get<AudioSource>();
    ASSERT_NE(water, nullptr);
    // five seconds is several lengths of the sound: it is started again each time it ends
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(water->isPlaying()) << "silent at frame " << i;
        engine().frame(1.0f / 60);
    }
    EXPECT_GE(water->playCount(), 4);
    // and it goes on once the bank is dug away
    ASSERT_EQ(play("tap kirc\nwait 1.1\ntap kirc\nuse kirc on eath\nwait 3\n"), 0) << message_;
    EXPECT_TRUE(water->isPlaying());
}

TEST_F(LevelDetails, PatternEntryAndErrors) {
    struct Case {
        const char* taps;   // points tapped, in order
        const char* entry;  // what the lock holds afterwards
        int errors;         // error sounds
        bool open;
    } cases[] = {
        {"", "", 0, false},
        {"123", "123", 0, false},
        {"1235789", "1235789", 0, true},
        {"4", "", 1, false},               // wrong first point
        {"12357896", "1235789", 0, true},  // solved: a point more changes nothing
        {"1235786", "", 1, false},         // wrong last point
        {"11", "", 1, false},              // the same point twice
        {"9875321", "1", 6, false},        // backwards: each wrong point starts over, 1 begins again
        {"1241235789", "1235789", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taps);
        engine().reset();
        engine().setPrefs(Prefs::inMemory());
        load("030", "Level030");
        std::string text;
        for (const char* p = c.taps; *p; ++p) text += std::string("tap lockpad/p") + *p + "\n";
        text += "wait 1.2\n";
        ASSERT_EQ(play(text), 0) << message_;
        Component* lock = engine().findAny("lockpad")->getByClass("Level030Controller");
        const FieldInfo* f = lock->cls()->field("value");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(*static_cast<std::string*>(f->slot(lock)), c.entry);
        EXPECT_EQ(engine().findAny("lockpad/error")->get<AudioSource>()->playCount(), c.errors);
        EXPECT_EQ(engine().findAny("Exit/exit_button")->activeSelf(), c.open);
    }
}

}  // namespace
