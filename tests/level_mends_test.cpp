// Faults of single levels that no input can show on its own, because this engine already does
// the right thing around them: each case puts the level in the state the fault needs, then
// plays on through the input path.
#include <gtest/gtest.h>
#include <string>
#include "app/ScriptRunner.h"
#include "engine/ads/AdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"

using namespace lk;

namespace {

class LevelMends : public ::testing::Test {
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
    static void play(const std::string& text) {
        auto parsed = script::parseScript(text, "mend.txt");
        ASSERT_TRUE(parsed.ok()) << parsed.errors[0];
        auto r = script::runScript(parsed.commands, "mend.txt", false);
        ASSERT_EQ(r.code, 0) << r.message;
    }
    template <class T> static T& field(const std::string& path, const std::string& cls, const char* name) {
        SceneObject* o = engine().findAny(path);
        EXPECT_NE(o, nullptr) << path;
        Component* c = o->getByClass(cls);
        EXPECT_NE(c, nullptr) << cls;
        const FieldInfo* f = c->cls()->field(name);
        EXPECT_NE(f, nullptr) << name;
        return *static_cast<T*>(f->slot(c));
    }
};

// A ball put away in the box may never be told its contact with the box ended (it is inactive
// then). Back on the shelf after the box shrank away, it must not vanish on its next release.
TEST_F(LevelMends, Level021ABallResetFromTheBoxIsOutOfTheBox) {
    play("scene Level021\ndrag Items/ball1 to 0.3 -2.9 15\nexpect inactive Items/ball1\n");
    play("wait 0.5\n");
    // the contact end an inactive ball may miss: here it came, so take it back
    field<bool>("Items/ball1", "RoundLevel021", "isColliderWithBox") = true;
    play("wait 7\nexpect active Items/ball1\ntap Items/ball1\nwait 0.2\n"
         "expect active Items/ball1\nexpect inactive board/star1\n");
    EXPECT_FALSE(field<bool>("Items/ball1", "RoundLevel021", "isColliderWithBox"));
}

}  // namespace
