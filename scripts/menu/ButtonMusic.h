#pragma once
#include "engine/core/Component.h"

namespace lk {

// Music switch on a toggle: on means the music is off.
class ButtonMusic : public Component {
public:
    void onCreate() override;
    void OnClick();
};

}  // namespace lk
