#pragma once
#include "engine/core/Component.h"

namespace lk {

class AudioSource;

// The barrel: broken open with an item, it leaves two more items behind.
class BarrelListener007 : public Component {
public:
    SceneObject* barrel2 = nullptr;  // the broken barrel
    SceneObject* inventory1 = nullptr;
    SceneObject* inventory2 = nullptr;
    AudioSource* audioSource = nullptr;
    int tapCount = 0;

    void showBarrel2();
    void resetRotation();
};

// The box: opening it shows the eye and wakes the shovel up for a shake.
class boxListener007 : public Component {
public:
    SceneObject* cap1 = nullptr;  // closed lid
    SceneObject* cap2 = nullptr;  // open lid
    SceneObject* eye = nullptr;
    SceneObject* shovel = nullptr;

    void openCap();
};

// One of the three places in the door panel; the door opens once all three are filled.
class checkFinish007 : public Component {
public:
    SceneObject* eye = nullptr;
    SceneObject* scorobey = nullptr;
    SceneObject* man = nullptr;

    void checkFinish();
};

// The spot the shovel dug: tapped, the hole opens and shows the scarab.
class hole007 : public Component {
public:
    int tapCount = 0;
    SceneObject* scorobey = nullptr;

    void showHole();
};

// "Shake the phone" hint.
class PhoneTilt007 : public Component {
public:
    void start() override;
    void show();
    void hide();
};

// The shovel: a shake drives it into the ground.
class shovel007 : public Component {
public:
    SceneObject* hole = nullptr;

    void showLever();
    void soundPlay();
};

}  // namespace lk
