#pragma once
#include <string>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace lk {

// Small helpers shared by levels and the framework; lives with the scene it was first used in.
class ExtraManager : public Component {
public:
    static inline ExtraManager* instance = nullptr;
    static ExtraManager* Instance();
    // Mouse input and arrow-key tilt instead of touches and the accelerometer.
    static bool isDesktop();

    // Three-digit level key used in preference keys: 5 -> "005", 42 -> "042", 131 -> "131".
    std::string getLevelId(int levelId) const;
    std::vector<SceneObject*> getChildren(const SceneObject* parent) const;

    // Screen hit test: the object of the collider under the point nearest the camera, or none.
    SceneObject* hit(Vec2 screenPos) const { return hit(screenPos, true); }
    SceneObject* hit(Vec2 pos, bool isScreenPos) const;
    // The same, ignoring one object's collider (its enabled flag is restored afterwards).
    SceneObject* hitThroughObject(Vec2 screenPos, SceneObject* throughObject) const {
        return hitThroughObject(screenPos, throughObject, true);
    }
    SceneObject* hitThroughObject(Vec2 pos, SceneObject* throughObject, bool isScreenPos) const;

    void onDestroy() override;
};

}  // namespace lk
