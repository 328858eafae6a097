#pragma once
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace lk {

// The object turns about its own screen position by the angle the finger sweeps around it.
class RotateListener : public Component {
public:
    void OnTouchDown(Vec2 point);
    void OnTouchDrag(Vec2 point);

private:
    Vec2 itemPos{0, 0};
    Vec2 dragStart{0, 0};
    Vec2 drag{0, 0};
    Quat startRotation{1, 0, 0, 0};
};

}  // namespace lk
