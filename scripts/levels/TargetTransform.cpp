#include "scripts/levels/TargetTransform.h"
#include "engine/core/Registry.h"

namespace lk {

void TargetTransform::execute() {
    SceneObject* o = object();
    // Parent first: the local values below are relative to the new parent.
    if (parentTransform) o->setParent(parentTransform, true);
    if (isPosition) o->setLocalPosition(position);
    if (isRotation) o->setLocalEuler(rotation);
    if (isScale) o->setLocalScale(scale);
}

}  // namespace lk

using lk::TargetTransform;
LK_CLASS(TargetTransform, lk::Component);
LK_FIELDS(TargetTransform, isPosition, position, isRotation, rotation, isScale, scale, parentTransform);
LK_OPS(TargetTransform, execute);
