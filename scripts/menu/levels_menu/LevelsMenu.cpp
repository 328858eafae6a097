/*
 * Shows the level list page by page and starts the chosen level. LevelSelectMenuButtons reads the
 * stored stage from GameManager, has one of its two Stage objects number its buttons, and on
 * paging fills the idle Stage and slides both. A Stage turns its page number into level numbers,
 * and a LevelButton draws itself from the state ProgressManager holds for its number. The stored
 * stage is the shared state, so it must be changed before the page and the arrows are redrawn.
 */
#include "scripts/menu/levels_menu/LevelsMenu.h"
#include <algorithm>
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/text/Text.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "scripts/managers/ExtraManager.h"
#include "scripts/managers/GameManager.h"
#include "scripts/managers/ProgressManager.h"
#include "scripts/managers/ScenesManager.h"

namespace lk {

namespace {

using State = ProgressManager::LevelState;

// A look is the UI image on its object; the object itself stays active.
void look(SceneObject* o, bool on) {
    if (!o) return;
    if (auto* img = o->get<Image>()) img->setEnabled(on);
}

void closedAnimation(SceneObject* closed, bool on) {
    if (!closed) return;
    if (auto* a = closed->get<Animator>()) a->setEnabled(on);
}

void label(Text* t, bool on) {
    if (t) t->setEnabled(on);
}

void label(SceneObject* o, bool on) {
    if (o) label(o->get<Text>(), on);
}

}  // namespace

// --- LevelButton ---

void LevelButton::setLevelNumber(int iLevelNumber) {
    currentNumber = iLevelNumber;
    UpdateButtonState();
}

// Both arguments count from 0 while levels count from 1: stage 2, index 4 gives 20 * 2 + 4 + 1 =
// 45.
void LevelButton::resetButtonNameState(int stage, int indexNumber) {
    setLevelNumber(Stage::buttonsPerStage * stage + indexNumber + 1);
}

// The checks run one after another rather than as a chain, and the last one overrides what the
// state checks drew. It has to stay last: a number past the final level also has a state.
void LevelButton::UpdateButtonState() {
    ProgressManager* pm = ProgressManager::Instance();
    if (LevelNumberLabel) LevelNumberLabel->setText(ExtraManager::Instance()->getLevelId(currentNumber));
    // the first level is unlocked the first time the list shows it
    if (currentNumber == 1 && pm->getLevelState(1) == State::Closed) pm->setLevelState(1, State::Available);
    // An Available level shows its bare number with no image; the image named Available is used
    // only past the end of the list.
    if (pm->getLevelState(currentNumber) == State::Available) {
        look(Available, false), look(Opened, false), look(Closed, false);
        closedAnimation(Closed, false);
        label(LevelNumberLabel, true), label(wait_updates, false);
    }
    if (pm->getLevelState(currentNumber) == State::Opened) {
        look(Available, false), look(Opened, true), look(Closed, false);
        closedAnimation(Closed, false);
        label(LevelNumberLabel, true), label(wait_updates, false);
    }
    if (pm->getLevelState(currentNumber) == State::Closed) {
        look(Available, false), look(Opened, false), look(Closed, true);
        label(LevelNumberLabel, true), label(wait_updates, false);
    }
    // Seven pages of 20 make 140 buttons, so with 131 levels numbers 132 to 140 show the waiting
    // text instead of a number.
    if (currentNumber > ScenesManager::getLevelsCount()) {
        look(Available, true), look(Opened, false), look(Closed, false);
        closedAnimation(Closed, false);
        label(LevelNumberLabel, false), label(wait_updates, true);
    }
}

void LevelButton::OnClick() {
    ProgressManager* pm = ProgressManager::Instance();
    if (pm->getLevelState(currentNumber) == State::Closed) return;
    // The state alone is not enough: skipping the final level marks the number after it Available,
    // and no scene stands behind that number.
    if (currentNumber < 1 || currentNumber > ScenesManager::getLevelsCount()) return;
    pm->loadLevel(currentNumber);
    pm->setLastLevel(currentNumber);
}

// --- Stage ---

void Stage::setStageNumber(int stageNumber) {
    for (size_t i = 0; i < arrButtons.size(); ++i) {
        // An empty slot is skipped but still uses up its number, so the buttons after it keep
        // theirs. Stage 3 covers 61 to 80.
        if (!arrButtons[i]) continue;
        arrButtons[i]->currentNumber = buttonsPerStage * stageNumber + (int)i + 1;
        arrButtons[i]->UpdateButtonState();
    }
}

// --- LevelSelectMenuButtons ---

void LevelSelectMenuButtons::start() {
    activeStage = stage1;
    buttonsActive = true;
    GameManager* gm = GameManager::Instance();
    // a stored stage outside the list (an old or damaged store) shows the nearest real one
    int stored = gm->getCurrentStage();
    // A stored 9 becomes 6 and a stored -1 becomes 0; the corrected value is written back because
    // paging counts on from the stored one.
    int shown = std::clamp(stored, 0, lastStage);
    if (shown != stored) gm->setCurrentStage(shown);
    if (stage1) stage1->setStageNumber(shown);
    // Measured from the scene's layout before any paging moves the two pages.
    if (stage1 && stage2)
        STAGE_DISTANCE = stage2->object()->localPosition().x - stage1->object()->localPosition().x;
    // The colours are saved before updatePageButtons first changes them; it starts from these
    // copies, so repeated fading does not add up.
    if (leftButton) leftLook_ = {leftButton->color, leftButton->labelColor};
    if (rightButton) rightLook_ = {rightButton->color, rightButton->labelColor};
    updatePageButtons();
}

void LevelSelectMenuButtons::updatePageButtons() {
    // Faded as a disabled button is, but still a button: a tap there shows it was heard and
    // turns nothing, as it always did.
    auto show = [](Image* img, const Look& look, bool canTurn) {
        if (!img) return;
        img->color = look.fill;
        img->labelColor = look.label;
        if (canTurn) return;
        // Fading darkens the fill to 78 percent and halves its alpha; the label keeps its colour
        // and only loses half its alpha.
        img->color = Color{look.fill.r * 0.78f, look.fill.g * 0.78f, look.fill.b * 0.78f, look.fill.a * 0.5f};
        img->labelColor.a = look.label.a * 0.5f;
    };
    const int stage = GameManager::Instance()->getCurrentStage();
    show(leftButton, leftLook_, stage > 0);
    show(rightButton, rightLook_, stage < lastStage);
}

void LevelSelectMenuButtons::LeftButtonClick() { page(-1); }
void LevelSelectMenuButtons::RightButtonClick() { page(+1); }

// Turns one page, -1 to the left and +1 to the right. Presses are ignored during a slide, at
// either end of the list, or when one of the two pages is missing.
void LevelSelectMenuButtons::page(int direction) {
    GameManager* gm = GameManager::Instance();
    int stage = gm->getCurrentStage();
    if (!buttonsActive) return;
    if (direction < 0 ? stage <= 0 : stage >= lastStage) return;
    if (!stage1 || !stage2) return;
    buttonsActive = false;
    // The lock lasts deltaTime, the same time as the slide below, so a new page turn does not
    // start from half-moved positions.
    invokeLater("activateButtons", deltaTime);
    if (direction < 0) gm->stagePrevious();
    else gm->stageNext();
    updatePageButtons();
    Stage* incoming = activeStage == stage1 ? stage2 : stage1;
    SceneObject* in = incoming->object();
    // Only x is replaced, so the page keeps its own height and depth.
    Vec3 p = in->localPosition();
    // the new page comes in from the side it is paged towards
    in->setLocalPosition(Vec3(direction * STAGE_DISTANCE, p.y, p.z));
    incoming->setStageNumber(gm->getCurrentStage());
    activeStage = incoming;
    Vec3 shift(-direction * STAGE_DISTANCE, 0, 0);
    // Both pages move by the same shift. With a distance of 800, paging right puts the new page at
    // 800 and shifts by -800: it lands on 0 while the old one goes from 0 to -800.
    for (Stage* s : {stage1, stage2}) Tween::moveLocal(s->object(), s->object()->localPosition() + shift, deltaTime);
}

void LevelSelectMenuButtons::activateButtons() { buttonsActive = true; }

// --- ButtonBack ---

void ButtonBack::OnClick() { openMenu(); }
void ButtonBack::openMenu() { ScenesManager::Instance()->changeScene("MainMenu"); }

}  // namespace lk

using namespace lk;

LK_CLASS(LevelButton, lk::Component);
LK_FIELDS(LevelButton, LevelNumberLabel, Closed, Opened, Available, rotationSpeed, wait_updates, currentNumber);
LK_OPS(LevelButton, setLevelNumber, UpdateButtonState, OnClick);

LK_CLASS(Stage, lk::Component);
LK_FIELDS(Stage, arrButtons);
LK_OPS(Stage, setStageNumber);

LK_CLASS(LevelSelectMenuButtons, lk::Component);
LK_FIELDS(LevelSelectMenuButtons, stage1, stage2, buttonsActive, deltaTime, audioClick, leftButton, rightButton);
LK_OPS(LevelSelectMenuButtons, LeftButtonClick, RightButtonClick, activateButtons, BackToMenuButton, settingsButtonClick);

LK_CLASS(ButtonBack, lk::Component);
LK_OPS(ButtonBack, OnClick, openMenu);
