#pragma once
#include <vector>
#include "engine/core/Component.h"

namespace lk {

class BoxCollider2D;

// A step-by-step hint: one step shown at a time, or only the help button.
class HelpLevel003 : public Component {
public:
    std::vector<SceneObject*> arrHelp;
    SceneObject* helpButton = nullptr;
    int currentStep = 0;

    void start() override;
    void showHelp(int step);
    void hideButtonHelp();
    void nextHelp();
    void hideAllHelp();
    void hideAllHelpDelayd_3();
};

// Hides the hint while the torch is held.
class HelpTouchUpDownLevel003 : public Component {
public:
    SceneObject* mainHelp = nullptr;
    void OnTouchDown();
    void OnTouchUp();
};

// On the mummy: groans now and then; a burning torch sets it alight and opens the door.
class Level003Listener : public Component {
public:
    std::vector<SceneObject*> fire;
    SceneObject* hand1 = nullptr;
    SceneObject* hand2 = nullptr;
    SceneObject* torchFire = nullptr;
    SceneObject* particle1 = nullptr;
    SceneObject* particle2 = nullptr;
    SceneObject* particle3 = nullptr;
    HelpLevel003* help = nullptr;
    BoxCollider2D* torch1Collider = nullptr;
    BoxCollider2D* torch2Collider = nullptr;
    // Shown while a groan plays, so the sound can be seen too.
    SceneObject* groan = nullptr;

    void start() override;
    void playMummySound();
    void hideGroan();
    void fireMummy();
    void hideMummy();
    void offMummy();
    void deactivateTorch();
};

class Torch : public Component {
public:
    SceneObject* fire = nullptr;
    void start() override;
    void Fire();
};

}  // namespace lk
