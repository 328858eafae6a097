#pragma once
#include <vector>
#include "engine/core/Component.h"

namespace lk {

// The man is finished part by part; with every part on, he walks out through the door.
class Level011Listener : public Component {
public:
    SceneObject* leg_right = nullptr;
    SceneObject* leg_left = nullptr;
    SceneObject* jaket = nullptr;
    SceneObject* pen = nullptr;
    SceneObject* man = nullptr;

    void showLegRight() { show(leg_right); }
    void showLegLeft() { show(leg_left); }
    void showJaket() { show(jaket); }
    void showPen() { show(pen); }

private:
    void show(SceneObject* part);
    bool complete() const;
};

// Step-by-step help: the button shows the current step for a while, then the next one is due.
class HelpLevel011 : public Component {
public:
    std::vector<SceneObject*> arrHelp;
    SceneObject* helpButton = nullptr;
    int currentStep = 0;

    void showHelp(int step);
    void hideButtonHelp();
    void nextHelp();
    void hideAllHelp();
    void hideAllHelpDelayd_3();
};

}  // namespace lk
