#include "scripts/levels/anim/TweenContinuousRotation.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace lk {

void TweenContinuousRotation::fixedUpdate() {
    if (!rotate) return;
    // About its own axes: the step turn comes after the current rotation.
    object()->setLocalRotation(glm::normalize(object()->localRotation() * eulerToQuat(eulerAngles)));
}

}  // namespace lk

using lk::TweenContinuousRotation;
LK_COMPONENT(TweenContinuousRotation, lk::Component) {
    c.field("rotate", &TweenContinuousRotation::rotate)
        .field("eulerAngles", &TweenContinuousRotation::eulerAngles)
        .op("play", &TweenContinuousRotation::play)
        .op("stop", &TweenContinuousRotation::stop);
}
