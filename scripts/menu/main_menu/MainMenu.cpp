/*
 * Holds the main menu's buttons: continue, quit, the language letter and the sliding panels. The
 * privacy, level list and back buttons share MenuPanels, which finds three panels by name and
 * tweens them so that one is brought to the centre while the others are sent aside. Their start
 * methods must run before any slide, since they record the positions the panels return to.
 * Quitting works by a button, by a full click on an object's collider, or by pressing Back twice.
 */
#include "scripts/menu/main_menu/MainMenu.h"
#include <algorithm>
#include <iterator>
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/System.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/Tween.h"
#include "scripts/App.h"
#include "scripts/managers/ProgressManager.h"
#include "scripts/managers/ScenesManager.h"

namespace lk {

void ButtonContinue::OnClick() {
    ProgressManager* pm = ProgressManager::Instance();
    int id = pm->getLastLevel();
    int count = ScenesManager::getLevelsCount();
    // A number within the count is used as it is. With 131 levels a stored 132 starts from pick
    // 131, and the loop replaces it with the lowest Available level, if there is one.
    if (id > count) {
        // the last level is done: the first level still waiting, else the last one
        int pick = id - 1;
        for (int n = 1; n <= count; ++n)
            if (pm->getLevelState(n) == ProgressManager::LevelState::Available) { pick = n; break; }
        id = pick;
    }
    ScenesManager::Instance()->changeScene(ScenesManager::Instance()->getLevelById(id));
}

void ExitGame::OnClick() { quitApplication(); }

// Quits only when press and release both hit this object's collider, so dragging onto it or off it
// does nothing.
void ExitGame::update() {
    Input& in = engine().input();
    if (in.mouseButtonDown()) {
        Collider2D* c = Physics2D::hitScreen(in.mousePosition());
        pressedOnMe_ = c && c->object() == object();
    } else if (in.mouseButtonUp()) {
        Collider2D* c = Physics2D::hitScreen(in.mousePosition());
        bool over = c && c->object() == object();
        if (pressedOnMe_ && over) quitApplication();
        // Cleared on any release, so an old press cannot pair with a later one.
        pressedOnMe_ = false;
    }
}

void ExitGameWithoutAds::OnClick() { quitApplication(); }

void HideAdsBanner::OnClick() { if (hidenObject) hidenObject->setActive(false); }

void LanguageSelectorMenu::start() {
    std::string l = engine().systemLanguage;
    // --lang and the environment may give a locale code ("uk", "pt_BR.UTF-8") instead of a name
    static const char* const kNames[] = {"Russian", "Ukrainian", "Belarusian", "French", "Turkish",
                                         "German", "Portuguese", "Spanish", "Italian", "English"};
    // Only a value that is not one of the known names goes through the locale conversion;
    // "Russian" is already in its final form.
    if (std::none_of(std::begin(kNames), std::end(kNames), [&](const char* n) { return l == n; }))
        l = languageFromLocale(l);
    // English stays chosen for any language not matched below.
    SceneObject* show = letterEn;
    if (l == "Russian" || l == "Ukrainian" || l == "Belarusian") show = letterRu;
    else if (l == "French") show = letterFr;
    else if (l == "Turkish") show = letterTr;
    else if (l == "German") show = letterDe;
    else if (l == "Portuguese") show = letterPt;
    else if (l == "Spanish") show = letterEs;
    else if (l == "Italian") show = letterIt;
    // At most one letter is left active. If the chosen letter is not set in the scene, the others
    // are still hidden.
    for (SceneObject* o : {letterEn, letterRu, letterFr, letterTr, letterDe, letterPt, letterEs, letterIt})
        if (o) o->setActive(o == show);
}

void MenuPanels::find() {
    privacyPolicyPanel = engine().findAny("Privaci_polici_panel");
    main_buttons = engine().findAny("main_buttons");
    level_menu_buttons = engine().findAny("LevelListPanel");
}

// A panel that find did not locate is null and is simply skipped, so the other panels still move.
void MenuPanels::move(SceneObject* o, const Vec3& to) {
    if (o) Tween::moveLocal(o, to, 0.2f);
}

void PrivaciPolicyButton::start() {
    find();
    if (level_menu_buttons) levelsMenuStartPosition = level_menu_buttons->localPosition();
}
void PrivaciPolicyButton::OnClick() {
    // The level list goes back to its recorded place first, as it may be the panel now in the
    // centre; the main buttons leave to the left.
    move(level_menu_buttons, levelsMenuStartPosition);
    move(main_buttons, Vec3(-500, 0, 0));
    move(privacyPolicyPanel, Vec3(0, 0, 0));
}

void PrivacyPolicyBackButton::start() {
    find();
    // Both side panels are recorded because this button clears the centre whichever of them is
    // there, then brings the main buttons back to it.
    if (privacyPolicyPanel) privacyPolicyStartPosition = privacyPolicyPanel->localPosition();
    if (level_menu_buttons) levelsMenuStartPosition = level_menu_buttons->localPosition();
}
void PrivacyPolicyBackButton::OnClick() {
    move(privacyPolicyPanel, privacyPolicyStartPosition);
    move(level_menu_buttons, levelsMenuStartPosition);
    move(main_buttons, Vec3(0, 0, 0));
}

void ShowLevelsMenuInMainMenu::start() {
    find();
    if (privacyPolicyPanel) privacyPolicyStartPosition = privacyPolicyPanel->localPosition();
}
void ShowLevelsMenuInMainMenu::OnClick() {
    // The reverse of the privacy button: that panel goes home and the level list takes the centre.
    move(privacyPolicyPanel, privacyPolicyStartPosition);
    move(main_buttons, Vec3(-500, 0, 0));
    move(level_menu_buttons, Vec3(0, 0, 0));
}

void MainMenuBackButtom::start() { engine().keepScreenAwake = true; }

// Quits on two Back presses within about a second. The first press starts the timer; a second at
// 0.6 s makes clickCount 2 and quits, while one at 1.4 s finds the count already reset and acts as
// a first press again.
void MainMenuBackButtom::update() {
    try {
        if (engine().input().keyDown("escape")) {
            exit = true;
            ++clickCount;
            // A click still sounding is not restarted by the second press.
            if (clickAudio && !clickAudio->isPlaying()) clickAudio->play();
        }
    } catch (const std::exception& e) {
        log::info(std::string("ExitGame.class Error") + e.what());
    }
    if (exit) time += engine().deltaTime();
    // The timeout is checked before the count, so a press in the very frame the time runs out is
    // dropped with the rest.
    if (time > 1.0f) {
        exit = false;
        time = 0;
        clickCount = 0;
    } else if (clickCount == 2) {
        quitApplication();
    }
}

}  // namespace lk

using namespace lk;
LK_CLASS(ButtonContinue, lk::Component);
LK_OPS(ButtonContinue, OnClick);
LK_CLASS(ExitGame, lk::Component);
LK_OPS(ExitGame, OnClick);
LK_CLASS(ExitGameWithoutAds, lk::Component);
LK_OPS(ExitGameWithoutAds, OnClick);
LK_CLASS(HideAdsBanner, lk::Component);
LK_FIELDS(HideAdsBanner, hidenObject);
LK_OPS(HideAdsBanner, OnClick);
LK_CLASS(LanguageSelectorMenu, lk::Component);
LK_FIELDS(LanguageSelectorMenu, letterEn, letterRu, letterFr, letterTr, letterDe, letterPt, letterEs, letterIt);
LK_CLASS(PrivaciPolicyButton, lk::Component);
LK_OPS(PrivaciPolicyButton, OnClick);
LK_CLASS(PrivacyPolicyBackButton, lk::Component);
LK_OPS(PrivacyPolicyBackButton, OnClick);
LK_CLASS(ShowLevelsMenuInMainMenu, lk::Component);
LK_OPS(ShowLevelsMenuInMainMenu, OnClick);
LK_CLASS(MainMenuBackButtom, lk::Component);
LK_FIELDS(MainMenuBackButtom, exit, time, clickCount, clickAudio);
