// The symbol-sequence lock (Level024Controller and its points, lights and sound sign) on a
// small scene of its own, played through the input path.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "app/ScriptRunner.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Sprite.h"

using namespace lk;

namespace {

class SequenceLock : public ::testing::Test {
protected:
    void SetUp() override {
        engine().reset();
        root_ = engine().root();
        engine().setPrefs(Prefs::inMemory());
        log::setQuiet(true);
    }
    void TearDown() override {
        engine().raw = RawInput{};
        engine().devicePath = false;
        engine().reset();
        log::setQuiet(false);
    }
    // Loads the lock as level 1 and plays `text` on it; the script's code (0 when it held).
    int play(const std::string& text, bool device = false) {
        engine().devicePath = device;
        engine().loadSceneFile(root_ + "/tests/scenes/sequence/lock.json", "Level005");
        engine().frame(1.0f / 60);  // the scene starts, as a player first sees it
        auto parsed = script::parseScript(text, "lock.txt");
        EXPECT_TRUE(parsed.ok());
        auto r = script::runScript(parsed.commands, "lock.txt", device);
        message_ = r.message;
        return r.code;
    }
    static Component* controller() { return engine().findAny("lock")->getByClass("Level024Controller"); }
    static std::string entry() {
        Component* c = controller();
        return *static_cast<std::string*>(fieldPtr(c, "value"));
    }
    static void* fieldPtr(Component* c, const char* name) {
        const FieldInfo* f = c->cls()->field(name);
        EXPECT_NE(f, nullptr) << name;
        return f ? f->slot(c) : nullptr;
    }
    // The lights lit, from the first: each is fully opaque or dimmed to 0.2.
    static int lit() {
        int n = 0;
        for (const char* name : {"lights/l1", "lights/l2", "lights/l3"}) {
            float a = engine().findAny(name)->get<Sprite>()->color.a;
            EXPECT_TRUE(a == 1.0f || a == 0.2f) << name << " alpha " << a;
            if (a == 1.0f) ++n;
        }
        return n;
    }
    static int errors() { return engine().findAny("lock")->get<AudioSource>()->playCount(); }

    std::string root_, message_;
};

TEST_F(SequenceLock, EntriesAndWhatTheyLeave) {
    struct Case {
        const char* taps;   // script lines
        const char* entry;  // what the controller holds afterwards
        int lit, errors;
        bool open;
    } cases[] = {
        {"", "", 0, 0, false},
        {"tap cd\n", "CD", 1, 0, false},
        {"tap cd\ntap a\n", "CDA", 2, 0, false},
        {"tap cd\ntap a\ntap b\nwait 0.7\n", "CDAB", 3, 0, true},
        // a wrong first symbol
        {"tap a\n", "", 0, 1, false},
        // the right symbol twice: the second tap is wrong
        {"tap cd\ntap cd\n", "", 0, 1, false},
        // wrong at the last place: everything goes out and nothing opens
        {"tap cd\ntap a\ntap a\nwait 0.7\n", "", 0, 1, false},
        // after a wrong symbol the entry starts over from the first
        {"tap cd\ntap b\ntap cd\n", "CD", 1, 1, false},
        {"tap cd\ntap a\ntap cd\ntap cd\ntap a\ntap b\nwait 0.7\n", "CDAB", 3, 1, true},
        // solved: further taps neither grow the entry nor sound the error
        {"tap cd\ntap a\ntap b\ntap a\ntap cd\nwait 0.7\n", "CDAB", 3, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.taps);
        SetUp();
        ASSERT_EQ(play(c.taps), 0) << message_;
        EXPECT_EQ(entry(), c.entry);
        EXPECT_EQ(lit(), c.lit);
        EXPECT_EQ(errors(), c.errors);
        EXPECT_EQ(engine().findAny("Exit/exit_button")->activeInHierarchy(), c.open);
    }
}

TEST_F(SequenceLock, TheAnswerOpensTheDoorOnBothInputPaths) {
    for (bool device : {false, true}) {
        SCOPED_TRACE(device ? "device" : "desktop");
        SetUp();
        EXPECT_EQ(play("tap cd\ntap a\nexpect inactive Exit/exit_button\ntap b\nexpect open\n", device), 0) << message_;
    }
}

TEST_F(SequenceLock, APointShrinksWhilePressedAndRingsOnce) {
    ASSERT_EQ(play("press row/b\n"), 0) << message_;
    SceneObject* b = engine().findAny("lock/row/b");
    EXPECT_EQ(b->localScale(), Vec3(0.9f, 0.9f, 0.9f));
    EXPECT_EQ(b->get<AudioSource>()->playCount(), 1);

    SetUp();
    ASSERT_EQ(play("tap row/b\n"), 0) << message_;
    b = engine().findAny("lock/row/b");
    EXPECT_EQ(b->localScale(), Vec3(1, 1, 1));
    EXPECT_EQ(b->get<AudioSource>()->playCount(), 1);
}

TEST_F(SequenceLock, TheSoundSignShowsOnlyWhileSoundIsOffAndATapPutsItAway) {
    ASSERT_EQ(play("wait 0.1\n"), 0) << message_;
    EXPECT_FALSE(engine().findAny("SoundCanvas/sound_sign")->activeSelf());

    SetUp();
    engine().prefs().setInt("Sound", 0);
    ASSERT_EQ(play("expect active sound_sign\ntap sound_sign\nexpect inactive sound_sign\n"), 0) << message_;
    // the sign is only a sign: the setting stays as the player left it
    EXPECT_EQ(engine().prefs().getInt("Sound", 1), 0);
}

}  // namespace
