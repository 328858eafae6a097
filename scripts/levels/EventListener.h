#pragma once
#include "engine/core/Registry.h"

namespace lk {

// Base of every listener: runs a scene-configured callback list when its event happens.
class EventListener : public Component {
public:
    CallbackList events;
    bool clearAfterExecuting = false;

    void executeEvents();
};

}  // namespace lk
