#pragma once
// The level list: pages ("stages") of 20 level buttons, paged left and right, two page
// objects taking turns so that the incoming one slides in while the other slides out.
#include <vector>
#include "engine/core/Registry.h"
#include "engine/core/Types.h"

namespace lk {

class AudioSource;
class Image;
class Text;

class LevelButton : public Component {
public:
    Text* LevelNumberLabel = nullptr;
    SceneObject* Closed = nullptr;
    SceneObject* Opened = nullptr;
    SceneObject* Available = nullptr;
    float rotationSpeed = 1;
    SceneObject* wait_updates = nullptr;
    int currentNumber = 1;

    void setLevelNumber(int iLevelNumber);
    void resetButtonNameState(int stage, int indexNumber);
    void UpdateButtonState();
    void OnClick();
};

class Stage : public Component {
public:
    std::vector<LevelButton*> arrButtons;
    static constexpr int buttonsPerStage = 20;
    void setStageNumber(int stageNumber);
};

class LevelSelectMenuButtons : public Component {
public:
    static constexpr int lastStage = 6;
    Stage* stage1 = nullptr;
    Stage* stage2 = nullptr;
    Stage* activeStage = nullptr;
    bool buttonsActive = true;
    float deltaTime = 0.3f;
    AudioSource* audioClick = nullptr;
    // "<" and ">": each is drawn faded where there is no page to turn to.
    Image* leftButton = nullptr;
    Image* rightButton = nullptr;
    float STAGE_DISTANCE = 0;

    void start() override;
    void LeftButtonClick();
    void RightButtonClick();
    void activateButtons();
    void BackToMenuButton() {}
    void settingsButtonClick() {}

private:
    void page(int direction);
    void updatePageButtons();
    struct Look { Color fill, label; };
    Look leftLook_{}, rightLook_{};  // -1: left (previous stage), +1: right (next stage)
};

class ButtonBack : public Component {
public:
    void OnClick();
    void openMenu();
};

}  // namespace lk
