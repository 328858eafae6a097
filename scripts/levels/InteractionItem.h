#pragma once
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace lk {

// An item that acts on whatever object it is released over (OnItemTouch to that object).
class InteractionItem : public Component {
public:
    bool isActive = true;
    void OnTouchUp(Vec2 screenPos);
};

}  // namespace lk
