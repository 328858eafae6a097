#pragma once
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace lk {

// The bell over the key: a tilt swings it aside, and once lifted high enough the key under it
// can be taken.
class BellLevel017 : public Component {
public:
    bool complete = false;
    SceneObject* key = nullptr;
    bool keyActivate = false;

    void start() override;
    void update() override;
    void DragBell();
    void showKey();
};

// The padlock on the door: the key opens it.
class LockLevel017 : public Component {
public:
    SceneObject* bell = nullptr;

    void start() override;
    void openLock();
    void audioPlay();
};

// The rope that hooks the bell to the wheel once it is pulled down.
class RopeLevel017 : public Component {
public:
    bool complete = false;

    void OnTouchDrag();
    void update() override;
};

// The wheel: each drag message turns it and, with bell and rope ready, winds both up.
class RoundLevel017 : public Component {
public:
    float speed = 2;
    Vec2 oldVector{0, 0};
    SceneObject* ball = nullptr;
    SceneObject* rope = nullptr;

    void OnTouchDrag(Vec2 point);
};

// The sideways tilt of the device; on the desktop the left and right arrow keys stand for it.
float tiltX017();

}  // namespace lk
