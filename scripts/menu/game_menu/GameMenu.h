#pragma once
// The in-level menu: a panel "main_menu" that slides over the level, its pause button and the
// restart, skip and main-menu buttons inside it.
#include <string>
#include "engine/core/Registry.h"

namespace lk {

class Text;
class TweenPosition;
class Exit;

class ToolboxMenu : public Component {
public:
    SceneObject* panel = nullptr;
    bool isOpen = false;
    TweenPosition* Open = nullptr;
    TweenPosition* Close = nullptr;
    Text* DOOR_title = nullptr;

    // "DOOR 07" for 7, "DOOR 17", "DOOR 131".
    static std::string doorTitle(int levelId);
    void start() override;
    void OnClick();
    void changeStateMenu();
    void onCopied() override { Open = Close = nullptr; }
};

// The pause button: opens the menu and pauses the level half a second later.
class Settings : public Component {
public:
    bool isMenuShowing = false;
    bool buttonActive = true;

    void start() override;
    void update() override;  // the Back key acts as a click
    void OnClick();
    void onGamePause();
    void activateButton();
};

// True while the in-level menu or the hint panel is over the level (opening, open or still
// sliding away): the level then takes no new touch, wherever it lands.
bool levelCovered();

// Restart, skip and main menu leave the level: a pending pause of the menu that is opening
// must not land after them, or the next scene would start frozen.
void cancelPendingPause();

class RestartLevel : public Component {
public:
    SceneObject* menu_bg = nullptr;
    void start() override;
    void OnClick();
    void restartLevel();
};

class SkipLevel : public Component {
public:
    SceneObject* menu_bg = nullptr;
    Exit* entry = nullptr;
    void start() override;
    void OnClick();
    void showSkipLevel();
};

class MainMenuButton : public Component {
public:
    SceneObject* menu_bg = nullptr;
    void start() override;
    void OnClick();
    void openMenu();
};

}  // namespace lk
