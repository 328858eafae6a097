#pragma once
#include "engine/core/Component.h"

namespace lk {

// The hidden spot: the first touch shows it and opens the door.
class OpenDoor005 : public Component {
public:
    void OnTouchDown();
};

}  // namespace lk
