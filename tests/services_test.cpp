// Game services driven through the engine: scenes loaded from small files, frames run,
// then the preference store, the log, the master volume and the audio play state checked.
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include "engine/audio/Audio.h"
#include "engine/audio/Clips.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Toggle.h"
#include "scripts/managers/AudioManager.h"
#include "scripts/managers/BackgroundMusic.h"
#include "scripts/managers/Constants.h"
#include "scripts/managers/ExtraManager.h"
#include "scripts/managers/GameManager.h"
#include "scripts/managers/LogManager.h"
#include "scripts/managers/ProgressManager.h"
#include "scripts/managers/ScenesManager.h"

using namespace lk;
using LS = ProgressManager::LevelState;

namespace {

// Drives singleton services through one shared engine, so state set by one step (preferences,
// master volume, root folder, persistent objects) is what the next step reads. The fixture resets
// the engine, swaps in an in-memory preference store and captures the log; helpers then load a
// scene file under a chosen scene name and run fixed-length frames. Most checks are tables of
// rows, with starting values picked so that an untouched setting cannot pass for a correct one.
// Order matters where the root folder is switched: the audio service has to be created first if it
// is to use the real template.
class Services : public ::testing::Test {
protected:
    // The root is read straight after the reset, since tests later point the engine elsewhere and
    // both fixture() and TearDown depend on the original path. The clip lookup has to stay in this
    // method, where the real root is still in force.
    void SetUp() override {
        engine().reset();
        root_ = engine().root();
        engine().setPrefs(Prefs::inMemory());
        log::setCapture(true);
        log::setQuiet(true);
        AudioClips::get().find("menu_music");  // shared sounds come from the real resources
    }
    // gtest also runs this after a failed ASSERT, so a test that stops halfway with the fixture
    // root set still hands the real root and normal logging to the next one.
    void TearDown() override {
        engine().reset();
        if (engine().root() != root_) engine().setRoot(root_);
        log::setCapture(false);
        log::setQuiet(false);
    }
    std::string fixture(const std::string& f) const { return root_ + "/tests/scenes/services/" + f; }
    // A build whose catalog is just MainMenu and Level005; the audio service comes up first,
    // from the real template.
    void useFixtureBuild() {
        AudioManager::Instance();
        engine().setRoot(fixture("root"));
    }
    // The scene name is independent of the file, so the same small file can stand for a menu or a
    // level. Passing 0 frames leaves the scene as loaded, before any frame has run.
    void load(const std::string& file, const std::string& sceneName, int frames = 1) {
        engine().loadSceneFile(fixture(file), sceneName);
        run(frames);
    }
    // The step is fixed at 1/60 s, so frame counts translate into time: run(30) is half a second.
    static void run(int frames) {
        for (int i = 0; i < frames; ++i) engine().frame(1.0f / 60);
    }
    static Prefs& prefs() { return engine().prefs(); }
    // Looks the object up on every call instead of keeping a pointer, because several tests reset
    // the engine between rows. Gives null when the service has not been created.
    static AudioSource* background() {
        SceneObject* o = engine().find("_AudioManager");
        return o ? o->get<AudioSource>() : nullptr;
    }
    // Objects already marked destroyed are skipped, so a duplicate that has removed itself does
    // not count even if the engine still lists it.
    static int countNamed(const std::string& name) {
        auto all = engine().allObjects();
        return (int)std::count_if(all.begin(), all.end(),
                                  [&](SceneObject* o) { return !o->destroyed() && o->name == name; });
    }
    static bool logged(const std::string& line) {
        auto& l = log::captured();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
    std::string root_;
};

// ---- level table -----------------------------------------------------------------------------

TEST_F(Services, LevelTableLookups) {
    // An unknown name is answered with 1, the same number as Level005, so a result of 1 does not
    // prove that the name is in the table. Matching is case-sensitive: "level001" gives 1, while
    // "Level001" gives 5.
    struct { const char* name; int id; } byName[] = {
        {"Level005", 1}, {"Level001", 5}, {"Level127", 18}, {"Level036", 35}, {"Level035", 36},
        {"Level113", 120}, {"Level136", 131},
        // not in the table: level number 1
        {"MainMenu", 1}, {"Level008", 1}, {"Level134", 1}, {"level001", 1}, {"", 1},
    };
    for (auto& c : byName) EXPECT_EQ(ScenesManager::getIdByLevelName(c.name), c.id) << c.name;

    ScenesManager* sm = ScenesManager::Instance();
    // In this direction there is no fallback: a number outside 1 to 131, such as 0, 132 or -1,
    // gives an empty string.
    struct { int id; const char* name; } byId[] = {
        {1, "Level005"}, {5, "Level001"}, {18, "Level127"}, {102, "Level106"}, {126, "Level132"},
        {131, "Level136"}, {0, ""}, {132, ""}, {-1, ""},
    };
    for (auto& c : byId) EXPECT_EQ(sm->getLevelById(c.id), c.name) << c.id;
    EXPECT_EQ(ScenesManager::getLevelsCount(), 131);

    // every entry a distinct level scene, and each one maps back to its own position
    std::set<std::string> seen;
    // Positions count from 1. The round trip also catches a name the lookup fails to find, because
    // that would come back as 1 and differ from i everywhere but at the first position.
    for (int i = 1; i <= ScenesManager::getLevelsCount(); ++i) {
        std::string n = sm->getLevelById(i);
        EXPECT_TRUE(ScenesManager::isGameScene(n)) << n;
        EXPECT_TRUE(seen.insert(n).second) << "duplicate " << n;
        EXPECT_EQ(ScenesManager::getIdByLevelName(n), i) << n;
    }
    // Level numbers are not table positions, and the numbering has gaps: Level136 sits at position
    // 131, which is 136 less these five absent names.
    for (const char* missing : {"Level008", "Level122", "Level126", "Level128", "Level134"})
        EXPECT_EQ(seen.count(missing), 0u) << missing;
}

TEST_F(Services, GameSceneNames) {
    // The test is a case-sensitive prefix match on "Level" and nothing more. A bare "Level" and
    // "LevelSelect" count as game scenes, whereas "MyLevel001" does not, so a new menu scene must
    // not have a name beginning that way.
    struct { const char* name; bool game; } cases[] = {
        {"Level005", true}, {"Level", true}, {"LevelSelect", true}, {"MainMenu", false},
        {"level005", false}, {"", false}, {"MyLevel001", false},
    };
    for (auto& c : cases) EXPECT_EQ(ScenesManager::isGameScene(c.name), c.game) << c.name;

    // The file is a menu control's fixture, yet the scene counts as a level, because the answer
    // follows the name given at load time.
    engine().loadSceneFile(fixture("sound_button.json"), "Level020");
    EXPECT_TRUE(ScenesManager::Instance()->isRunGameScene());
    EXPECT_EQ(ScenesManager::Instance()->getCurrentLevelName(), "Level020");
}

TEST_F(Services, LevelKeyText) {
    // Numbers are padded with zeros to three digits: 5 becomes "005" and 42 becomes "042". There
    // is no check against the level table, so 132 is formatted as well. The stored level state
    // keys contain text of this form.
    struct { int id; const char* key; } cases[] = {
        {1, "001"}, {5, "005"}, {9, "009"}, {10, "010"}, {42, "042"}, {99, "099"},
        {100, "100"}, {131, "131"}, {132, "132"},
    };
    for (auto& c : cases) EXPECT_EQ(ExtraManager::Instance()->getLevelId(c.id), c.key) << c.id;
}

TEST_F(Services, GetChildrenInOrder) {
    // With no frame run, the control's start has not yet switched either mark on or off, so the
    // children are seen as the file has them.
    load("controls.json", "MainMenu", 0);
    SceneObject* p = engine().find("SoundMusic");
    ASSERT_NE(p, nullptr);
    auto kids = ExtraManager::Instance()->getChildren(p);
    ASSERT_EQ(kids.size(), 2u);
    EXPECT_EQ(kids[0]->name, "designation");
    EXPECT_EQ(kids[1]->name, "checkmark");
    EXPECT_TRUE(ExtraManager::Instance()->getChildren(kids[0]).empty());
}

TEST_F(Services, HitTestsAndIgnoredObject) {
    load("hits.json", "Level001");
    ExtraManager* em = ExtraManager::Instance();
    Camera* cam = Camera::main();
    Vec2 centre = cam->worldToScreen(Vec3(0, 0, 0));
    // At x = 1.2 the point is off the item but still on the table beneath it, which separates the
    // two colliders. At the centre they overlap and the item wins.
    Vec2 tableEdge = cam->worldToScreen(Vec3(1.2f, 0, 0));
    Vec2 empty = cam->worldToScreen(Vec3(-4, -4, 0));
    SceneObject* item = engine().find("item");
    SceneObject* ghost = engine().find("ghost");
    auto name = [](SceneObject* o) { return o ? o->name : std::string("none"); };

    EXPECT_EQ(name(em->hit(centre)), "item");
    // Points are screen coordinates by default; passing false makes them world coordinates. Both
    // forms have to name the same object for the same spot.
    EXPECT_EQ(name(em->hit(Vec2(0, 0), false)), "item");
    EXPECT_EQ(name(em->hit(tableEdge)), "table");
    EXPECT_EQ(name(em->hit(Vec2(1.2f, 0), false)), "table");
    EXPECT_EQ(name(em->hit(empty)), "none");
    EXPECT_EQ(name(em->hit(Vec2(3, 3), false)), "none") << "a disabled collider is not hit";

    // Looking through an object means ignoring its collider for one query. At the centre that
    // uncovers the table; at (3, 3) the ghost is the only collider, so nothing is found even when
    // it is enabled. Rows that begin disabled are there because the flag must return to its
    // earlier value, not simply to true.
    struct { SceneObject* through; bool enabledBefore; Vec2 at; bool screen; const char* found; } cases[] = {
        {item, true, centre, true, "table"},
        {item, false, centre, true, "table"},
        {item, true, Vec2(0, 0), false, "table"},
        {ghost, false, Vec2(3, 3), false, "none"},
        {ghost, true, Vec2(3, 3), false, "none"},
    };
    for (auto& c : cases) {
        auto* col = c.through->get<Collider2D>();
        ASSERT_NE(col, nullptr);
        col->setEnabled(c.enabledBefore);
        SceneObject* hit = c.screen ? em->hitThroughObject(c.at, c.through) : em->hitThroughObject(c.at, c.through, false);
        EXPECT_EQ(name(hit), c.found) << c.through->name;
        EXPECT_EQ(col->enabled(), c.enabledBefore) << c.through->name << ": enabled flag restored";
    }
    item->get<Collider2D>()->setEnabled(true);
    EXPECT_EQ(name(em->hit(centre)), "item");
}

// ---- scene changes ---------------------------------------------------------------------------

TEST_F(Services, ChangeSceneFallsBackToLevelOne) {
    useFixtureBuild();
    // A target missing from the build is answered with false, but a scene change still happens, to
    // Level005. Callers therefore cannot read false as "nothing will load".
    struct { const char* target; bool answer; const char* loaded; const char* marker; } cases[] = {
        {"NoSuchScene", false, "Level005", "Level005Marker"},
        {"MainMenu", true, "MainMenu", "MenuMarker"},
        {"Level127", false, "Level005", "Level005Marker"},  // in the table, not in this build
        {"Level005", true, "Level005", "Level005Marker"},
    };
    for (auto& c : cases) {
        engine().loadSceneNow("MainMenu");
        // Switched off first so that the later check proves changeScene turned it on. That matters
        // most for the MainMenu row, where the scene name is the same before and after.
        engine().input().multiTouchEnabled = false;
        EXPECT_EQ(ScenesManager::Instance()->changeScene(c.target), c.answer) << c.target;
        EXPECT_EQ(engine().activeSceneName(), "MainMenu") << "the change waits for the end of the frame";
        run(1);
        EXPECT_EQ(engine().activeSceneName(), c.loaded) << c.target;
        EXPECT_TRUE(engine().input().multiTouchEnabled) << c.target;
        EXPECT_NE(engine().find(c.marker), nullptr) << c.target;
    }
}

TEST_F(Services, LoadLevelByNumber) {
    useFixtureBuild();
    engine().loadSceneNow("MainMenu");
    // Number 18 is Level127, in the table but absent from this build; 0 and 132 are outside the
    // table. All four rows end in Level005, so the return value alone tells a real request from
    // the fallback.
    struct { int id; bool answer; } cases[] = {{1, true}, {18, false}, {0, false}, {132, false}};
    for (auto& c : cases) {
        engine().loadSceneNow("MainMenu");
        EXPECT_EQ(ProgressManager::Instance()->loadLevel(c.id), c.answer) << c.id;
        run(1);
        EXPECT_EQ(engine().activeSceneName(), "Level005") << c.id;
    }
}

TEST_F(Services, ChangeSceneRecomputesVolumeAndPausesMenuMusic) {
    // A missing Sound key behaves like 1: full volume and music playing. A stored 2 keeps the
    // volume at 1 without menu music, and only 0 brings the volume down to 0.
    struct { int sound; bool hasSound; float volume; } cases[] = {
        {0, false, 1}, {1, true, 1}, {2, true, 1}, {0, true, 0},
    };
    for (auto& c : cases) {
        engine().reset();
        prefs().deleteKey("Sound");
        if (c.hasSound) prefs().setInt("Sound", c.sound);
        load("boot.json", "MainMenu");
        AudioSource* bg = background();
        ASSERT_NE(bg, nullptr);
        EXPECT_EQ(bg->isPlaying(), c.sound == 1 || !c.hasSound);
        // 0.5 is a value no row expects, so the volume check passes only if changeScene recomputes
        // it.
        engine().masterVolume = 0.5f;
        // The root is switched only after boot.json has brought up the audio service from the real
        // resources. It is switched back at the end of the row because the next one resets the
        // engine and needs that template again.
        engine().setRoot(fixture("root"));
        EXPECT_TRUE(ScenesManager::Instance()->changeScene("MainMenu"));
        EXPECT_FLOAT_EQ(engine().masterVolume, c.volume) << c.sound;
        // The music stops within the call itself, before the frame that performs the scene change.
        EXPECT_FALSE(bg->isPlaying());
        run(2);
        EXPECT_NE(engine().find("MenuMarker"), nullptr);
        EXPECT_FALSE(background()->isPlaying()) << "only the bootstrap and the controls resume it";
        engine().setRoot(root_);
    }
}

TEST_F(Services, ReloadSceneLoadsAFreshCopy) {
    useFixtureBuild();
    engine().loadSceneNow("Level005");
    engine().input().multiTouchEnabled = false;
    // Renaming the loaded marker makes the later lookup meaningful: the original name can be found
    // again only if the scene was built anew from its file.
    engine().find("Level005Marker")->name = "renamed";
    ScenesManager::Instance()->reloadScene();
    run(1);
    EXPECT_EQ(engine().activeSceneName(), "Level005");
    EXPECT_NE(engine().find("Level005Marker"), nullptr) << "a fresh copy of the scene";
    EXPECT_FALSE(engine().input().multiTouchEnabled) << "a reload leaves multi-touch alone";
}

TEST_F(Services, WaitForOpenLoadsAfterCloseDuration) {
    useFixtureBuild();
    engine().loadSceneNow("MainMenu");
    ScenesManager* sm = ScenesManager::Instance();
    // Half a second is 30 frames. After 20 frames (0.33 s) the old scene must still be active, and
    // after 40 (0.67 s) the new one must be.
    sm->closeDuration = 0.5f;
    sm->object()->send("waitForOpen", std::string("Level005"));
    run(20);
    EXPECT_EQ(engine().activeSceneName(), "MainMenu");
    run(20);
    EXPECT_EQ(engine().activeSceneName(), "Level005");
}

// ---- bootstrap and service lifetimes ---------------------------------------------------------

TEST_F(Services, BootstrapOncePerRun) {
    // The component placed in the scene acts only as a trigger: it brings up a separate persistent
    // _GameManager object with its own component, along with the audio and scene services, then
    // removes itself from Boot.
    load("boot.json", "MainMenu");
    EXPECT_EQ(countNamed("_GameManager"), 1);
    EXPECT_EQ(countNamed("_AudioManager"), 1);
    EXPECT_EQ(countNamed("ScenesManager"), 1);
    SceneObject* gm = engine().find("_GameManager");
    ASSERT_NE(gm, nullptr);
    EXPECT_TRUE(gm->persistent());
    EXPECT_TRUE(engine().find("_AudioManager")->persistent());
    EXPECT_TRUE(engine().find("ScenesManager")->persistent());
    EXPECT_EQ(GameManager::Instance(), gm->get<GameManager>());
    // the scene's own component removed itself; its object stays
    SceneObject* boot = engine().find("Boot");
    ASSERT_NE(boot, nullptr);
    EXPECT_EQ(boot->get<GameManager>(), nullptr);
    EXPECT_EQ(Constants::levelID, 3);

    // a second scene with a GameManager component
    load("boot.json", "Level003", 2);
    EXPECT_EQ(countNamed("_GameManager"), 1);
    EXPECT_EQ(countNamed("_AudioManager"), 1);
    EXPECT_EQ(countNamed("ScenesManager"), 1);
    // The same pointer shows that the first object survived the scene change and was not replaced.
    // The component count below it rules out a second GameManager being added to that object.
    EXPECT_EQ(engine().find("_GameManager"), gm);
    EXPECT_EQ(gm->getAll<GameManager>().size(), 1u);
    EXPECT_EQ(engine().find("Boot")->get<GameManager>(), nullptr);
}

TEST_F(Services, BootstrapPlaysMenuMusicOnlyInMenusWithSoundOn) {
    // A sound of -1 means that no key is stored. Music needs two things at once: a scene whose
    // name is not a level's, and a setting that is 1 or missing. With 2 the volume stays up but
    // the menu music stays off.
    struct { const char* scene; int sound; bool playing; } cases[] = {
        {"MainMenu", -1, true},   // fresh installation
        {"MainMenu", 1, true},
        {"MainMenu", 2, false},
        {"MainMenu", 0, false},
        {"Level003", -1, false},  // the game started inside a level
        {"Level003", 1, false},
    };
    for (auto& c : cases) {
        engine().reset();
        prefs().deleteKey("Sound");
        if (c.sound >= 0) prefs().setInt("Sound", c.sound);
        load("boot.json", c.scene, 3);
        ASSERT_NE(background(), nullptr);
        EXPECT_EQ(background()->isPlaying(), c.playing) << c.scene << " Sound=" << c.sound;
        EXPECT_EQ(background()->clip, "menu_music");
        EXPECT_TRUE(background()->loop);
    }
}

TEST_F(Services, UpdatePlayingPausesInALevel) {
    load("boot.json", "MainMenu");
    ASSERT_TRUE(background()->isPlaying());
    run(30);
    float pos = background()->time();
    EXPECT_GT(pos, 0.3f);
    // Loaded without running a frame, so the play position cannot move between reading pos and
    // pausing. The level name is what makes updatePlaying pause.
    engine().loadSceneFile(fixture("sound_button.json"), "Level009");
    AudioManager::Instance()->updatePlaying();
    EXPECT_FALSE(background()->isPlaying());
    EXPECT_FLOAT_EQ(background()->time(), pos) << "paused, not stopped";
}

TEST_F(Services, SceneServicesAreRecreatedInTheNextScene) {
    // The getters let one body check three unrelated service types. These services live in the
    // current scene, unlike the persistent ones, so a pointer to one must not be kept across a
    // scene change; ask Instance() again.
    struct { const char* name; std::function<Component*()> get; } cases[] = {
        {"ProgressManager", [] { return (Component*)ProgressManager::Instance(); }},
        {"ExtraManager", [] { return (Component*)ExtraManager::Instance(); }},
        {"LogManager", [] { return (Component*)LogManager::Instance(); }},
    };
    for (auto& c : cases) {
        engine().reset();
        load("sound_button.json", "MainMenu");
        EXPECT_EQ(engine().find(c.name), nullptr) << "created on first use only";
        Component* first = c.get();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(c.get(), first) << c.name;
        EXPECT_EQ(engine().find(c.name), first->object());
        EXPECT_FALSE(first->object()->persistent());
        EXPECT_EQ(countNamed(c.name), 1);

        load("music_button.json", "Level004");
        EXPECT_EQ(countNamed(c.name), 0) << c.name << " went with its scene";
        Component* second = c.get();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(engine().find(c.name), second->object());
        // The new object is checked by its scene and not by comparing pointers with the first,
        // since a freed address may be reused.
        EXPECT_EQ(second->object()->scene(), engine().scene());
        EXPECT_EQ(countNamed(c.name), 1);
    }
}

TEST_F(Services, LogManagerWritesAnInformationLine) {
    load("sound_button.json", "MainMenu");
    // Cleared so that the matching line can only come from the message sent next.
    log::clearCaptured();
    LogManager::Instance()->object()->send("Log", std::string("hello from a level"));
    EXPECT_TRUE(logged("hello from a level"));
}

TEST_F(Services, GameManagerEnableDisable) {
    load("boot.json", "MainMenu");
    SceneObject* gm = engine().find("_GameManager");
    gm->send("disable");
    EXPECT_FALSE(gm->get<GameManager>()->enabled());
    // Messages must still reach a disabled component, otherwise it could not be switched on again
    // this way.
    gm->send("enable");
    EXPECT_TRUE(gm->get<GameManager>()->enabled());
}

// ---- progress store --------------------------------------------------------------------------

TEST_F(Services, LevelStateKeysAndLogLine) {
    // The key holds the three-digit level number, and the log line appends the state's name
    // directly after "opened", without a space and whatever the state is, Closed included. Level
    // 132 is past the table's end and is stored all the same.
    struct { int level; LS state; const char* key; const char* line; } cases[] = {
        {1, LS::Available, "level001.state", "level 001 has been openedAvailable"},
        {7, LS::Available, "level007.state", "level 007 has been openedAvailable"},
        {100, LS::Opened, "level100.state", "level 100 has been openedOpened"},
        {132, LS::Closed, "level132.state", "level 132 has been openedClosed"},
    };
    load("sound_button.json", "MainMenu");
    for (auto& c : cases) {
        log::clearCaptured();
        ProgressManager::Instance()->setLevelState(c.level, c.state);
        run(1);
        // The default of -9 matches no state, so a missing key cannot pass as a stored one.
        EXPECT_EQ(prefs().getInt(c.key, -9), (int)c.state) << c.key;
        EXPECT_EQ(ProgressManager::Instance()->getLevelState(c.level), c.state) << c.key;
        EXPECT_TRUE(logged(c.line)) << c.line;
    }
}

TEST_F(Services, StoredLevelStateOutsideOneAndTwoReadsClosed) {
    struct { int stored; bool present; LS state; } cases[] = {
        {0, false, LS::Closed}, {0, true, LS::Closed}, {1, true, LS::Available}, {2, true, LS::Opened},
        {3, true, LS::Closed}, {-1, true, LS::Closed}, {1000, true, LS::Closed},
    };
    load("sound_button.json", "MainMenu");
    for (auto& c : cases) {
        prefs().deleteKey("level042.state");
        if (c.present) prefs().setInt("level042.state", c.stored);
        EXPECT_EQ(ProgressManager::Instance()->getLevelState(42), c.state) << c.stored;
        // The neighbouring level has no key of its own and must stay Closed whatever is stored for
        // 42.
        EXPECT_EQ(ProgressManager::Instance()->getLevelState(41), LS::Closed);
    }
}

TEST_F(Services, LastLevelIsAtLeastOne) {
    // The lower limit applies on reading, not on writing: -5 is stored as -5 and read as 1. There
    // is no upper limit, so 132 comes back unchanged.
    struct { int stored; bool present; int expected; } cases[] = {
        {0, false, 1}, {0, true, 1}, {1, true, 1}, {-5, true, 1}, {2, true, 2}, {57, true, 57}, {132, true, 132},
    };
    load("sound_button.json", "MainMenu");
    for (auto& c : cases) {
        prefs().deleteKey("LastLevel");
        if (c.present) ProgressManager::Instance()->setLastLevel(c.stored);
        EXPECT_EQ(prefs().getInt("LastLevel", -9), c.present ? c.stored : -9);
        EXPECT_EQ(ProgressManager::Instance()->getLastLevel(), c.expected) << c.stored;
    }
}

TEST_F(Services, StageIsOpen) {
    load("sound_button.json", "MainMenu");
    ProgressManager* pm = ProgressManager::Instance();
    EXPECT_TRUE(pm->StageIsOpen(1));
    EXPECT_FALSE(pm->StageIsOpen(2));
    EXPECT_FALSE(pm->StageIsOpen(0));
    // A stage counts as open only when exactly 1 is stored, so 2 leaves it shut. Stage 1 is open
    // regardless of the store, even with 0 written for it below.
    prefs().setInt("Stage2isOpen", 2);
    EXPECT_FALSE(pm->StageIsOpen(2));
    prefs().setInt("Stage2isOpen", 1);
    EXPECT_TRUE(pm->StageIsOpen(2));
    EXPECT_FALSE(pm->StageIsOpen(3));
    prefs().setInt("Stage1isOpen", 0);
    EXPECT_TRUE(pm->StageIsOpen(1));
}

TEST_F(Services, StagePaging) {
    // Pages run from 0 to 7, so a stage count of 7 is the last index and not the number of pages.
    // Each direction checks only its own end: next from 12 wraps to 0 but from -3 gives -2, and
    // previous from -2 wraps to 7 but from 9 gives 8. A missing key counts as 0.
    struct { const char* op; int from; bool present; int to; } cases[] = {
        {"stageNext", 0, false, 1}, {"stageNext", 5, true, 6}, {"stageNext", 6, true, 7},
        {"stageNext", 7, true, 0}, {"stageNext", 12, true, 0}, {"stageNext", -3, true, -2},
        {"stagePrevious", 3, true, 2}, {"stagePrevious", 1, true, 0}, {"stagePrevious", 0, true, 7},
        {"stagePrevious", 0, false, 7}, {"stagePrevious", -2, true, 7}, {"stagePrevious", 9, true, 8},
    };
    load("boot.json", "MainMenu");
    SceneObject* gm = engine().find("_GameManager");
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(GameManager::Instance()->getStageCount(), 7);
    for (auto& c : cases) {
        prefs().deleteKey("CurrentStage");
        if (c.present) gm->send("setCurrentStage", c.from);
        EXPECT_EQ(GameManager::Instance()->getCurrentStage(), c.present ? c.from : 0);
        EXPECT_TRUE(gm->send(c.op));
        run(1);
        EXPECT_EQ(prefs().getInt("CurrentStage", -99), c.to) << c.op << " from " << c.from;
        EXPECT_EQ(GameManager::Instance()->getCurrentStage(), c.to);
    }
}

// ---- audio service and controls --------------------------------------------------------------

TEST_F(Services, UpdateSoundVolumeOnlyTestsForZero) {
    struct { int sound; bool present; float volume; } cases[] = {
        {0, false, 1}, {1, true, 1}, {2, true, 1}, {0, true, 0}, {7, true, 1}, {-1, true, 1},
    };
    load("sound_button.json", "MainMenu");
    for (auto& c : cases) {
        prefs().deleteKey("Sound");
        if (c.present) prefs().setInt("Sound", c.sound);
        engine().masterVolume = 0.5f;
        AudioManager::Instance()->object()->send("updateSoundVolume");
        EXPECT_FLOAT_EQ(engine().masterVolume, c.volume) << c.sound;
    }
    // The last row left -1 stored, which on its own gives full volume, so this message mutes
    // without consulting the preference.
    AudioManager::Instance()->object()->send("AudioVolumeOff");
    EXPECT_FLOAT_EQ(engine().masterVolume, 0);
}

TEST_F(Services, ButtonSoundMusicCyclesThroughThreeSettings) {
    load("controls.json", "MainMenu");
    SceneObject* designation = engine().findAny("SoundMusic/designation");
    SceneObject* checkmark = engine().findAny("SoundMusic/checkmark");
    SceneObject* loop = engine().find("LevelLoop");
    // start on a fresh installation: music on, no checkmark, level loop stopped
    EXPECT_FALSE(prefs().hasKey("Sound"));
    EXPECT_TRUE(designation->activeSelf());
    EXPECT_FALSE(checkmark->activeSelf());
    EXPECT_FLOAT_EQ(engine().masterVolume, 1);
    EXPECT_TRUE(background()->isPlaying());
    EXPECT_FALSE(loop->get<AudioSource>()->isPlaying());

    // The cycle is 1, 2, 0, 1, and a missing key counts as 1, so the first click stores 2. The
    // checkmark shows only for 0 and the designation only for 1; at 2 both are hidden.
    struct { int stored; float volume; bool check, music, playing; } steps[] = {
        {2, 1, false, false, false},
        {0, 0, true, false, false},
        {1, 1, false, true, true},
        {2, 1, false, false, false},
    };
    SceneObject* button = engine().find("SoundMusic");
    for (auto& s : steps) {
        // Restarted before each click so that finding it stopped can only be the work of that
        // click.
        loop->get<AudioSource>()->play();
        EXPECT_TRUE(button->send("OnClick"));
        run(1);
        EXPECT_EQ(prefs().getInt("Sound", -1), s.stored);
        EXPECT_FLOAT_EQ(engine().masterVolume, s.volume) << s.stored;
        EXPECT_EQ(checkmark->activeSelf(), s.check) << s.stored;
        EXPECT_EQ(designation->activeSelf(), s.music) << s.stored;
        EXPECT_EQ(background()->isPlaying(), s.playing) << s.stored;
        // switching to 1 or 2 stops the level loop; switching to silent leaves it to the volume
        EXPECT_EQ(loop->get<AudioSource>()->isPlaying(), s.stored == 0) << s.stored;
    }
}

TEST_F(Services, ButtonSoundMusicStartFollowsStoredSetting) {
    // the scene authors both marks active; the menu music is set opposite to what 1 and 2 ask
    struct { int sound; float volume; bool check, music, playingBefore, playing; } cases[] = {
        {0, 0, true, false, true, true},          // silent by volume; the music is not touched
        {1, 1, false, true, false, true},
        {2, 1, false, false, true, false},
        {5, 0.25f, true, true, true, true},       // unknown value: nothing touched
    };
    for (auto& c : cases) {
        engine().reset();
        prefs().setInt("Sound", c.sound);
        engine().masterVolume = 0.25f;
        // Loaded without a frame so that the music can be set between the scene's creation and the
        // control's start, which takes effect in the run(1) that follows.
        engine().loadSceneFile(fixture("controls.json"), "MainMenu");
        if (c.playingBefore) AudioManager::Instance()->playBackground();
        else AudioManager::Instance()->stopBackground();
        run(1);
        EXPECT_FLOAT_EQ(engine().masterVolume, c.volume) << c.sound;
        EXPECT_EQ(engine().findAny("SoundMusic/checkmark")->activeSelf(), c.check) << c.sound;
        EXPECT_EQ(engine().findAny("SoundMusic/designation")->activeSelf(), c.music) << c.sound;
        EXPECT_EQ(background()->isPlaying(), c.playing) << c.sound;
        EXPECT_EQ(prefs().getInt("Sound", -1), c.sound) << "start never writes";
    }
}

TEST_F(Services, ButtonSoundTwoStates) {
    // The toggle shows the muted state: it is on only when 0 is stored. A missing key, 1 and 2 all
    // leave it off with full volume.
    struct { int sound; bool present; bool toggleOn; float volume; } starts[] = {
        {0, false, false, 1}, {1, true, false, 1}, {2, true, false, 1}, {0, true, true, 0},
    };
    for (auto& c : starts) {
        engine().reset();
        prefs().deleteKey("Sound");
        if (c.present) prefs().setInt("Sound", c.sound);
        engine().masterVolume = 0.5f;
        load("sound_button.json", "MainMenu");
        EXPECT_EQ(engine().find("Sound")->get<Toggle>()->isOn, c.toggleOn) << c.sound;
        EXPECT_FLOAT_EQ(engine().masterVolume, c.volume) << c.sound;
    }

    // The control was created with 0 stored, and 2 is then written behind its back. The click
    // works from the stored value: anything but 0 becomes 0, and 0 becomes 1, so 2 is not part of
    // this control's cycle.
    prefs().setInt("Sound", 2);
    SceneObject* button = engine().find("Sound");
    struct { int stored; float volume; } clicks[] = {{0, 0}, {1, 1}, {0, 0}};
    for (auto& c : clicks) {
        button->send("OnClick");
        run(1);
        EXPECT_EQ(prefs().getInt("Sound", -1), c.stored);
        EXPECT_FLOAT_EQ(engine().masterVolume, c.volume);
    }
}

TEST_F(Services, ButtonMusicAppliesStoredSetting) {
    // Only 0 means off, and the toggle is on when the music is off. A missing key or a 3 counts as
    // on.
    struct { int music; bool present; bool toggleOn; bool playing; } cases[] = {
        {1, false, false, true}, {1, true, false, true}, {0, true, true, false}, {3, true, false, true},
    };
    for (auto& c : cases) {
        engine().reset();
        prefs().deleteKey("Music");
        if (c.present) prefs().setInt("Music", c.music);
        // The music is first put in the opposite state, so the expected one has to come from the
        // control.
        if (c.playing) AudioManager::Instance()->stopBackground();
        else AudioManager::Instance()->playBackground();
        load("music_button.json", "MainMenu");
        EXPECT_EQ(engine().find("Music")->get<Toggle>()->isOn, c.toggleOn) << c.music;
        EXPECT_EQ(background()->isPlaying(), c.playing) << c.music;
        EXPECT_EQ(prefs().getInt("Music", -1), c.present ? c.music : -1) << "creation never writes";
    }

    // a click applies what is stored without flipping it
    SceneObject* button = engine().find("Music");
    // The second 0 shows that repeated clicks do not alternate. A stored 5 plays the music and is
    // written back as 1, so a click tidies odd values while creation leaves them alone.
    struct { int stored; int after; bool playing; } clicks[] = {{0, 0, false}, {0, 0, false}, {1, 1, true}, {5, 1, true}};
    for (auto& c : clicks) {
        prefs().setInt("Music", c.stored);
        button->send("OnClick");
        run(1);
        EXPECT_EQ(prefs().getInt("Music", -1), c.after);
        EXPECT_EQ(background()->isPlaying(), c.playing) << c.stored;
    }
}

TEST_F(Services, BackgroundMusicIsPersistentAndSingle) {
    load("bgmusic.json", "MainMenu");
    SceneObject* first = engine().find("BgMusic");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->persistent());
    EXPECT_EQ(BackgroundMusic::getInstance(), first->get<BackgroundMusic>());
    AudioSource* src = first->get<AudioSource>();
    EXPECT_TRUE(src->isPlaying());
    EXPECT_TRUE(src->enabled());
    EXPECT_FLOAT_EQ(src->volume, 1);
    // Starting with no stored setting writes 1, unlike the music button, whose creation leaves the
    // store alone.
    EXPECT_EQ(prefs().getInt("Music", -1), 1);
    run(30);
    float pos = src->time();

    // the next scene carries its own copy: it removes itself, the first plays on
    load("bgmusic.json", "Level003", 2);
    EXPECT_EQ(countNamed("BgMusic"), 1);
    EXPECT_EQ(engine().find("BgMusic"), first);
    EXPECT_EQ(BackgroundMusic::getInstance(), first->get<BackgroundMusic>());
    EXPECT_TRUE(src->isPlaying());
    // The play count tells a source that kept going from one restarted by the second scene's copy;
    // the position check below it confirms that time moved on.
    EXPECT_EQ(src->playCount(), 1) << "not restarted";
    EXPECT_GT(src->time(), pos);

    // Switching off disables the source, sets its volume to 0 and stores 0, all in one call.
    // Switching on has to undo all three.
    first->send("playBgMusic", false);
    EXPECT_FALSE(src->enabled());
    EXPECT_FALSE(src->isPlaying());
    EXPECT_FLOAT_EQ(src->volume, 0);
    EXPECT_EQ(prefs().getInt("Music", -1), 0);
    first->send("playBgMusic", true);
    EXPECT_TRUE(src->enabled());
    EXPECT_FLOAT_EQ(src->volume, 1);
    EXPECT_EQ(prefs().getInt("Music", -1), 1);
}

TEST_F(Services, BackgroundMusicStartsSilentWhenMusicIsOff) {
    prefs().setInt("Music", 0);
    load("bgmusic.json", "MainMenu");
    AudioSource* src = engine().find("BgMusic")->get<AudioSource>();
    EXPECT_FALSE(src->enabled());
    EXPECT_FALSE(src->isPlaying());
    EXPECT_FLOAT_EQ(src->volume, 0);
    EXPECT_EQ(prefs().getInt("Music", -1), 0);
}

TEST_F(Services, AudioServiceSurvivesAMissingTemplate) {
    engine().setRoot(fixture("root"));  // no resources folder here
    engine().loadSceneNow("MainMenu");
    AudioManager* am = AudioManager::Instance();
    ASSERT_NE(am, nullptr);
    EXPECT_EQ(am->object()->name, "_AudioManager");
    EXPECT_TRUE(am->object()->persistent());
    am->playBackground();  // no clip: silent, no crash
    EXPECT_FALSE(am->background()->isPlaying());
    // A scene change also pauses the menu music and recomputes the volume, so it has to cope with
    // a source that has no clip.
    EXPECT_TRUE(ScenesManager::Instance()->changeScene("MainMenu"));
    run(1);
    EXPECT_EQ(AudioManager::Instance(), am);
}

}  // namespace
