#pragma once
#include "engine/core/Component.h"

namespace lk {

// The seesaw plank: pressing and releasing it drives the shared animation on "Items".
class DeskLevel001 : public Component {
public:
    void OnTouchDown();
    void OnTouchUp();
};

// The plank is laid, then propped on the log from the inventory; the nose back on the
// sphinx sends it away and opens the door.
class Level001Listener : public Component {
public:
    SceneObject* desk1 = nullptr;
    SceneObject* desk2 = nullptr;
    SceneObject* nose = nullptr;

    void showDesk1();
    void showDesk2();
    void showNose();
};

}  // namespace lk
