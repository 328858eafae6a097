#pragma once
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace lk {

// The egg: laid by one of three chickens at random, falls faster after every catch.
class EggLevel016 : public Component {
public:
    SceneObject* pail = nullptr;
    SceneObject* chicken_L = nullptr;
    SceneObject* chicken_R = nullptr;
    SceneObject* chicken_C = nullptr;
    float pailWith = 0.5f;
    float speed = 2.0f;

    void start() override;
    void update() override;
    void StartEgg();
    void ChickenScale();
};

// The pail: tilting the device rolls it along the floor; it counts the eggs it catches.
class PailLevel016 : public Component {
public:
    float speed = 0.05f;
    SceneObject* label = nullptr;
    int eggCount = 0;
    bool isTouch = false;

    void OnTouchDown();
    void OnTouchUp();
    void fixedUpdate() override;
    void eggAdd();
    void eggRemove();

private:
    void showCount();
};

// The sideways tilt of the device; on the desktop the left and right arrow keys stand for it.
float tiltX016();

}  // namespace lk
