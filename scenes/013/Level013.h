#pragma once
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace lk {

// The sleeping guard drops his sword when hit; the sword breaks the board nailed over the door.
class Level013Listener : public Component {
public:
    SceneObject* sword = nullptr;
    SceneObject* man = nullptr;
    SceneObject* desk = nullptr;
    int swordTapCount = 0;

    void sword_attac();
    void desk_attac();
    void animatorSwordDisabl();
};

// The board over the door.
class desk013 : public Component {
public:
    void setAnim1();
};

// The winch: turning it far enough (in drag pixels) lets the bat out.
class RoundDrag013 : public Component {
public:
    float state = 0;
    float maxState = 60;
    Vec2 oldVector{0, 0};
    SceneObject* bat = nullptr;

    void OnTouchDrag(Vec2 point);
};

}  // namespace lk
