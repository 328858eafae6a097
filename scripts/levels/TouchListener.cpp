#include "scripts/levels/TouchListener.h"

using lk::TouchListener;
LK_COMPONENT(TouchListener, lk::EventListener) {
    c.field("isTouch", &TouchListener::isTouch)
        .field("trigger", &TouchListener::trigger)
        .op("OnTouchClick", &TouchListener::OnTouchClick)
        .op("OnTouchDown", &TouchListener::OnTouchDown)
        .op("OnTouchUp", &TouchListener::OnTouchUp)
        .op("touchableEnable", &TouchListener::touchableEnable)
        .op("touchableDisable", &TouchListener::touchableDisable);
}
