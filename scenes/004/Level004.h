#pragma once
#include "engine/core/Component.h"

namespace lk {

class AudioSource;

// On the camel: the rope is tied, then the whipped camel pulls the statue away.
class LevelListener004 : public Component {
public:
    SceneObject* ropeCamel = nullptr;
    SceneObject* ropeStatue = nullptr;
    SceneObject* rope = nullptr;
    SceneObject* door = nullptr;
    AudioSource* movingSound = nullptr;
    AudioSource* fillSound = nullptr;
    AudioSource* soundWhip = nullptr;

    void start() override;
    void showRope();
    void goCamel();
    void playMoving();
    void playFill();
};

// The door behind the statue: hidden until uncovered, opens the exit on a touch.
class OpenDoor004 : public Component {
public:
    void start() override;
    void OnTouchDown();
};

}  // namespace lk
