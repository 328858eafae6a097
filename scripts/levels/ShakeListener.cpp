#include "scripts/levels/ShakeListener.h"
#include <algorithm>
#include <cmath>
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace lk {

void ShakeListener::onCreate() {
    LowPassFilterFactor = accelerometerUpdateInterval / lowPassKernelWidthInSeconds;
}

// The key press lives for one frame, but a frame may have no physics step or several: note
// it here and let the next step take it exactly once.
void ShakeListener::update() {
    const Input& in = engine().input();
    if (in.key("ctrl") && in.keyDown("t")) keyShake_ = true;
}

void ShakeListener::fixedUpdate() {
    if (keyShake_) {
        keyShake_ = false;
        shake();
    }
    acc = engine().input().acceleration();
    // A zero or negative kernel width gives an infinite or negative factor: clamped to
    // following the raw value at once, or not at all.
    float f = LowPassFilterFactor;
    f = std::isnan(f) ? 1.0f : std::clamp(f, 0.0f, 1.0f);
    lowPassValue = lowPassValue + (acc - lowPassValue) * f;
    deltaAcc = acc - lowPassValue;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(deltaAcc[i]) >= requiredShake) shake();
}

void ShakeListener::shake() {
    log::info("Shake");
    static const MsgId onShake = intern("OnShake");  // a hook levels may answer
    send(onShake);
    executeEvents();
    if (removeAfterShake) engine().destroy(this);
}

}  // namespace lk

using lk::ShakeListener;
LK_CLASS(ShakeListener, lk::EventListener);
LK_FIELDS(ShakeListener, requiredShake, lowPassKernelWidthInSeconds, removeAfterShake);
LK_OPS(ShakeListener, shake);
