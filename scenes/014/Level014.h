#pragma once
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace lk {

// The overgrown clearing: two strokes wipe the grass away, then the camp is built on it item by
// item until the porridge is cooked.
class GrassLevel014 : public Component {
public:
    float alfaCanal = 1;
    SceneObject* sand = nullptr;
    SceneObject* tree2 = nullptr;
    SceneObject* stoun2 = nullptr;
    SceneObject* pan2 = nullptr;
    SceneObject* fire = nullptr;
    SceneObject* par = nullptr;
    SceneObject* ears = nullptr;
    SceneObject* pan3 = nullptr;
    SceneObject* man = nullptr;
    SceneObject* phone = nullptr;
    SceneObject* panEnt = nullptr;
    Vec2 oldPos{0, 0};
    bool isActive = false;

    void OnTouchDown(Vec2 point);
    void OnTouchDrag(Vec2 point);
    void OnTouchUp();

    void showTree2();
    void showStoun2();
    void showPan2();
    void showFire();
    void showEars();
    void showPan3();

private:
    bool grassGone() const { return alfaCanal < 0.2f; }
    void useUpItem();
    void startCooking(bool playSteam);
};

// A hare that hops about until it is touched.
class hare_level014 : public Component {
public:
    void OnTouchDown();
};

// The pan up in the tree; shaking brings it down.
class PanLevel014 : public Component {
public:
    bool panInScene = false;
    void showPan();
    void PlayMusic();
};

}  // namespace lk
