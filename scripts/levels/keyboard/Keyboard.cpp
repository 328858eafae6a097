/*
 * Collects typed keys into a solution and compares it with the password when the enter key
 * arrives. KeyboardButton passes its value to push(), which treats two words as commands and
 * appends other text. A correct answer triggers the animation and sends OnKeyboardSuccess; a wrong
 * one plays the error sound and clears the text.
 */
#include "scripts/levels/keyboard/Keyboard.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/text/Text.h"

namespace lk {

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): the two bytes C3 A9 count as
// one.
static size_t codePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) if ((c & 0xC0) != 0x80) ++n;
    return n;
}

void KeyboardEngine::onCreate() { showSolution(); }

void KeyboardEngine::showSolution() {
    if (label) label->text = solution;
}

bool KeyboardEngine::push(const std::string& value) {
    // Commands return true even for a wrong answer, so the key still clicks; false means only that
    // the text is full.
    if (value == "reset") { reset(); return true; }
    if (value == "enter") { checkSolution(); return true; }
    // the limit is tested before appending: a multi-character key may end past it
    if ((int)codePoints(solution) >= maxLenght) return false;
    solution += value;
    showSolution();
    return true;
}

void KeyboardEngine::checkSolution() {
    // The match is exact, including case. A correct answer stays on the label, as success() does
    // not clear it.
    if (solution == password) {
        success();
    } else {
        if (soundError) soundError->play();
        reset();
    }
}

void KeyboardEngine::success() {
    log::info("Keyboard: Success!");
    if (keyboardButton) keyboardButton->setActive(false);
    if (auto* a = object()->get<Animator>()) a->setTrigger("success");
    // Without a listener the message goes to the keyboard's own object.
    SceneObject* to = solutionListener ? solutionListener->object() : object();
    to->send("OnKeyboardSuccess");
}

void KeyboardEngine::reset() {
    solution.clear();
    showSolution();
}

// Typed text is untouched by show and hide, so it is still there when the keyboard returns.
void KeyboardEngine::show() {
    if (auto* a = object()->get<Animator>()) a->setTrigger("show");
    if (soundSuccess) soundSuccess->play();
}

void KeyboardEngine::hide() {
    if (auto* a = object()->get<Animator>()) a->setTrigger("hide");
    if (soundSuccess) soundSuccess->play();
}

void KeyboardButton::OnTouchClick() {
    if (!keyboard) return;
    // A refused key stays silent.
    if (keyboard->push(value))
        if (auto* s = object()->get<AudioSource>()) s->play();
}

void ShowKeyboard::OnTouchClick() { if (keyboardEngine) keyboardEngine->show(); }
void HideKeyboard::OnTouchClick() { if (keyboardEngine) keyboardEngine->hide(); }

}  // namespace lk

using namespace lk;
LK_CLASS(KeyboardEngine, lk::Component);
LK_FIELDS(KeyboardEngine, password, solutionListener, maxLenght, solution, label, soundError, soundSuccess, keyboardButton);
LK_OPS(KeyboardEngine, push, reset, show, hide);
LK_CLASS(KeyboardButton, lk::Component);
LK_FIELDS(KeyboardButton, keyboard, value);
LK_OPS(KeyboardButton, OnTouchClick);
LK_CLASS(ShowKeyboard, lk::Component);
LK_FIELDS(ShowKeyboard, keyboardEngine);
LK_OPS(ShowKeyboard, OnTouchClick);
LK_CLASS(HideKeyboard, lk::Component);
LK_FIELDS(HideKeyboard, keyboardEngine);
LK_OPS(HideKeyboard, OnTouchClick);
LK_CLASS(KeyboardSolutionListener, lk::EventListener);
LK_OPS(KeyboardSolutionListener, OnKeyboardSuccess);
