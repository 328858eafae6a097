#pragma once
#include <string>
#include "engine/core/Component.h"

namespace lk {

class Animator;

// Fires one animation trigger; a target for callback lists.
class AnimatorSetTrigger : public Component {
public:
    Animator* animator = nullptr;
    std::string trigger;
    void setTrigger();
};

}  // namespace lk
