#pragma once
#include "engine/core/Component.h"

namespace lk {

// Two-state sound switch on a toggle: on means silent.
class ButtonSound : public Component {
public:
    void start() override;
    void OnClick();
};

}  // namespace lk
