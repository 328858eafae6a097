#pragma once
// Input state of the current frame. The platform layer or a headless script fills a
// RawInput before each frame; the engine derives phases (began/moved/stationary/ended).
#include <string>
#include <vector>
#include <set>
#include "engine/core/Types.h"

namespace lk {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};       // logical pixels, origin bottom left
    Vec2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

// What the outside world says is happening right now.
struct RawInput {
    struct Finger { int id; Vec2 pos; bool down; };
    std::vector<Finger> fingers;       // fingers currently on the screen (or lifted this frame: down=false)
    bool mouseDown = false;            // left button held
    Vec2 mousePos{0, 0};
    Vec2 wheel{0, 0};                  // mouse wheel turned this frame, in notches (y > 0: away from the user)
    std::set<std::string> keysHeld;    // "escape", "left", "right", "up", "down", "ctrl", "t", ...
    Vec3 acceleration{0, 0, -1};
};

class Input {
public:
    // Called by the engine at the start of every frame with the current raw state.
    void beginFrame(const RawInput& raw);

    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return (int)touches_.size(); }
    bool mouseButton(int b = 0) const { return b == 0 && mouseHeld_; }
    bool mouseButtonDown(int b = 0) const { return b == 0 && mouseDown_; }
    bool mouseButtonUp(int b = 0) const { return b == 0 && mouseUp_; }
    Vec2 mousePosition() const { return mousePos_; }
    Vec2 mouseScrollDelta() const { return wheel_; }
    bool key(const std::string& k) const { return keys_.count(k) > 0; }
    bool keyDown(const std::string& k) const { return keys_.count(k) && !prevKeys_.count(k); }
    bool keyUp(const std::string& k) const { return !keys_.count(k) && prevKeys_.count(k); }
    Vec3 acceleration() const { return accel_; }
    bool multiTouchEnabled = true;
    // Set while an overlay (a full-screen ad) takes the input: everything reads as released.
    bool blocked = false;

private:
    std::vector<Touch> touches_;
    std::vector<RawInput::Finger> prevFingers_;
    bool mouseHeld_ = false, mouseDown_ = false, mouseUp_ = false;
    Vec2 mousePos_{0, 0};
    Vec2 wheel_{0, 0};
    std::set<std::string> keys_, prevKeys_;
    Vec3 accel_{0, 0, -1};
};

}  // namespace lk
