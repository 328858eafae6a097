#pragma once
#include "engine/core/Registry.h"

namespace lk {

class AudioSource;

class ButtonContinue : public Component {
public:
    void OnClick();
};

class ExitGame : public Component {
public:
    void OnClick();
    void update() override;  // a mouse click released over its own collider quits too
private:
    bool pressedOnMe_ = false;
};

class ExitGameWithoutAds : public Component {
public:
    void OnClick();
};

class HideAdsBanner : public Component {
public:
    SceneObject* hidenObject = nullptr;
    void OnClick();
};

class LanguageSelectorMenu : public Component {
public:
    SceneObject *letterEn = nullptr, *letterRu = nullptr, *letterFr = nullptr, *letterTr = nullptr,
                *letterDe = nullptr, *letterPt = nullptr, *letterEs = nullptr, *letterIt = nullptr;
    void start() override;
};

// The three menu panels; a panel move is a 0.2 s tween of the local position.
struct MenuPanels {
    SceneObject* privacyPolicyPanel = nullptr;
    SceneObject* main_buttons = nullptr;
    SceneObject* level_menu_buttons = nullptr;
    void find();
    static void move(SceneObject* o, const Vec3& to);
};

class PrivaciPolicyButton : public Component, public MenuPanels {
public:
    Vec3 levelsMenuStartPosition{0, 0, 0};
    void start() override;
    void OnClick();
};

class PrivacyPolicyBackButton : public Component, public MenuPanels {
public:
    Vec3 privacyPolicyStartPosition{0, 0, 0};
    Vec3 levelsMenuStartPosition{0, 0, 0};
    void start() override;
    void OnClick();
};

class ShowLevelsMenuInMainMenu : public Component, public MenuPanels {
public:
    Vec3 privacyPolicyStartPosition{0, 0, 0};
    void start() override;
    void OnClick();
};

// Two presses of Back within a second quit the game.
class MainMenuBackButtom : public Component {
public:
    bool exit = false;
    float time = 0;
    int clickCount = 0;
    AudioSource* clickAudio = nullptr;
    void start() override;
    void update() override;
};

}  // namespace lk
