#pragma once
#include "engine/core/Component.h"

namespace lk {

class Entity;

// The kitchen: the mouse darts from side to side until it is caught; the cat with the mouse,
// the bell, the milk and the second cat follow.
class Level010Listener : public Component {
public:
    SceneObject* mouse = nullptr;
    SceneObject* cat1 = nullptr;
    SceneObject* bell = nullptr;
    SceneObject* girl = nullptr;
    SceneObject* milk2 = nullptr;
    SceneObject* cat2 = nullptr;
    SceneObject* plac = nullptr;
    Entity* mouseEntity = nullptr;
    int timer = 0;     // frames
    int state = 0;
    int maxTime = 30;  // frames between two dashes of the mouse

    void start() override;
    void update() override;
    void haveMouse();
    void is_bell();
    void showMilk2();
    void showCat2();
    void removePlac();
};

// The bell: rung before the cat has the mouse it only scares the girl; afterwards it sends
// her off and frees the milk.
class BellLevel010 : public Component {
public:
    SceneObject* girl = nullptr;
    Level010Listener* levelListener = nullptr;

    void start() override;
    void OnTouchDown();
    void imScared();
    void colliderMilk2Enable();
};

}  // namespace lk
