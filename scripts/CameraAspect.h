#pragma once
#include "engine/core/Registry.h"

namespace lk {

// Keeps every camera of the scene at the game's portrait shape (0.6 wide to 1 tall).
class CameraAspect : public Component {
public:
    static constexpr float aspect = 0.6f;
    void start() override;
};

}  // namespace lk
