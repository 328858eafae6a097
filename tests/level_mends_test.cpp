// Rules of single levels that an input script cannot see (health, stances) and faults that
// input alone cannot bring about: each case puts the level in the state it needs, then plays
// on through the input path.
#include <gtest/gtest.h>
#include <string>
#include "app/ScriptRunner.h"
#include "level_fixture.h"
#include "engine/ads/AdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/audio/Audio.h"
#include "engine/render/Sprite.h"
#include "engine/anim/Animator.h"

using namespace lk;

namespace {

struct LevelMends : LevelFixture {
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

// The duel of level 22, started from a fresh yard.
class Duel : public LevelMends {
protected:
    void SetUp() override {
        LevelMends::SetUp();
        play("seed 22\nscene Level022\nwait 0.1\n");
    }
    static float& health(const char* man) { return field<float>(man, "ManLevel022", "helthCount"); }
    static bool& over() { return field<bool>("arena", "Level022Controller", "gameOver"); }
    static void send(const char* op) { engine().findAny("arena")->send(op); }
};

// The player's last hit is on its way when the opponent's strike fells him: it lands on
// nobody, and the lost duel does not open the door.
TEST_F(Duel, AStrikeLandingAfterThePlayerFellDoesNothing) {
    health("man1") = 0.1f;
    health("man2") = 0.1f;
    send("man2Attac");  // lands in 0.5 s
    play("wait 0.1\nswipe arena left\nwait 2\nexpect inactive Exit/exit_button\n");
    EXPECT_TRUE(over());
    EXPECT_FLOAT_EQ(health("man2"), 0.1f);
    EXPECT_LT(health("man1"), 0.05f);
}

TEST_F(Duel, AfterEitherFighterFallsNoSwipeDoesAnything) {
    for (const char* fallen : {"man1", "man2"}) {
        SCOPED_TRACE(fallen);
        SetUp();
        health(fallen) = 0.1f;
        if (std::string(fallen) == "man1") send("man2Attac");
        else play("swipe arena left\n");
        play("wait 2\n");
        ASSERT_TRUE(over());
        const Vec3 at = engine().findAny("man1")->localPosition();
        play("swipe arena left\nwait 0.05\nswipe arena right\nwait 0.05\n");
        EXPECT_EQ(engine().findAny("man1")->localPosition(), at);
        EXPECT_FALSE(field<bool>("arena", "Level022Controller", "attac"));
        play(std::string("wait 1\nexpect ") + (std::string(fallen) == "man2" ? "open\n" : "inactive Exit/exit_button\n"));
    }
}

TEST_F(Duel, AParriedStrikeClashesAndDoesNoHarm) {
    // this seed's first strike is not parried: it hits
    play("swipe arena left\nwait 1\n");
    EXPECT_NEAR(health("man2"), 0.9f, 1e-5f);
    EXPECT_EQ(engine().findAny("swordAudio2")->get<AudioSource>()->playCount(), 0);

    SetUp();
    play("swipe arena left\n");
    send("man2Block");  // what he does when he parries, 0.1 s into the strike
    play("wait 1\n");
    EXPECT_FLOAT_EQ(health("man2"), 1.0f);
    EXPECT_EQ(engine().findAny("swordAudio2")->get<AudioSource>()->playCount(), 1);
}

// A player who watches the red knight wins whatever the seed: strike, wait for his answer,
// and swipe right as soon as he lunges.
TEST_F(Duel, WatchingTheOpponentWinsForEverySeed) {
    for (int seed : {1, 7, 22, 99, 2026}) {
        SCOPED_TRACE(seed);
        LevelMends::SetUp();
        play("seed " + std::to_string(seed) + "\nscene Level022\nwait 0.1\n");
        Animator* his = engine().findAny("man2")->get<Animator>();
        SceneObject* exitButton = engine().findAny("Exit/exit_button");
        bool answerDue = false, parried = false;
        int strikes = 0, seen = 0;  // frames he has been lunging
        for (int frame = 0; frame < 60 * 240 && !exitButton->activeInHierarchy(); ++frame) {
            const bool lunging = his->isInState("atack");
            seen = lunging ? seen + 1 : 0;
            // a parry held from the very first frame of his lunge would drop just as it lands:
            // a player's reaction time later it holds
            if (lunging && !parried && seen >= 10) {
                play("swipe arena right\n");
                parried = true;
                answerDue = false;
            } else if (!lunging && parried) {
                parried = false;
            } else if (!lunging && !answerDue && !over() &&
                       !field<bool>("arena", "Level022Controller", "attac")) {
                play("swipe arena left\n");
                answerDue = true;
                ++strikes;
            }
            engine().frame(1.0f / 60);
        }
        EXPECT_TRUE(exitButton->activeInHierarchy()) << strikes << " strikes";
        EXPECT_FLOAT_EQ(health("man1"), 1.0f);
        EXPECT_GE(strikes, 10);
    }
}

// The bar shrinks a tenth a hit and turns red from the sixth hit on.
TEST_F(Duel, TheHealthBarShrinksAndTurnsRed) {
    SceneObject* bar = engine().findAny("bar2");
    for (int hit = 1; hit <= 10; ++hit) {
        SCOPED_TRACE(hit);
        engine().findAny("man2")->send("helthMinus");
        play("wait 0.3\n");
        const Color c = bar->get<Sprite>()->color;
        EXPECT_EQ(c.r, hit >= 6 ? 1.0f : 0.0f);
        EXPECT_EQ(c.g, hit >= 6 ? 0.0f : 1.0f);
        EXPECT_NEAR(bar->localScale().x, 1.0f - 0.1f * hit, 1e-5f);
    }
    EXPECT_LT(health("man2"), 0.05f);
}

// Level 23's pail splashes into the water once a touch, however often it is dipped.
TEST_F(LevelMends, Level023ThePailSplashesOncePerTouch) {
    play("scene Level023\npress pail\nmove 0 -3.6 10\nmove 0 0 10\nmove 0 -3.6 10\nrelease\nwait 0.4\n");
    AudioSource* splash = engine().findAny("water")->get<AudioSource>();
    EXPECT_EQ(splash->playCount(), 1);
    play("drag pail to 0 -3.6 10\nwait 0.4\n");
    EXPECT_EQ(splash->playCount(), 2);
    // halfway down is not the water's bottom
    play("drag pail to 0 -1.9 10\nwait 0.4\n");
    EXPECT_EQ(splash->playCount(), 2);
}

// Level 31's lock answers every letter by ear: a right one beeps, a wrong one buzzes and
// clears the entry, and a full-length wrong entry beeps for its last letter before the buzz.
TEST_F(LevelMends, Level031BeepsForEachRightLetterAndBuzzesForAWrongOne) {
    play("scene Level031\n");
    AudioSource* beep = engine().findAny("Items/pad")->get<AudioSource>();
    AudioSource* buzz = engine().findAny("Items/pad/buzzer")->get<AudioSource>();
    // one stroke a row, from (0, 0) to the world point given; the combination is r x d l z
    struct Stroke {
        const char* to;
        int beeps, buzzes;  // counts after the stroke
    };
    const Stroke strokes[] = {
        {"0.75 0", 1, 0},        // r: right
        {"-0.75 0", 1, 1},       // l where x was due: cleared
        {"0.75 0", 2, 1},        // r again from the start
        {"0.75 -0.75", 3, 1},    // x
        {"0 -0.75", 4, 1},       // d
        {"-0.75 0", 5, 1},       // l
        {"0 0.75", 6, 2},        // t as the fifth letter: full length but wrong, beep then buzz
        {"0.5 0.25", 6, 2},      // 40 px right, 20 px up: neither straight nor slanted, nothing
    };
    for (const Stroke& s : strokes) {
        play(std::string("press 0 0\nmove ") + s.to + " 4\nrelease\n");
        EXPECT_EQ(beep->playCount(), s.beeps) << "after the stroke to " << s.to;
        EXPECT_EQ(buzz->playCount(), s.buzzes) << "after the stroke to " << s.to;
    }
}

}  // namespace
