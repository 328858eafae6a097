/*
 * Registers the listener's fields and callable methods; its logic is inline in the header.
 */
#include "scripts/levels/TouchListener.h"

using lk::TouchListener;
LK_CLASS(TouchListener, lk::EventListener);
LK_FIELDS(TouchListener, isTouch, trigger);
LK_OPS(TouchListener, OnTouchClick, OnTouchDown, OnTouchUp, touchableEnable, touchableDisable);
