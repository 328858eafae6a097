#pragma once
#include "engine/core/Component.h"

namespace lk {

// An on/off UI widget. Holds the state; drawing and click handling come with the UI toolkit.
class Toggle : public Component {
public:
    bool isOn = false;
    void setIsOn(bool on) { isOn = on; }
};

}  // namespace lk
