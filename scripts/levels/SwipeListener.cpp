#include "scripts/levels/SwipeListener.h"
#include <cmath>
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace lk {

// Sectors of the clockwise angle from up: RIGHT (45, 135], DOWN (135, 225], LEFT (225, 315],
// UP (315, 360] or (0, 45]; exactly 0 (straight up) is none. Decided by comparing the
// components instead of through acos, so a drag along a diagonal lands in the same sector
// every time instead of on whichever side rounding puts it.
bool SwipeListener::directionOf(Vec2 d, Direction& out) {
    const double dx = d.x, dy = d.y;
    if (dx * dx + dy * dy <= 50.0 * 50.0) return false;
    const double ax = std::fabs(dx);
    if (dx > 0) {
        if (dy >= ax) out = Direction::UP;
        else if (dy >= -ax) out = Direction::RIGHT;
        else out = Direction::DOWN;
        return true;
    }
    if (dx < 0) {  // angle runs from 360 down to 180 on this side
        if (dy > ax) out = Direction::UP;
        else if (dy > -ax) out = Direction::LEFT;
        else out = Direction::DOWN;
        return true;
    }
    if (dy < 0) { out = Direction::DOWN; return true; }  // straight down: 180
    return false;                                        // straight up: 0
}

void SwipeListener::OnTouchDown(Vec2 point) { swipeStartPos = point; }

void SwipeListener::OnTouchUp(Vec2 point) {
    Direction d;
    if (!directionOf(point - swipeStartPos, d) || d != direction) return;
    static const MsgId onShake = intern("OnShake");  // a hook levels may answer
    object()->send(onShake);
    executeEvents();
}

}  // namespace lk

LK_ENUM_NAMES(lk::SwipeListener::Direction, {"LEFT", 0}, {"RIGHT", 1}, {"UP", 2}, {"DOWN", 3})

using lk::SwipeListener;
LK_CLASS(SwipeListener, lk::EventListener);
LK_FIELDS(SwipeListener, direction);
LK_OPS(SwipeListener, OnTouchDown, OnTouchUp);
