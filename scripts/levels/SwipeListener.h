#pragma once
#include "scripts/levels/EventListener.h"
#include "engine/core/Types.h"

namespace lk {

// Runs its callback list when a swipe of more than 50 pixels goes in its direction.
class SwipeListener : public EventListener {
public:
    enum class Direction { LEFT = 0, RIGHT = 1, UP = 2, DOWN = 3 };
    Direction direction = Direction::LEFT;

    void OnTouchDown(Vec2 point);
    void OnTouchUp(Vec2 point);

    // The direction of a swipe by d pixels; false for none (too short, or straight up).
    static bool directionOf(Vec2 d, Direction& out);

private:
    Vec2 swipeStartPos{0, 0};
};

}  // namespace lk
