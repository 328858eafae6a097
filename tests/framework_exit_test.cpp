// The exit door of the shared level prefab, played through taps on the real scene parts:
// opening once, the progress it records, the exit button's next scene, and its switches.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "app/ScriptRunner.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Physics2D.h"
#include "engine/prefs/Prefs.h"
#include "scripts/levels/main/Exit.h"
#include "scripts/managers/AdsManager.h"
#include "scripts/managers/ProgressManager.h"

using namespace lk;

namespace {

// Filled by FwEntity and emptied in SetUp(), so a test sees only its own removals.
std::vector<std::string> removed;  // items taken out of the inventory, by name

// Plays the part of an inventory item: instead of changing an inventory it notes which object was
// asked to leave.
struct FwEntity : Component {
    void removeFromInventory() { removed.push_back(object()->name); }
};

// The door's centre on the screen: world (2.1, 3.3), 80 pixels a unit around (240, 400).
const Vec2 DOOR{408, 664};

class Door : public ::testing::Test {
protected:
    // Tests that loop over cases call this again to get a fresh engine and an empty store. It
    // reads the root each time, so the engine must be back on the normal root before such a call.
    // The in-memory preferences keep saved progress out of the tests.
    void SetUp() override {
        engine().reset();
        root_ = engine().root();
        engine().setPrefs(Prefs::inMemory());
        removed.clear();
        log::setQuiet(true);
    }
    void TearDown() override {
        engine().raw = RawInput{};
        engine().reset();
        // Puts the root back if a test stopped while it pointed at the small test build.
        if (engine().root() != root_) engine().setRoot(root_);
        log::setQuiet(false);
    }
    // The file and the scene name are separate because the level comes from the name: the same
    // door.json acts as level 1 when loaded as "Level005" and as level 2 when loaded as
    // "Level020". The path uses root_, so a changed engine root doesn't affect it.
    void load(const std::string& file, const std::string& sceneName) {
        engine().loadSceneFile(root_ + "/tests/scenes/framework/" + file, sceneName);
        frames(1);
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine().frame(1.0f / 60);
    }
    // Adding 0.5 rounds to the nearest frame; plain truncation could lose one when a product such
    // as 0.4 * 60 falls just short of 24.
    static void seconds(float s) { frames((int)(s * 60 + 0.5f)); }
    static void tap(Vec2 p) {
        engine().raw.mousePos = p;
        engine().raw.mouseDown = true;
        frames(1);
        engine().raw.mouseDown = false;
        frames(1);
    }
    static Exit* door() { return engine().findAny("Exit")->get<Exit>(); }
    // The default of -1 tells a key that was never written from a stored 0.
    static int pref(const std::string& k) { return engine().prefs().getInt(k, -1); }
    // The request is a pending delayed call on the manager, so this turns false again once the
    // call has run.
    static bool adRequested() { return AdsManager::Instance()->isInvoking("ShowInterstitialAds"); }
    // Reports the object's own switch, whatever the state of its parents.
    static bool shown(const char* path) { return engine().findAny(path)->activeSelf(); }
    std::string root_;
};

TEST_F(Door, TapOpensTheDoorOnceAndShowsTheWayOut) {
    load("door.json", "Level005");
    Exit* e = door();
    EXPECT_EQ(e->levelId, 1);
    EXPECT_EQ(pref("LastLevel"), 1);  // continue resumes this level
    EXPECT_FALSE(shown("Exit/arrow"));
    EXPECT_FALSE(shown("Exit/exit_button"));
    EXPECT_FALSE(shown("Exit/exit_background"));

    tap(DOOR);
    // Stops here if the tap missed, since the checks below would all fail for that one reason.
    ASSERT_TRUE(e->isOpened);
    EXPECT_TRUE(adRequested());
    EXPECT_TRUE(shown("Exit/arrow"));
    EXPECT_TRUE(shown("Exit/exit_button"));
    EXPECT_TRUE(shown("Exit/exit_background"));
    EXPECT_EQ(e->soundBeep->playCount(), 1);
    EXPECT_EQ(e->soundOpen->playCount(), 1);
    EXPECT_TRUE(e->soundBeep->isPlaying());
    EXPECT_TRUE(e->soundOpen->isPlaying());
    EXPECT_EQ(e->door->get<Animator>()->currentState(), "opened");
    seconds(1);
    // The leaf has swung aside.
    EXPECT_LT(engine().findAny("Exit/door/leaf")->localScale().x, 0.3f);
    EXPECT_LT(engine().findAny("Exit/door/leaf")->localPosition().x, -0.3f);

    seconds(2);  // the interstitial request has been served
    // The earlier request must be gone first, or the check after the repeated calls couldn't tell
    // an old request from a new one.
    ASSERT_FALSE(adRequested());
    // Both ways in are tried, the direct call and the touch handler; an open door has to ignore
    // each, with no new sound and no new request.
    e->open();
    e->OnTouchClick();
    EXPECT_FALSE(adRequested());
    EXPECT_EQ(e->soundBeep->playCount(), 1);
    EXPECT_EQ(e->soundOpen->playCount(), 1);
}

TEST_F(Door, ProgressRecordedOnOpening) {
    // Keys in before are stored ahead of loading, and those in after are compared once the door is
    // open.
    struct Case {
        const char* scene;
        std::vector<std::pair<std::string, int>> before;
        std::vector<std::pair<std::string, int>> after;
        bool unchanged = false;  // the store is exactly as it was before the door opened
    };
    // In the first row level 1 gets state 2, level 2 gets state 1 and LastLevel moves on to 2. In
    // the fourth, level 2 already has state 2, so it isn't lowered to 1 and LastLevel stays at the
    // 1 written on loading.
    const Case cases[] = {
        {"Level005", {}, {{"level001.state", 2}, {"level002.state", 1}, {"LastLevel", 2}}},
        {"Level020", {{"level001.state", 2}}, {{"level002.state", 2}, {"level003.state", 1}, {"LastLevel", 3}}},
        // already completed: nothing stored changes
        {"Level005", {{"level001.state", 2}, {"level002.state", 0}},
         {{"level001.state", 2}, {"level002.state", 0}, {"LastLevel", 1}}, true},
        // the next level was completed before: it stays so and is not the one to continue with
        {"Level005", {{"level002.state", 2}}, {{"level001.state", 2}, {"level002.state", 2}, {"LastLevel", 1}}},
        {"Level136", {}, {{"level131.state", 2}, {"level132.state", 1}, {"LastLevel", 132}}},
        // a scene outside the level table counts as level 1
        {"Level008", {}, {{"level001.state", 2}, {"level002.state", 1}, {"LastLevel", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        SetUp();
        // Has to come before load(), because loading the level already writes LastLevel.
        for (auto& [k, v] : c.before) engine().prefs().setInt(k, v);
        load("door.json", c.scene);
        // Taken after loading for the same reason: the comparison should cover what opening the
        // door changes, not what loading wrote.
        auto stored = engine().prefs().all();
        tap(DOOR);
        ASSERT_TRUE(door()->isOpened);
        EXPECT_TRUE(adRequested());
        EXPECT_TRUE(shown("Exit/exit_button"));
        for (auto& [k, v] : c.after) EXPECT_EQ(pref(k), v) << k;
        if (c.unchanged) { EXPECT_EQ(engine().prefs().all(), stored); }
    }
}

TEST_F(Door, TouchToOpenSwitchesTheCollider) {
    load("door_locked.json", "Level005");
    Exit* e = door();
    auto* collider = engine().findAny("Exit")->get<Collider2D>();
    EXPECT_FALSE(e->IsTouchToOpen());
    EXPECT_FALSE(collider->enabled());
    // The same tap that opens the door elsewhere finds no enabled collider here, so nothing
    // happens.
    tap(DOOR);
    EXPECT_FALSE(e->isOpened);

    engine().findAny("Exit")->send("touchableEnable");
    EXPECT_TRUE(collider->enabled());
    tap(DOOR);
    EXPECT_TRUE(e->isOpened);
    // Switching the collider still works once the door is open.
    e->touchableDisable();
    EXPECT_FALSE(collider->enabled());
}

TEST_F(Door, DelayedOpenThenTapOpensOnce) {
    load("door.json", "Level005");
    Exit* e = door();
    engine().findAny("Exit")->send("openDelayed_2");
    // Halfway through the two-second delay the door is still closed, so the tap gets there first.
    seconds(1);
    EXPECT_FALSE(e->isOpened);
    tap(DOOR);
    EXPECT_TRUE(e->isOpened);
    EXPECT_EQ(e->soundBeep->playCount(), 1);
    // Takes the clock to about 2.5 seconds, past the moment the delayed call was due. It may run,
    // but must not repeat the sounds.
    seconds(1.5f);  // the delayed call has come and gone
    EXPECT_FALSE(e->isInvoking("open"));
    EXPECT_EQ(e->soundBeep->playCount(), 1);
    EXPECT_EQ(e->soundOpen->playCount(), 1);
}

TEST_F(Door, DelayedVariants) {
    struct { const char* op; float delay; } cases[] = {{"openDelayed_05", 0.5f}, {"openDelayed_1", 1}, {"openDelayed_2", 2}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.op);
        SetUp();
        load("door.json", "Level005");
        engine().findAny("Exit")->send(c.op);
        // Checks 0.1 seconds on either side of the delay. For 0.5 that is 24 frames with the door
        // shut, then 12 more, after which it must be open.
        seconds(c.delay - 0.1f);
        EXPECT_FALSE(door()->isOpened);
        seconds(0.2f);
        EXPECT_TRUE(door()->isOpened);
    }
}

TEST_F(Door, RequiredItemOpensTheDoor) {
    load("door_item.json", "Level005");
    Exit* e = door();
    tap(DOOR);
    EXPECT_FALSE(e->isOpened);

    SceneObject* spoon = engine().find("spoon");
    // Passed as a plain Component pointer, since FwEntity is private to these tests and the door
    // can know only the base class. The wrong item must neither open the door nor be used up.
    engine().findAny("Exit")->send("OnInventoryClick", (Component*)spoon->get<FwEntity>());
    EXPECT_FALSE(e->isOpened);
    EXPECT_TRUE(removed.empty());

    SceneObject* key = engine().find("key");
    engine().findAny("Exit")->send("OnInventoryClick", (Component*)key->get<FwEntity>());
    EXPECT_TRUE(e->isOpened);
    // The matching item is removed, and only that one.
    EXPECT_EQ(removed, std::vector<std::string>{"key"});
}

TEST_F(Door, ExitEventsForwardToTheDoor) {
    load("door_events.json", "Level005");
    Exit* e = door();
    EXPECT_FALSE(engine().findAny("Exit")->get<Collider2D>()->enabled());
    // The door's own collider is off, so this opening can only come through the lever's events.
    tap({240, 400});  // the lever
    EXPECT_TRUE(e->isOpened);
    EXPECT_TRUE(e->IsTouchToOpen());
    // Sent to the opener and read back on the door, which shows that the message is passed along.
    engine().find("opener")->send("touchableDisable");
    EXPECT_FALSE(e->IsTouchToOpen());
}

TEST_F(Door, ExitButtonGoesToTheNextLevel) {
    // A build with only Level020 (level 2) and the main menu.
    struct Case { const char* from; const char* to; } cases[] = {
        {"Level005", "Level020"},  // level 1 -> level 2
        {"Level136", "MainMenu"},  // after the last level
        {"Level020", "MainMenu"},  // level 3 is not in this build
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.from);
        SetUp();
        engine().setRoot(root_);
        load("door.json", c.from);
        // Changed after the level has loaded, so that just the search for the next scene sees the
        // reduced build.
        engine().setRoot(root_ + "/tests/scenes/framework/root");
        tap(DOOR);
        ASSERT_TRUE(door()->isOpened);
        tap(DOOR);  // the exit button, in front of the door
        // One more frame for the change of scene to take effect before the name is read.
        frames(1);
        EXPECT_EQ(engine().activeSceneName(), c.to);
        // The next pass calls SetUp(), which would otherwise store the test build's path in root_.
        engine().setRoot(root_);
    }
}

TEST_F(Door, InputScriptsSeeTheDoorOpen) {
    // Checked before the first call, as the hook must be set for the lines below to call it.
    ASSERT_TRUE(scriptHooks().exitOpened);
    load("door.json", "Level005");
    EXPECT_FALSE(scriptHooks().exitOpened());
    tap(DOOR);
    EXPECT_TRUE(scriptHooks().exitOpened());
}

TEST_F(Door, WalkthroughOpensTheDoorOnBothInputPaths) {
    for (bool device : {false, true}) {
        SCOPED_TRACE(device ? "device" : "desktop");
        SetUp();
        // Set before loading, so the scene comes up on the path being tested.
        engine().devicePath = device;
        load("door.json", "Level005");
        ASSERT_FALSE(door()->isOpened);
        auto parsed = script::parseScript("tap Exit\nexpect open\n", "walk.txt");
        ASSERT_TRUE(parsed.ok()) << parsed.errors[0];
        // Runs the parsed commands on the chosen input path. The result code and the door itself
        // are both checked, so a script that reports success without opening the door still fails.
        auto r = script::runScript(parsed.commands, "walk.txt", device);
        EXPECT_EQ(r.code, 0) << r.message;
        EXPECT_TRUE(door()->isOpened);
        // TearDown() doesn't reset this flag, so it is put back here for whatever runs next.
        engine().devicePath = false;
    }
}

}  // namespace

LK_CLASS(FwEntity, lk::Component);
// Registered by name so that the door can call it without knowing the type.
LK_OPS(FwEntity, removeFromInventory);
