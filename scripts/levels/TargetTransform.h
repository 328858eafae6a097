#pragma once
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace lk {

// Re-parents and places its object; a target for callback lists.
class TargetTransform : public Component {
public:
    bool isPosition = true;
    Vec3 position{0, 0, 0};
    bool isRotation = false;
    Vec3 rotation{0, 0, 0};
    bool isScale = false;
    Vec3 scale{1, 1, 1};
    SceneObject* parentTransform = nullptr;

    void execute();
};

}  // namespace lk
