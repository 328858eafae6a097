/*
 * Runs the pause menu over a level and the ways out of it. A press on the pause button reaches
 * Settings, which fires the panel's animator and freezes or resumes the game, and ToolboxMenu,
 * which slides the panel with two tweens. Restart, skip and main menu share one order: drop a
 * pending pause, let time run, send the panel away, then change scene half a second later. The
 * engine's time scale and master volume are the state they all work on.
 */
#include "scripts/menu/game_menu/GameMenu.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/text/Text.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Ui.h"
#include "scripts/Help/LevelsHelp.h"
#include "scripts/levels/main/Exit.h"
#include "scripts/managers/AdsManager.h"
#include "scripts/managers/AudioManager.h"
#include "scripts/managers/Constants.h"
#include "scripts/managers/LogManager.h"
#include "scripts/managers/ProgressManager.h"
#include "scripts/managers/ScenesManager.h"

namespace lk {

namespace {

constexpr const char* kPanel = "main_menu";

void fireShowMenu(SceneObject* menu) {
    if (!menu) return;
    if (auto* a = menu->get<Animator>()) a->setTrigger("show_menu");
    else log::warn(std::string("'").append(menu->path()).append("' has no animator for show_menu"));
}

void closeHint() {
    if (auto* h = engine().findComponent<LevelsHelp>(true)) h->exitHelpClick();
}

// Leaving a paused menu: the game runs again, with the volume the sound setting gives.
void resumeTime() {
    // Only a full stop is undone; any other time scale is kept.
    if (engine().timeScale == 0) engine().timeScale = 1;
    AudioManager::Instance()->updateSoundVolume();
}

// The tween is added idle and disabled, so creating it does not move the panel; changeStateMenu
// starts it.
TweenPosition* addSlide(SceneObject* o, const Vec3& from, const Vec3& to) {
    auto* t = o->add<TweenPosition>();
    t->from = from;
    t->to = to;
    t->duration = 0.3f;
    t->playOnStart = false;
    t->setEnabled(false);
    return t;
}

// Some widget of the subtree shows on the canvas.
bool onCanvas(const SceneObject* o) {
    // An inactive object hides its whole subtree, so its children need no look.
    if (!o->activeInHierarchy()) return false;
    if (auto* w = o->get<Widget>()) {
        Vec2 mn, mx;
        // Canvas coordinates have their origin in the centre, so the visible area runs from minus
        // half to plus half in both axes. The comparisons are strict: a widget that only touches
        // the edge counts as outside.
        if (w->canvasRect(mn, mx) && mn.x < Canvas::width / 2 && mx.x > -Canvas::width / 2 &&
            mn.y < Canvas::height / 2 && mx.y > -Canvas::height / 2)
            return true;
    }
    // A parent with no widget, or one that is off the canvas, may still have a child that shows.
    for (const SceneObject* c : o->children())
        if (onCanvas(c)) return true;
    return false;
}

}  // namespace

// Needs all three tests. isMenuShowing turns true at the press, before the panel has moved, and
// turns false while the panel is still sliding out, where the canvas test takes over; the hint
// panel is separate from both.
bool levelCovered() {
    Engine& e = engine();
    for (Settings* s : e.findComponents<Settings>())
        if (s->isMenuShowing) return true;
    if (SceneObject* menu = e.findAny(kPanel); menu && onCanvas(menu)) return true;
    for (LevelsHelp* h : e.findComponents<LevelsHelp>())
        if (h->helpPanel && h->helpPanel->activeInHierarchy()) return true;
    return false;
}

void cancelPendingPause() {
    for (Settings* s : engine().findComponents<Settings>(true)) s->cancelInvoke("onGamePause");
}

// --- ToolboxMenu ---

std::string ToolboxMenu::doorTitle(int levelId) {
    return (levelId < 10 ? "DOOR 0" : "DOOR ") + std::to_string(levelId);
}

void ToolboxMenu::start() {
    Exit* exit = nullptr;
    // The door number comes from the level's exit; without one the title falls back to level 1.
    if (SceneObject* e = engine().findAny("Exit")) exit = e->get<Exit>();
    if (DOOR_title) DOOR_title->setText(doorTitle(exit ? exit->levelId : 1));
    panel = engine().findAny(kPanel);
    if (!panel) {
        log::warn("ToolboxMenu: no object 'main_menu' in the scene");
        return;
    }
    // The two slides mirror each other: Open goes from y 790 down to 240, Close from 240 up to
    // 790.
    Open = addSlide(panel, Vec3(0, 790, 0), Vec3(0, 240, 0));
    Close = addSlide(panel, Vec3(0, 240, 0), Vec3(0, 790, 0));
    panel->setLocalPosition(panel->localPosition() + Vec3(0, -216, 0));
}

// If Settings has already accepted this same press, buttonActive is false but isMenuShowing has
// flipped and differs from isOpen, so the slide goes ahead. A refused press leaves the two equal
// and stops here.
void ToolboxMenu::OnClick() {
    // The pause button carries Settings too: a press it refuses (locked, and the two agree on
    // whether the menu is open) must not slide the panel either.
    if (auto* s = object()->get<Settings>(); s && s->enabled() && !s->buttonActive && s->isMenuShowing == isOpen)
        return;
    LogManager::Instance()->Log("OnClick");
    changeStateMenu();
}

void ToolboxMenu::changeStateMenu() {
    // Both are null until start has found the panel, and again after a copy, whose tweens must not
    // be the original's.
    if (!Open || !Close) return;
    if (isOpen) {
        isOpen = false;
        // Both tweens are driven towards the same end: Close forwards and Open backwards each
        // finish at 790.
        Close->PlayForward();
        Open->PlayReverse();
    } else {
        isOpen = true;
        Open->PlayForward();
        Close->PlayReverse();
    }
}

// --- Settings ---

void Settings::start() {
    buttonActive = true;
    AudioManager* am = AudioManager::Instance();
    am->updateSoundVolume();
    // Value 2 is sounds without music, so only the level's background track is stopped.
    if (engine().prefs().getInt("Sound", 1) == 2) am->stopBgInLevel();
}

void Settings::update() {
    try {
        // like a press of the button, so that everything on it reacts
        if (engine().input().keyDown("escape")) object()->send("OnClick");
    } catch (const std::exception& e) {
        log::info(std::string("ExitGame.class Error") + e.what());
    }
}

// Locks the button at once and leaves it locked until the delayed call frees it: onGamePause after
// 0.5 s when pausing, activateButton after 1 s when resuming. Without the lock a second press
// could flip isMenuShowing while the first change is still pending.
void Settings::OnClick() {
    if (!buttonActive) return;
    buttonActive = false;
    fireShowMenu(engine().findAny(kPanel));
    closeHint();
    isMenuShowing = !isMenuShowing;
    // The time scale, not isMenuShowing, decides the direction: nonzero means the game is running
    // and is to be paused.
    if (engine().timeScale != 0) {
        invokeLater("onGamePause", 0.5f);
    } else {
        engine().timeScale = 1;
        AudioManager::Instance()->updateSoundVolume();
        invokeLater("activateButton", 1.0f);
    }
}

// Unlocks the button as it freezes the game, so that the next press can resume it.
void Settings::onGamePause() {
    buttonActive = true;
    engine().timeScale = 0;
    engine().masterVolume = 0;
}

void Settings::activateButton() {
    buttonActive = true;
    AudioManager::Instance()->updateSoundVolume();
}

// --- RestartLevel, SkipLevel, MainMenuButton ---

void RestartLevel::start() { menu_bg = engine().findAny(kPanel); }

void RestartLevel::OnClick() {
    cancelPendingPause();
    resumeTime();
    fireShowMenu(menu_bg);
    invokeLater("restartLevel", 0.5f);
}

void RestartLevel::restartLevel() { ScenesManager::Instance()->reloadScene(); }

void MainMenuButton::start() { menu_bg = engine().findAny(kPanel); }

void MainMenuButton::OnClick() {
    cancelPendingPause();
    resumeTime();
    fireShowMenu(menu_bg);
    invokeLater("openMenu", 0.5f);
}

void MainMenuButton::openMenu() { ScenesManager::Instance()->changeScene("MainMenu"); }

void SkipLevel::start() {
    menu_bg = engine().findAny(kPanel);
    if (SceneObject* e = engine().findAny("Exit")) entry = e->get<Exit>();
}

void SkipLevel::OnClick() {
    AdsManager::Instance()->ShowInterstitialAds();
    cancelPendingPause();
    resumeTime();
    // Judged by the ends of the slide, a panel at y 240 is open and is sent away; one at 790 is
    // already out, so the hint is closed instead.
    if (menu_bg && menu_bg->localPosition().y < 300) fireShowMenu(menu_bg);
    else closeHint();
    invokeLater("showSkipLevel", 0.5f);
}

void SkipLevel::showSkipLevel() {
    using State = ProgressManager::LevelState;
    ProgressManager* pm = ProgressManager::Instance();
    // Without an exit in the scene the current level is taken from Constants.
    int next = (entry ? entry->levelId : Constants::levelID) + 1;
    // A level already Opened keeps that state; anything else becomes Available. This comes before
    // the range check, so skipping level 131 of 131 still marks 132 before going to the main menu.
    if (pm->getLevelState(next) != State::Opened) pm->setLevelState(next, State::Available);
    if (next <= ScenesManager::getLevelsCount()) {
        if (!pm->loadLevel(next)) ScenesManager::Instance()->changeScene("MainMenu");
    } else {
        ScenesManager::Instance()->changeScene("MainMenu");
    }
}

}  // namespace lk

using namespace lk;

LK_CLASS(ToolboxMenu, lk::Component);
LK_FIELDS(ToolboxMenu, isOpen, DOOR_title);
LK_OPS(ToolboxMenu, OnClick, changeStateMenu);

LK_CLASS(Settings, lk::Component);
LK_FIELDS(Settings, isMenuShowing, buttonActive);
// The strings given to invokeLater and cancelInvoke repeat method names listed here, so a rename
// must change both.
LK_OPS(Settings, OnClick, onGamePause, activateButton);

LK_CLASS(RestartLevel, lk::Component);
LK_OPS(RestartLevel, OnClick, restartLevel);

LK_CLASS(SkipLevel, lk::Component);
LK_OPS(SkipLevel, OnClick, showSkipLevel);

LK_CLASS(MainMenuButton, lk::Component);
LK_OPS(MainMenuButton, OnClick, openMenu);
