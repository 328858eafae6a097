/*
 * Turns the raw input snapshot of a frame into touch phases and button and key edges by comparing
 * it with the state kept from the previous call. It has to run once per frame: a second call with
 * the same snapshot would turn Began into Stationary and clear the edges.
 */
#include "engine/core/Input.h"
#include <algorithm>

namespace lk {

void Input::beginFrame(const RawInput& rawIn) {
    RawInput raw = rawIn;
    // Emptying the copy makes held input end in the normal way: a finger that was down is
    // cancelled, a held button reports up, held keys report up. The mouse position and
    // acceleration still pass through.
    if (blocked) { raw.fingers.clear(); raw.mouseDown = false; raw.keysHeld.clear(); raw.wheel = Vec2(0, 0); }
    touches_.clear();
    // Fingers: compare with the previous frame to derive phases.
    for (auto& f : raw.fingers) {
        // Stops after the first finger that produced a touch; a lift that was skipped below does
        // not count.
        if (!multiTouchEnabled && !touches_.empty() ) break;
        auto prev = std::find_if(prevFingers_.begin(), prevFingers_.end(),
                                 [&](const RawInput::Finger& p) { return p.id == f.id && p.down; });
        Touch t;
        t.fingerId = f.id;
        t.position = f.pos;
        if (!f.down) {
            if (prev == prevFingers_.end()) continue;  // never seen down: nothing to end
            t.phase = TouchPhase::Ended;
            t.deltaPosition = f.pos - prev->pos;
        } else if (prev == prevFingers_.end()) {
            t.phase = TouchPhase::Began;
        } else {
            t.deltaPosition = f.pos - prev->pos;
            t.phase = (t.deltaPosition == Vec2(0, 0)) ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        touches_.push_back(t);
    }
    // A finger that vanished without an explicit lift counts as cancelled.
    for (auto& p : prevFingers_) {
        if (!p.down) continue;
        // Matches by id alone, so a finger reported as lifted is not cancelled as well as ended.
        bool still = std::any_of(raw.fingers.begin(), raw.fingers.end(), [&](auto& f) { return f.id == p.id; });
        if (!still) {
            Touch t; t.fingerId = p.id; t.position = p.pos; t.phase = TouchPhase::Canceled;
            touches_.push_back(t);
        }
    }
    prevFingers_.clear();
    for (auto& f : raw.fingers) if (f.down) prevFingers_.push_back(f);

    // The edges need the old mouseHeld_, so they are worked out before it is overwritten.
    mouseDown_ = raw.mouseDown && !mouseHeld_;
    mouseUp_ = !raw.mouseDown && mouseHeld_;
    mouseHeld_ = raw.mouseDown;
    mousePos_ = raw.mousePos;
    wheel_ = raw.wheel;
    prevKeys_ = keys_;
    keys_ = raw.keysHeld;
    accel_ = raw.acceleration;
}

}  // namespace lk
