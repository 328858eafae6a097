#pragma once
#include "scripts/levels/EventListener.h"
#include "engine/core/Types.h"

namespace lk {

// Runs its callback list when the device is shaken: a jump of the acceleration on one axis
// against its smoothed value. Ctrl+T shakes on the desktop.
class ShakeListener : public EventListener {
public:
    float requiredShake = 2.0f;
    float lowPassKernelWidthInSeconds = 1.0f;
    bool removeAfterShake = false;

    void onCreate() override;
    void update() override;
    void fixedUpdate() override;
    void shake();

    Vec3 smoothed() const { return lowPassValue; }

private:
    float accelerometerUpdateInterval = 1.0f / 60.0f;
    float LowPassFilterFactor = 1.0f / 60.0f;
    Vec3 lowPassValue{0, 0, 0};
    Vec3 acc{0, 0, 0};
    Vec3 deltaAcc{0, 0, 0};
    bool keyShake_ = false;  // Ctrl+T seen in a frame, waiting for the next step
};

}  // namespace lk
