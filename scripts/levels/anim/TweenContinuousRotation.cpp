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
LK_CLASS(TweenContinuousRotation, lk::Component);
LK_FIELDS(TweenContinuousRotation, rotate, eulerAngles);
LK_OPS(TweenContinuousRotation, play, stop);
