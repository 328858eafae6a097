#pragma once
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace lk {

// Spins the object at a constant rate, a fixed turn per physics step, while switched on.
class TweenContinuousRotation : public Component {
public:
    bool rotate = false;
    Vec3 eulerAngles{0, 0, 0};  // degrees per step about the object's own x, y, z

    void fixedUpdate() override;
    void play() { rotate = true; }
    void stop() { rotate = false; }
};

}  // namespace lk
