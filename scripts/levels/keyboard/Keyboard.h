/*
 * Declares the keyboard, its keys, the two buttons that show and hide it, and the listener that
 * runs an event list once the answer is accepted.
 */
#pragma once
#include <string>
#include "engine/core/Registry.h"
#include "scripts/levels/EventListener.h"

namespace lk {

class TextMesh;
class AudioSource;

// An on-screen keyboard for typed answers; the answer and keys are configured in the scene.
class KeyboardEngine : public Component {
public:
    std::string password;
    Component* solutionListener = nullptr;
    // Counted in characters, not bytes, and tested before a key's text is added.
    int maxLenght = 9;
    // Text typed so far; a value set in the scene shows at creation.
    std::string solution;
    TextMesh* label = nullptr;
    AudioSource* soundError = nullptr;
    // Played by show() and hide().
    AudioSource* soundSuccess = nullptr;
    SceneObject* keyboardButton = nullptr;

    void onCreate() override;
    bool push(const std::string& value);
    void reset();
    void show();
    void hide();

private:
    void checkSolution();
    void success();
    void showSolution();
};

class KeyboardButton : public Component {
public:
    KeyboardEngine* keyboard = nullptr;
    // Text to append, or "reset" or "enter" as a command.
    std::string value;
    void OnTouchClick();
};

class ShowKeyboard : public Component {
public:
    KeyboardEngine* keyboardEngine = nullptr;
    void OnTouchClick();
};

class HideKeyboard : public Component {
public:
    KeyboardEngine* keyboardEngine = nullptr;
    void OnTouchClick();
};

class KeyboardSolutionListener : public EventListener {
public:
    void OnKeyboardSuccess() { executeEvents(); }
};

}  // namespace lk
