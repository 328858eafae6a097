#pragma once
#include "scripts/levels/EventListener.h"
#include "engine/core/Types.h"

namespace lk {

// Rubbing over the object moves its opacity step by step to a target; the next rub after
// that completes it, sets the finish value and runs the callback list.
class WipeListener : public EventListener {
public:
    enum class Parameter { Color_a = 0, Color_Material_a = 1 };
    bool forcedDrag = false;
    Parameter targetParameter = Parameter::Color_a;
    float targetValue = 0;
    float modifier = 0;
    float finishValue = 0;

    void OnTouchDrag();
    void OnTouchDragForced();

    bool complete() const { return isComplete; }

private:
    bool isComplete = false;
    void wipe();
    float getValue() const;
    void setValue(float v);
};

}  // namespace lk
