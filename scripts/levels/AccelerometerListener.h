#pragma once
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace lk {

// Tilting the device (the arrow keys on the desktop) pushes the object's rigid body.
class AccelerometerListener : public Component {
public:
    bool isX = true, isY = true;
    float power = 1.0f;

    void onCreate() override;
    void update() override;

    Vec2 currentForce() const { return force; }

private:
    Vec2 force{0, 0};
    bool isDesktop = true;
};

}  // namespace lk
