#pragma once
#include "engine/core/Component.h"

namespace lk {

// Plays its object's sound on the touch messages its flags name.
class SoundClickListener : public Component {
public:
    bool touchable = true;
    bool onDown = false;
    bool onUp = false;
    bool onClick = true;

    void OnTouchDown() { if (touchable && onDown) play(); }
    void OnTouchUp() { if (touchable && onUp) play(); }
    void OnTouchClick() { if (touchable && onClick) play(); }
    void play();
    void touchableEnable() { touchable = true; }
    void touchableDisable() { touchable = false; }
};

}  // namespace lk
