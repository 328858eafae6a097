/*
 * Funnels three touch messages through one private check, which runs the inherited callback list
 * when touch is enabled and the message is the configured trigger.
 */
#pragma once
#include "scripts/levels/EventListener.h"
#include "scripts/levels/TouchMethod.h"

namespace lk {

// Runs its callback list on one touch message.
class TouchListener : public EventListener {
public:
    bool isTouch = true;
    TouchMethod trigger = TouchMethod::OnTouchClick;

    void OnTouchClick() { on(TouchMethod::OnTouchClick); }
    void OnTouchDown() { on(TouchMethod::OnTouchDown); }
    void OnTouchUp() { on(TouchMethod::OnTouchUp); }
    void touchableEnable() { isTouch = true; }
    void touchableDisable() { isTouch = false; }

private:
    void on(TouchMethod m) {
        // With the default trigger, down and up do nothing and the click runs the list.
        if (isTouch && trigger == m) executeEvents();
    }
};

}  // namespace lk
