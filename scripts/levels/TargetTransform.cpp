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
LK_COMPONENT(TargetTransform, lk::Component) {
    c.field("isPosition", &TargetTransform::isPosition)
        .field("position", &TargetTransform::position)
        .field("isRotation", &TargetTransform::isRotation)
        .field("rotation", &TargetTransform::rotation)
        .field("isScale", &TargetTransform::isScale)
        .field("scale", &TargetTransform::scale)
        .field("parentTransform", &TargetTransform::parentTransform)
        .op("execute", &TargetTransform::execute);
}
