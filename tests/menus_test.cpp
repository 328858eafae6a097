// Menus: the in-level menu (pause, restart, skip, main menu), the level list, the main menu's
// Back key and the scene utilities, driven through real scenes and UI clicks.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <memory>
#include "engine/ads/AdNetwork.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/prefs/Prefs.h"
#include "engine/text/Text.h"
#include "engine/ui/Ui.h"
#include "scripts/levels/main/Exit.h"
#include "scripts/managers/AudioManager.h"
#include "scripts/managers/ProgressManager.h"
#include "scripts/managers/ScenesManager.h"
#include "scripts/menu/game_menu/GameMenu.h"
#include "scripts/menu/levels_menu/LevelsMenu.h"
#include "scripts/menu/main_menu/MainMenu.h"
#include "scripts/menu/Words.h"
#include "engine/render/DrawList.h"
#include "scripts/debug/HUDFPS.h"
#include "scripts/CameraAspect.h"
#include "scenes/ScriptingHelp.h"
#include "scripts/App.h"
#include "scripts/Links.h"
#include "scripts/managers/Constants.h"
#include "engine/anim/Animator.h"
#include "engine/render/Sprite.h"

using namespace lk;
using LS = ProgressManager::LevelState;

namespace {

// Each test gets a freshly reset engine with preferences held in memory, so progress, sound and
// page settings written by one test do not come from or reach a stored file. The helpers drive the
// real scenes frame by frame and by clicks.
struct Menus : ::testing::Test {
    void SetUp() override {
        engine().reset();
        engine().setPrefs(Prefs::inMemory());
        AdNetwork::get().reset();
        AdNetwork::get().setMode(AdMode::Test);
        AdNetwork::get().setAutoDismiss(1.0);
        // The captured lines are what logged() searches.
        log::setCapture(true);
        log::setQuiet(true);
    }
    void TearDown() override {
        engine().reset();
        AdNetwork::get().reset();
        log::setCapture(false);
        log::setQuiet(false);
    }
    static void run(double seconds) {
        // Steps whole frames of 1/60 s: 0.3 gives 18 frames and 0.25 gives 15. Rounding keeps a
        // product that lands just under a whole number from losing a frame.
        for (int i = 0, n = (int)std::lround(seconds * 60); i < n; ++i) engine().frame(1.0f / 60);
    }
    static SceneObject* obj(const std::string& path) {
        // A missing path is recorded as a failure with its name, but EXPECT does not end the test
        // and null is returned, so callers that chain on the result need the path to exist.
        SceneObject* o = engine().findAny(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    static bool click(const std::string& path) {
        SceneObject* o = engine().find(path);
        // The click goes to the object's point on the screen instead of straight to its handler,
        // so the result is false when the object is not found or the UI reports no hit there.
        return o && ui::clickAt(ui::screenPointOf(o));
    }
    static bool logged(const std::string& line) {
        // The whole line must be equal; a part of it does not count.
        for (auto& l : log::captured())
            if (l == line) return true;
        return false;
    }
    static void level(const std::string& scene) {
        engine().loadSceneNow(scene);
        // Six frames let the scene's objects start up before a test looks at them.
        run(0.1);
    }
};

}  // namespace


// A component that counts the delayed calls that reach it.
namespace {
struct Counter : Component {
    int ticks = 0;
    void tick() { ++ticks; }
};
}  // namespace
// The delayed call in the pause test names its method by the string "tick", so the method is
// listed here under that name.
LK_CLASS(Counter, lk::Component);
LK_OPS(Counter, tick);

// The pause lands about half a second after the click: at 0.3 s time still runs, at 0.6 s the time
// scale and the volume are both 0.
TEST_F(Menus, PauseStopsDelayedCallsAndPhysicsAndMutesUntilClosed) {
    level("Level005");
    SceneObject* probe = engine().createObject("probe");
    auto* counter = probe->add<Counter>();
    probe->add<Rigidbody2D>();  // falls while the game runs
    ASSERT_EQ(engine().masterVolume, 1);
    ASSERT_TRUE(click("pause_button"));
    run(0.3);
    EXPECT_EQ(engine().timeScale, 1) << "the level runs on while the menu slides in";
    run(0.3);
    ASSERT_EQ(engine().timeScale, 0);
    EXPECT_EQ(engine().masterVolume, 0);
    EXPECT_NEAR(obj("main_menu")->localPosition().y, 240, 0.5);
    // Queued while time stands still. The 0.2 s delay counts game time, so a full second of frames
    // does not use it up, and the call arrives once after the menu closes.
    counter->invokeLater("tick", 0.2f);
    // Read after the pause has landed, because the body has been falling until then.
    float y = probe->position().y;
    run(1.0);
    EXPECT_EQ(counter->ticks, 0);
    EXPECT_EQ(probe->position().y, y);

    ASSERT_TRUE(click("pause_button"));  // close: time and volume come back at once
    EXPECT_EQ(engine().timeScale, 1);
    EXPECT_EQ(engine().masterVolume, 1);
    // Long enough for both the 0.2 s left on the delayed call and the panel's slide back from 240
    // to 790.
    run(0.4);
    EXPECT_EQ(counter->ticks, 1);
    EXPECT_LT(probe->position().y, y);
    EXPECT_NEAR(obj("main_menu")->localPosition().y, 790, 0.5);
}

TEST_F(Menus, PauseButtonIsLockedWhileTheMenuSlides) {
    level("Level005");
    auto* settings = obj("pause_button")->get<Settings>();
    auto* toolbox = obj("pause_button")->get<ToolboxMenu>();
    ASSERT_TRUE(click("pause_button"));
    // The click itself still has to hit the button; what the lock must prevent is the state
    // changing, so both flags are checked as still open.
    ASSERT_TRUE(click("pause_button"));  // ignored: the menu is still opening
    EXPECT_TRUE(settings->isMenuShowing);
    EXPECT_TRUE(toolbox->isOpen);
    EXPECT_TRUE(logged("OnClick"));
    run(0.6);
    EXPECT_EQ(engine().timeScale, 0);
    // Back acts like the button
    engine().raw.keysHeld.insert("escape");
    // One frame with the key held must be enough to close the menu: the state is read with no
    // further frames in between.
    engine().frame(1.0f / 60);
    engine().raw.keysHeld.erase("escape");
    EXPECT_EQ(engine().timeScale, 1);
    EXPECT_FALSE(settings->isMenuShowing);
    EXPECT_FALSE(toolbox->isOpen);
}

// A leave pressed before the half-second pause lands must win over it.
TEST_F(Menus, LeavingWhileTheMenuOpensNeverFreezesTheNextScene) {
    for (std::string button : {"restart_button", "menu_button", "skip_button"}) {
        SCOPED_TRACE(button);
        // The three rounds share one engine, and a failed EXPECT does not stop the loop, so a
        // freeze left by one button must not be carried into the next round.
        engine().timeScale = 1;
        level("Level005");
        ASSERT_TRUE(click("pause_button"));
        // 0.25 s is about halfway to the pause. With the 0.4 s after the second click, 0.65 s have
        // passed, which is beyond the moment it would land.
        run(0.25);
        ASSERT_TRUE(click(button));
        run(0.4);  // past the moment the pause would have landed
        EXPECT_EQ(engine().timeScale, 1);
        run(5);
        EXPECT_EQ(engine().timeScale, 1);
        // Level005 is level number 1 and Level020 is number 2, so a skip from here leads to
        // Level020.
        std::string want = button == "restart_button" ? "Level005" : button == "menu_button" ? "MainMenu" : "Level020";
        EXPECT_EQ(engine().activeSceneName(), want);
        if (button == "restart_button") { EXPECT_GE(engine().sceneFrames(), 1); }
    }
}

TEST_F(Menus, RestartFromThePausedMenuRunsWithTheStoredSoundSetting) {
    for (int sound : {0, 1, 2}) {
        SCOPED_TRACE(sound);
        // Stored before the scene loads. Of the three values only 0 leaves the game silent after
        // the restart; 1 and 2 both give full volume.
        engine().prefs().setInt("Sound", sound);
        level("Level005");
        ASSERT_TRUE(click("pause_button"));
        run(0.7);
        ASSERT_EQ(engine().masterVolume, 0);
        ASSERT_TRUE(click("restart_button"));
        // No frame has run since the click, so the handler itself has to set time going again.
        EXPECT_EQ(engine().timeScale, 1);
        run(0.7);
        EXPECT_EQ(engine().activeSceneName(), "Level005");
        // The scene's name is the same before and after a restart, so the frame count tells them
        // apart: without a reload it would be about 6 + 42 + 42 = 90.
        EXPECT_LT(engine().sceneFrames(), 20) << "the scene was loaded again";
        EXPECT_EQ(engine().timeScale, 1);
        EXPECT_EQ(engine().masterVolume, sound == 0 ? 0 : 1);
        EXPECT_NEAR(obj("main_menu")->localPosition().y, 790, 0.5);
    }
}

TEST_F(Menus, DoorTitleNamesTheLevel) {
    struct Case { int id; const char* text; } cases[] = {
        {1, "DOOR 01"}, {5, "DOOR 05"}, {7, "DOOR 07"}, {9, "DOOR 09"}, {10, "DOOR 10"}, {17, "DOOR 17"}, {100, "DOOR 100"}, {131, "DOOR 131"}};
    // Numbers are padded to two digits and longer ones are kept whole: 1 gives 01, 100 stays 100.
    for (auto& c : cases) EXPECT_EQ(ToolboxMenu::doorTitle(c.id), c.text);
    level("Level020");  // level number 2
    EXPECT_EQ(obj("main_menu/title")->get<Text>()->text, "DOOR 02");
}

TEST_F(Menus, SkipUnlocksTheNextLevelUnlessItIsOpened) {
    // the progress service belongs to its scene: ask for it afresh after every load
    // level number 1 skipped with 2 closed: 2 becomes Available; 1 keeps its state
    level("Level005");
    // Called on the component directly, so neither the pause menu nor its slide takes part.
    obj("skip_button")->get<SkipLevel>()->showSkipLevel();
    run(0.1);
    EXPECT_EQ(ProgressManager::Instance()->getLevelState(2), LS::Available);
    EXPECT_EQ(ProgressManager::Instance()->getLevelState(1), LS::Closed);
    EXPECT_EQ(engine().activeSceneName(), "Level020");
    // level number 1 skipped with 2 opened: 2 stays Opened
    ProgressManager::Instance()->setLevelState(2, LS::Opened);
    level("Level005");
    obj("skip_button")->get<SkipLevel>()->showSkipLevel();
    run(0.1);
    EXPECT_EQ(ProgressManager::Instance()->getLevelState(2), LS::Opened);
    EXPECT_EQ(engine().activeSceneName(), "Level020");
}

TEST_F(Menus, SkippingTheLastLevelReturnsToTheMainMenu) {
    level("Level005");
    auto* skip = obj("skip_button")->get<SkipLevel>();
    // Makes Level005 pass for the last level. The skip still stores a state for 131 + 1 = 132, but
    // there is no scene for that number, so it goes to the main menu.
    skip->entry->levelId = 131;
    skip->showSkipLevel();
    run(0.1);
    EXPECT_EQ(ProgressManager::Instance()->getLevelState(132), LS::Available);
    EXPECT_EQ(engine().activeSceneName(), "MainMenu");
}

TEST_F(Menus, SkipWithTheMenuClosedDoesNotSlideItIn) {
    level("Level005");
    auto* anim = obj("main_menu")->get<Animator>();
    obj("skip_button")->send("OnClick");  // the panel is out of sight: pressed by message
    run(0.1);
    EXPECT_EQ(anim->currentState(), "out") << "a closed menu is not slid in by skip";
}

// --- main menu ---

TEST_F(Menus, BackTwiceWithinASecondQuitsOnceDoesNot) {
    // The second frame runs with the key up, so that the next call counts as a new press and not
    // as the same one held on.
    auto press = [] {
        engine().raw.keysHeld.insert("escape");
        engine().frame(1.0f / 60);
        engine().raw.keysHeld.erase("escape");
        engine().frame(1.0f / 60);
    };
    level("MainMenu");
    press();
    run(1.5);
    press();
    run(0.2);
    EXPECT_FALSE(engine().quitRequested) << "the first press was forgotten after a second";
    // The press before this one counts as a first press too and has to lapse: 0.2 + 1.2 = 1.4 s.
    // Otherwise the next press would pair with it and quit too early.
    run(1.2);
    press();
    run(0.5);
    press();
    EXPECT_TRUE(engine().quitRequested);
    engine().quitRequested = false;
}

TEST_F(Menus, UkrainianDeviceShowsTheRussianTitle) {
    struct Case { const char* lang; const char* shown; } cases[] = {
        {"Ukrainian", "letterRu"}, {"Japanese", "letterEn"}, {"German", "letterDe"}, {"Italian", "letterIt"},
        // locale codes, as --lang or the environment give them, pick the same image
        {"uk", "letterRu"}, {"be_BY.UTF-8", "letterRu"}, {"pt_BR", "letterPt"}, {"tr", "letterTr"}, {"ja_JP", "letterEn"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.lang);
        // Set before the load, because the title image is chosen for the language as the menu
        // starts. Languages with no image of their own, such as Japanese here, get the English
        // one.
        engine().systemLanguage = c.lang;
        level("MainMenu");
        int active = 0;
        // Counts the images that are switched on, so a second title left showing fails even when
        // the right one is there.
        for (SceneObject* o : obj("title")->children()) active += o->activeSelf();
        EXPECT_EQ(active, 1);
        EXPECT_TRUE(obj(std::string("title/") + c.shown)->activeSelf());
    }
}

TEST_F(Menus, PanelsReturnToTheirStartLayout) {
    level("MainMenu");
    // The resting places are read from the scene, so the test holds if the layout is moved there;
    // only the open positions are fixed numbers.
    Vec3 list = obj("LevelListPanel")->localPosition(), policy = obj("Privaci_polici_panel")->localPosition();
    ASSERT_TRUE(click("PrivacyPolicy"));
    run(0.3);
    EXPECT_EQ(obj("Privaci_polici_panel")->localPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(obj("main_buttons")->localPosition(), Vec3(-500, 0, 0));
    ASSERT_TRUE(click("Privaci_polici_panel/back"));
    run(0.3);
    EXPECT_EQ(obj("Privaci_polici_panel")->localPosition(), policy);
    EXPECT_EQ(obj("LevelListPanel")->localPosition(), list);
    EXPECT_EQ(obj("main_buttons")->localPosition(), Vec3(0, 0, 0));
}

TEST_F(Menus, ContinueAfterTheLastLevelPicksTheFirstAvailable) {
    // Used only before the menu loads, since the service belongs to the scene it was asked for in.
    auto* pm = ProgressManager::Instance();
    for (int n = 1; n <= 131; ++n) pm->setLevelState(n, LS::Opened);
    pm->setLevelState(5, LS::Available);  // a level that was skipped
    pm->setLevelState(9, LS::Available);
    // One past the 131 levels of the table: there is no such level to continue with, so the menu
    // has to search for one.
    pm->setLastLevel(132);
    level("MainMenu");
    ASSERT_TRUE(click("Continue"));
    run(0.2);
    // Levels count from 1 and the table from 0, so level 5 is entry 4. Level 9 is waiting as well;
    // the lower number wins.
    EXPECT_EQ(engine().activeSceneName(), ScenesManager::levelAssociation[4]);
    EXPECT_EQ(engine().activeSceneName(), "Level001");
}

TEST_F(Menus, ContinueAfterTheLastLevelWithNoneWaitingOpensTheLastLevel) {
    // The last level's scene must be in the build, or its load would fall back to level 1 and
    // hide the pick: until it is, a build of the menu and a bare last level stands in.
    namespace fs = std::filesystem;
    std::string real = engine().root();
    // The destructor puts the real root back however the test ends, including the early return of
    // a failed ASSERT.
    struct Restore { std::string r; ~Restore() { engine().setRoot(r); } } restore{real};
    const std::string& last = ScenesManager::levelAssociation[130];
    if (!engine().sceneExists(last)) {
        fs::path root = fs::path(LK_BINARY_DIR) / "menus_last_level_root";
        // Clears what an earlier run left, since creating the link below fails if it already
        // exists. Removal takes away the link itself and does not follow it into the real
        // resources.
        fs::remove_all(root);
        fs::create_directories(root / "scenes" / "last");
        fs::create_directory_symlink(fs::path(real) / "resources", root / "resources");
        fs::copy(fs::path(real) / "scenes" / "MainMenu", root / "scenes" / "MainMenu", fs::copy_options::recursive);
        fs::copy(fs::path(real) / "scenes" / "prefabs", root / "scenes" / "prefabs", fs::copy_options::recursive);
        // The stream is a temporary, so the file is closed and complete at the end of this
        // statement, before the scenes are scanned.
        std::ofstream(root / "scenes" / "last" / (last + ".json")) << "{ \"objects\": [] }\n";
        engine().setRoot(root.string());
        engine().scanScenes();
        ASSERT_TRUE(engine().sceneExists(last));
    }
    auto* pm = ProgressManager::Instance();
    // With every level opened there is no available one to pick, and the choice falls back to
    // level 131, entry 130 of the table.
    for (int n = 1; n <= 131; ++n) pm->setLevelState(n, LS::Opened);
    pm->setLastLevel(132);
    level("MainMenu");
    ASSERT_TRUE(click("Continue"));
    run(0.2);
    EXPECT_EQ(engine().activeSceneName(), ScenesManager::levelAssociation[130]);
}

TEST_F(Menus, BackKeyInALevelLeadsToTheMainMenu) {
    level("Level020");
    engine().createObject("back")->add<ButtonBackGoMenu>();
    // Without a key press the component must leave the level alone.
    run(0.2);
    EXPECT_EQ(engine().activeSceneName(), "Level020");
    engine().raw.keysHeld.insert("escape");
    engine().frame(1.0f / 60);
    engine().raw.keysHeld.erase("escape");
    run(0.1);
    EXPECT_EQ(engine().activeSceneName(), "MainMenu");
}

// --- the menus' words ---

// Every text the menu draws on this frame, labels included.
static std::vector<std::string> wordsShown() {
    DrawList dl;
    // Holds only what is drawn, so texts on panels that are off screen have to be read from their
    // components instead.
    dl.build();
    std::vector<std::string> out;
    for (auto& c : dl.commands())
        if (c.kind == DrawCmd::Kind::Text) out.push_back(c.text);
    return out;
}

TEST_F(Menus, MenuWordsFollowTheDeviceLanguage) {
    struct Case { const char* language; bool russian; } cases[] = {
        {"English", false}, {"Russian", true}, {"uk_UA.UTF-8", true}, {"Belarusian", true}, {"German", false}, {"ru", true},
    };
    const std::vector<std::string> en = {"Continue", "Levels", "Privacy policy", "Quit"};
    const std::vector<std::string> ru = {"Продолжить", "Уровни", "Конфиденциальность", "Выход"};
    const std::string was = engine().systemLanguage;
    for (auto& c : cases) {
        SCOPED_TRACE(c.language);
        engine().systemLanguage = c.language;
        engine().prefs().setInt("CurrentStage", 6);  // the page with slots waiting for new levels
        level("MainMenu");
        auto shown = wordsShown();
        // Each word must be present in the wanted language and absent in the other, so a menu
        // translated only in part fails.
        for (size_t i = 0; i < en.size(); ++i) {
            const std::string& want = c.russian ? ru[i] : en[i];
            const std::string& not_ = c.russian ? en[i] : ru[i];
            EXPECT_NE(std::find(shown.begin(), shown.end(), want), shown.end()) << want;
            EXPECT_EQ(std::find(shown.begin(), shown.end(), not_), shown.end()) << not_;
        }
        // off screen until opened, and the level list's waiting slots
        EXPECT_EQ(obj("Canvas/Privaci_polici_panel/heading")->get<Text>()->text, c.russian ? "Конфиденциальность" : "Privacy policy");
        EXPECT_EQ(obj("Canvas/Privaci_polici_panel/back")->get<Image>()->label, c.russian ? "Назад" : "Back");
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the text begins with the words.
        EXPECT_EQ(obj("Canvas/Privaci_polici_panel/policy")->get<Text>()->text.rfind(c.russian ? "Latchkey хранит" : "Latchkey keeps", 0), 0u);
        EXPECT_EQ(obj("stage1/level20/wait_updates")->get<Text>()->text, c.russian ? "скоро" : "soon");
        // the in-level menu; its title keeps the door's own name
        level("Level005");
        EXPECT_EQ(obj("GameMenuCanvas/main_menu/restart_button/word")->get<Text>()->text, c.russian ? "Заново" : "Restart");
        EXPECT_EQ(obj("GameMenuCanvas/main_menu/skip_button/word")->get<Text>()->text, c.russian ? "Пропустить" : "Skip");
        EXPECT_EQ(obj("GameMenuCanvas/main_menu/menu_button/word")->get<Text>()->text, c.russian ? "Меню" : "Menu");
        EXPECT_EQ(obj("GameMenuCanvas/main_menu/title")->get<Text>()->text, "DOOR 01");
    }
    engine().systemLanguage = was;
}

TEST_F(Menus, WordsOfAnObjectShownLaterAreInItsLanguageFromTheStart) {
    const std::string was = engine().systemLanguage;
    engine().systemLanguage = "Russian";
    SceneObject* o = engine().createObject("note");
    // Switched off before Words is added, so the translation has to wait: the text is still
    // English until the object is shown.
    o->setActive(false);
    auto* t = o->add<Text>();
    t->text = "Back";
    t->fontSize = 30;
    auto* w = o->add<Words>();
    w->ru = "Назад";
    w->ruSize = 24;
    EXPECT_EQ(t->text, "Back");
    o->setActive(true);
    // No frame runs between showing the object and this check, so the English word is not seen
    // even for one frame. The size changes along with it, from 30 to 24.
    EXPECT_EQ(t->text, "Назад");
    EXPECT_FLOAT_EQ(t->fontSize, 24);
    // a translation that is not there leaves the English
    SceneObject* p = engine().createObject("other");
    auto* pt = p->add<Text>();
    pt->text = "Quit";
    p->add<Words>();
    EXPECT_EQ(pt->text, "Quit");
    engine().systemLanguage = was;
}

// --- level list ---

struct Look { bool closed, opened, available, label, wait; };

// Tells which of a button's five children have their component enabled, in the order closed,
// opened, available, label, wait; the expected values in the table below are written in that same
// order. The button must have all five children.
static Look lookOf(SceneObject* button) {
    auto img = [&](const char* c) { return button->findChild(c)->get<Image>()->enabled(); };
    auto txt = [&](const char* c) { return button->findChild(c)->get<Text>()->enabled(); };
    return {img("closed"), img("opened"), img("available"), txt("label"), txt("wait_updates")};
}

TEST_F(Menus, LevelButtonLooksFollowTheStore) {
    // the progress service belongs to its scene: ask for it afresh after every load
    ProgressManager::Instance()->setLevelState(2, LS::Opened);
    ProgressManager::Instance()->setLevelState(3, LS::Available);
    engine().prefs().setInt("CurrentStage", 0);
    level("MainMenu");
    SceneObject* stage = obj("stage1");
    struct Case { const char* button; Look want; } cases[] = {
        {"level01", {false, false, false, true, false}},  // unlocked on first display
        {"level02", {false, true, false, true, false}},
        {"level03", {false, false, false, true, false}},
        {"level04", {true, false, false, true, false}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.button);
        Look l = lookOf(stage->findChild(c.button));
        EXPECT_EQ(l.closed, c.want.closed);
        EXPECT_EQ(l.opened, c.want.opened);
        EXPECT_EQ(l.available, c.want.available);
        EXPECT_EQ(l.label, c.want.label);
        EXPECT_EQ(l.wait, c.want.wait);
    }
    // Nothing in the test unlocked level 1; showing the first page did, and the new state is
    // stored.
    EXPECT_EQ(ProgressManager::Instance()->getLevelState(1), LS::Available);
    // The closed image's animator runs only on buttons that show that image.
    EXPECT_TRUE(stage->findChild("level04/closed")->get<Animator>()->enabled());
    EXPECT_FALSE(stage->findChild("level02/closed")->get<Animator>()->enabled());

    // stage 6: 121..131 by state, 132..140 waiting for updates
    engine().prefs().setInt("CurrentStage", 6);
    level("MainMenu");
    stage = obj("stage1");
    // Page 6 starts at 6 * 20 + 1 = 121, so its eleventh button is 131, the last level.
    EXPECT_EQ(stage->findChild("level11/label")->get<Text>()->text, "131");
    Look last = lookOf(stage->findChild("level11"));
    EXPECT_TRUE(last.closed);
    EXPECT_TRUE(last.label);
    for (int i = 12; i <= 20; ++i) {
        SceneObject* b = stage->findChild("level" + std::to_string(i));
        Look l = lookOf(b);
        EXPECT_TRUE(l.available && l.wait && !l.label && !l.closed && !l.opened) << i;
        EXPECT_FALSE(b->findChild("closed")->get<Animator>()->enabled());
    }
    ProgressManager::Instance()->setLevelState(133, LS::Available);  // even an unlocked slot past the table does nothing
    auto* b = stage->findChild("level13")->get<LevelButton>();
    // Makes the button read the state just stored for 133 before it is clicked; the menu must
    // still be the active scene afterwards.
    b->UpdateButtonState();
    b->OnClick();
    run(0.2);
    EXPECT_EQ(engine().activeSceneName(), "MainMenu");
}

TEST_F(Menus, OpenedLevelLoadsAgainAndBecomesTheLastLevel) {
    ProgressManager::Instance()->setLevelState(2, LS::Opened);
    level("MainMenu");
    ASSERT_TRUE(click("Levels"));
    // The list has to slide in before a button on it can be hit.
    run(0.3);
    ASSERT_TRUE(click("stage1/level02"));
    // Stored by the click itself, before the new scene has had a frame to load.
    EXPECT_EQ(ProgressManager::Instance()->getLastLevel(), 2);
    run(0.2);
    EXPECT_EQ(engine().activeSceneName(), "Level020");
}

TEST_F(Menus, PagingIsLockedDuringASlideAndStopsAtBothEnds) {
    level("MainMenu");
    auto* list = obj("LevelListPanel")->get<LevelSelectMenuButtons>();
    EXPECT_EQ(list->STAGE_DISTANCE, 480);
    list->LeftButtonClick();
    EXPECT_EQ(engine().prefs().getInt("CurrentStage", 0), 0);
    // A turn refused at the first page must not leave the buttons locked, as no slide follows to
    // unlock them.
    EXPECT_TRUE(list->buttonsActive);
    list->RightButtonClick();
    // Falls into the slide begun by the call above, so the page ends at 1 and not 2.
    list->RightButtonClick();
    EXPECT_EQ(engine().prefs().getInt("CurrentStage"), 1);
    EXPECT_EQ(list->activeStage, list->stage2);
    run(0.35);
    EXPECT_EQ(obj("stage2")->localPosition().x, 0);
    EXPECT_EQ(obj("stage1")->localPosition().x, -480);
    EXPECT_EQ(obj("stage2/level01/label")->get<Text>()->text, "021");
    // Eight turns from page 1 would lead to 9; the list stops at 6. Each wait lets the slide
    // finish, or the next turn would be ignored.
    for (int i = 0; i < 8; ++i) { list->RightButtonClick(); run(0.35); }
    EXPECT_EQ(engine().prefs().getInt("CurrentStage"), 6);
    list->LeftButtonClick();
    run(0.35);
    EXPECT_EQ(engine().prefs().getInt("CurrentStage"), 5);
    // The two panels take turns at showing the page, so the one in view is asked for through
    // activeStage and not by name.
    EXPECT_EQ(list->activeStage->object()->localPosition().x, 0);
}

TEST_F(Menus, PageArrowsAreFadedWhereThereIsNoPageToTurnTo) {
    const std::string leftPath = "Canvas/LevelListPanel/left", rightPath = "Canvas/LevelListPanel/right";
    level("MainMenu");
    ASSERT_TRUE(click("Levels"));
    run(0.3);
    auto* left = obj(leftPath)->get<Image>();
    auto* right = obj(rightPath)->get<Image>();
    ASSERT_TRUE(left && right);
    // Copied by value from the right arrow, which is plain on the first page, to be the pattern
    // for both arrows after their own colours change.
    const Color fill = right->color, label = right->labelColor;  // both drawn alike in the scene
    // Fading needs all three: a more transparent fill, a more transparent label and a darker fill.
    auto faded = [&](const Image* i) { return i->color.a < fill.a && i->labelColor.a < label.a && i->color.r < fill.r; };
    auto plain = [&](const Image* i) { return i->color == fill && i->labelColor == label; };
    EXPECT_TRUE(faded(left)) << "first page";
    EXPECT_TRUE(plain(right));
    EXPECT_TRUE(click(leftPath)) << "still a button";
    run(0.35);
    EXPECT_EQ(engine().prefs().getInt("CurrentStage", 0), 0);
    EXPECT_TRUE(faded(left));

    ASSERT_TRUE(click(rightPath));
    run(0.35);
    EXPECT_TRUE(plain(left)) << "second page";
    EXPECT_TRUE(plain(right));
    // Five more turns lead from page 1 to page 6, the last.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(click(rightPath)) << "page " << i + 2;
        run(0.35);
    }
    EXPECT_EQ(engine().prefs().getInt("CurrentStage"), 6);
    EXPECT_TRUE(faded(right)) << "last page";
    EXPECT_TRUE(plain(left));
    ASSERT_TRUE(click(leftPath));
    run(0.35);
    EXPECT_TRUE(plain(right));
    EXPECT_TRUE(plain(left));

    // the list opens on the stored last page: ">" is faded from the start
    engine().prefs().setInt("CurrentStage", 6);
    level("MainMenu");
    EXPECT_TRUE(faded(obj(rightPath)->get<Image>()));
    EXPECT_TRUE(plain(obj(leftPath)->get<Image>()));
}

TEST_F(Menus, StoredStageOutsideTheListShowsTheNearestPage) {
    engine().prefs().setInt("CurrentStage", 9);
    level("MainMenu");
    // The stored 9 is not just shown as page 6 but written back as 6, so later turns count from a
    // real page.
    EXPECT_EQ(engine().prefs().getInt("CurrentStage"), 6);
    EXPECT_EQ(obj("stage1/level01/label")->get<Text>()->text, "121");
}

// --- scene utilities ---

TEST_F(Menus, HudFpsReadingAndColour) {
    struct Case { float fps; const char* text; Color color; } cases[] = {
        {45, "45.0", {0, 1, 0, 1}}, {31, "31.0", {0, 1, 0, 1}}, {20, "20.0", {1, 0, 0, 1}},
        {10, "10.0", {1, 235.0f / 255, 4.0f / 255, 1}}, {8, "8.0", {1, 235.0f / 255, 4.0f / 255, 1}}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.fps);
        engine().reset();
        SceneObject* o = engine().createObject("hud");
        auto* hud = o->add<HUDFPS>();
        // Feeds frames of the wanted length, so the rate is known: 60 frames at 45 a second make
        // about 1.3 s.
        for (int i = 0; i < 60; ++i) engine().frame(1.0f / c.fps);
        hud->takeReading();
        EXPECT_EQ(hud->label(), std::string(c.text) + " FPS");
        EXPECT_EQ(hud->color, c.color);
    }
}

TEST_F(Menus, HudFpsKeepsReadingWhileTheGameIsPaused) {
    SceneObject* o = engine().createObject("hud");
    auto* hud = o->add<HUDFPS>();
    hud->nbDecimal = 0;
    engine().timeScale = 0;
    // 40 frames of 1/50 s make 0.8 s of real time. The counter has to take its reading by itself
    // in that time, though game time stands still.
    for (int i = 0; i < 40; ++i) engine().frame(1.0f / 50);
    EXPECT_EQ(hud->sFPS, "50");
    engine().timeScale = 1;
}

TEST_F(Menus, AngleBetweenVector2) {
    struct Case { Vec2 a, b; float deg; } cases[] = {
        {{0, 0}, {0, -1}, -90}, {{0, 0}, {-1, 0}, 180}, {{0, 0}, {1, 0}, 0}, {{3, 3}, {3, 3}, 0},
        {{0, 0}, {1, 1}, 45}, {{1, 1}, {0, 0}, -135}, {{0, 0}, {0, 2}, 90}};
    // The angle is that of the way from the first point to the second, in degrees: from (1,1) to
    // (0,0) the way is (-1,-1), which gives -135. Two equal points give 0.
    for (auto& c : cases)
        EXPECT_NEAR(ScriptingHelp::AngleBetweenVector2(c.a, c.b), c.deg, 1e-3) << c.b.x << "," << c.b.y;
}

TEST_F(Menus, CameraAspectSetsEveryCamera) {
    SceneObject* a = engine().createObject("a");
    auto* c1 = a->add<Camera>();
    c1->aspectRatio = 1.5f;
    SceneObject* b = engine().createObject("b");
    b->add<Camera>()->aspectRatio = 2;
    // Sits on one object only, yet both cameras must lose their own ratios of 1.5 and 2 and end at
    // 0.6.
    b->add<CameraAspect>();
    run(0.05);
    for (Camera* c : engine().findComponents<Camera>(true)) EXPECT_FLOAT_EQ(c->aspect(), 0.6f);
}

TEST_F(Menus, LinksOpenOnlyWebAddresses) {
    std::vector<std::string> opened;
    // Stands in for the browser and records each address it is asked to open. It refers to the
    // local list, so it must be removed before the test returns.
    engine().openUrl = [&](const std::string& u) { opened.push_back(u); return true; };
    struct Case { const char* url; bool opens; } cases[] = {
        {"https://example.com/a?b=1", true}, {"http://example.com", true}, {"HTTPS://example.com", true},
        {"file:///etc/passwd", false}, {"javascript:alert(1)", false}, {"https://", false},
        {"https://example.com/a b", false}, {"https://example.com/\n--x", false}, {"https://ex.com/\x01", false}, {"", false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.url);
        opened.clear();
        SceneObject* o = engine().createObject("link");
        o->add<OpenUrlOnClick>()->url = c.url;
        o->send("OnClick");
        EXPECT_EQ(!opened.empty(), c.opens);
        if (c.opens) { EXPECT_EQ(opened[0], c.url); }
        // Runs after the list has been checked, because an accepted address is recorded a second
        // time here. The function must give the same answer as the component.
        EXPECT_EQ(openUrl(c.url), c.opens);
    }
    // the store link follows the target platform
    opened.clear();
    SceneObject* store = engine().createObject("store");
    auto* any = store->add<OpenUrlOnClickForAnyPlatform>();
    any->androidUrl = "https://play.example/app";
    any->iOsUrl = "https://apps.example/app";
    std::string was = Constants::targetPlatform;
    // Three platforms but two recorded addresses: on the desktop the click opens nothing.
    for (std::string platform : {"android", "iOs", "desktop"}) {
        Constants::targetPlatform = platform;
        store->send("OnClick");
    }
    Constants::targetPlatform = was;
    EXPECT_EQ(opened, (std::vector<std::string>{"https://play.example/app", "https://apps.example/app"}));
    engine().openUrl = nullptr;
}

TEST_F(Menus, ABrowserThatFailsToStartIsNotReportedAsOpened) {
    int asked = 0;
    engine().openUrl = [&](const std::string&) { ++asked; return false; };
    // The address is acceptable, so the false can only come from the hook; it must be passed on,
    // after a single attempt.
    EXPECT_FALSE(openUrl("https://example.com/privacy"));
    EXPECT_EQ(asked, 1);
    engine().openUrl = nullptr;
}
