/*
 * Opens the level's door, records the progress and leads on to the next level. A tap, a matching
 * inventory item, a delayed call or ExitEvents all end in Exit::open(), which takes effect once
 * and then unlocks the following level. ExitButton does not check the door itself; it reads the
 * exit's level number and loads the one after it. The level number is taken from the active scene
 * in onCreate, so that must run before open() writes progress.
 */
#include "scripts/levels/main/Exit.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/ScriptHooks.h"
#include "scripts/managers/AdsManager.h"
#include "scripts/managers/ProgressManager.h"
#include "scripts/managers/ScenesManager.h"

namespace lk {

using State = ProgressManager::LevelState;

void Exit::onCreate() {
    setIsTouchToOpen(isTouchToOpen);  // the collider matches the flag from the first frame
    levelId = ScenesManager::getIdByLevelName(engine().activeSceneName());
    ProgressManager::Instance()->setLastLevel(levelId);
}

void Exit::setIsTouchToOpen(bool value) {
    isTouchToOpen = value;
    // A door without a collider just stores the flag.
    if (Component* collider = object()->getByClass("Collider2D")) collider->setEnabled(value);
}

// The call is made by name, so "open" must stay among the registered operations. A delayed call
// that arrives after the door has opened does nothing.
void Exit::openDelayed(float delay) { invokeLater("open", delay); }

void Exit::OnTouchClick() {
    // A door that needs an item ignores taps. isTouchToOpen is not tested here; it works through
    // the collider.
    if (requiredObjectToOpen.empty()) open();
}

void Exit::OnInventoryClick(const Arg& entity) {
    Component* comp = nullptr;
    SceneObject* item = nullptr;
    // The argument may hold the component or its scene object; either way both pointers are worked
    // out, and comp may stay null.
    if (auto* c = std::get_if<Component*>(&entity); c && *c) {
        comp = *c;
        item = comp->object();
    } else if (auto* o = std::get_if<SceneObject*>(&entity); o && *o) {
        item = *o;
        comp = item->getByClass("Entity");
    }
    // The item is matched by object name, and a door with no required name ignores items.
    if (!item || requiredObjectToOpen.empty() || item->name != requiredObjectToOpen) return;
    // The inventory owns the item; let it take the item out of the bar.
    if (comp && comp->cls())
        if (const OpInfo* op = comp->cls()->op("removeFromInventory")) op->call(comp, {});
    open();
}

void Exit::open() {
    if (isOpened) return;
    AdsManager::Instance()->ShowInterstitialDelayed();
    isOpened = true;
    if (door)
        if (auto* anim = door->get<Animator>()) anim->setTrigger("open");
    if (arrow) arrow->setActive(true);
    if (exitButton) exitButton->setActive(true);
    if (soundBeep) soundBeep->play();
    if (soundOpen) soundOpen->play();
    if (exitBackground) exitBackground->setActive(true);

    ProgressManager* progress = ProgressManager::Instance();
    // On a replay of a completed level the door still opens with its effects, but saved progress
    // is left alone.
    if (progress->getLevelState(levelId) == State::Opened) return;
    progress->setLevelState(levelId, State::Opened);
    // Opening level 4 marks 4 Opened, 5 Available and makes 5 the last level. If 5 is already
    // Opened it is not lowered to Available, and the last level stays 4 as set in onCreate.
    if (progress->getLevelState(levelId + 1) != State::Opened) {
        progress->setLevelState(levelId + 1, State::Available);
        progress->setLastLevel(levelId + 1);
    }
}

void ExitButton::OnTouchClick() {
    if (!exit) {
        log::error("ExitButton on '" + object()->path() + "' has no exit");
        return;
    }
    int next = exit->levelId + 1;
    // With 20 levels, the exit of level 19 loads 20 and the exit of level 20 returns to the menu.
    // The menu is also the way out when loadLevel reports failure.
    if (next <= ScenesManager::getLevelsCount()) {
        if (!ProgressManager::Instance()->loadLevel(next)) ScenesManager::Instance()->changeScene("MainMenu");
    } else {
        ScenesManager::Instance()->changeScene("MainMenu");
    }
}

void ExitEvents::open() {
    if (exit) exit->open();
}
void ExitEvents::touchableEnable() {
    if (exit) exit->touchableEnable();
}
void ExitEvents::touchableDisable() {
    if (exit) exit->touchableDisable();
}

// Input scripts ask whether the running level's door has opened ("expect open").
static const bool exitHookInstalled = [] {
    scriptHooks().exitOpened = [] {
        // Looked up on each call, so the answer follows the current scene; with no exit found it
        // is false.
        SceneObject* o = engine().findAny("Exit");
        Exit* e = o ? o->get<Exit>() : nullptr;
        return e && e->isOpened;
    };
    return true;
}();

}  // namespace lk

using lk::Exit;
using lk::ExitButton;
using lk::ExitEvents;
LK_CLASS(Exit, lk::Component);
LK_FIELDS(Exit, isTouchToOpen, requiredObjectToOpen, door, arrow, exitButton, exitBackground, soundBeep, soundOpen);
LK_OPS(Exit, open, openDelayed, openDelayed_05, openDelayed_1, openDelayed_2, touchableEnable, touchableDisable, OnTouchClick);
// The argument is passed on unconverted, so both kinds of sender reach the same handler.
LK_OP_FN(Exit, "OnInventoryClick", 1, [](Exit& e, const lk::Arg& a) { e.OnInventoryClick(a); });
LK_CLASS(ExitButton, lk::Component);
LK_FIELDS(ExitButton, exit);
LK_OPS(ExitButton, OnTouchClick);
LK_CLASS(ExitEvents, lk::Component);
LK_FIELDS(ExitEvents, exit);
LK_OPS(ExitEvents, open, touchableEnable, touchableDisable);
