#pragma once
#include <string>
#include <vector>
#include "engine/core/Component.h"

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

    void onDestroy() override;
};

}  // namespace lk
