// What levels do that a script's expectations do not see: the hill pond's water sound
// (Level029).
#include <gtest/gtest.h>
#include <string>
#include "app/ScriptRunner.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"

using namespace lk;

namespace {

class LevelSounds : public ::testing::Test {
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

TEST_F(LevelSounds, PondWaterRunsWithoutABreakFromTheStart) {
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

}  // namespace
