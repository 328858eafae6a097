#include "app/Recorder.h"
#include <cmath>
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"

namespace lk {

bool InputRecorder::open(const std::string& path, bool device, std::string& err) {
    f_ = std::fopen(path.c_str(), "w");
    if (!f_) { err = "cannot write " + path; return false; }
    device_ = device;
    std::fprintf(f_, "# recorded session%s\n", device ? " (replay with --device)" : "");
    return true;
}

void InputRecorder::emit(const std::string& line) {
    if (!f_) return;
    std::fprintf(f_, "%s\n", line.c_str());
    std::fflush(f_);  // a session that ends abruptly still leaves its script
    ++lines_;
}

void InputRecorder::flushWait() {
    if (idle_ <= 0) return;
    char b[64];
    std::snprintf(b, sizeof b, "wait %.6g", idle_ / 60.0);
    emit(b);
    idle_ = 0;
}

void InputRecorder::flushHold() {
    if (holdKey_.empty() || holdFrames_ <= 0) { holdKey_.clear(); holdFrames_ = 0; return; }
    char b[64];
    std::snprintf(b, sizeof b, "key %s %.6g", holdKey_.c_str(), holdFrames_ / 60.0);
    emit(b);
    holdKey_.clear();
    holdFrames_ = 0;
}

void InputRecorder::scene(const std::string& name) {
    flushWait();
    flushHold();
    // a scene file's path may hold spaces or '#': quoted, it stays one name
    bool quote = name.find_first_of(" \t#") != std::string::npos && name.find('"') == std::string::npos;
    emit("scene " + (quote ? "\"" + name + "\"" : name));
    down_ = false;
    keys_.clear();
}

void InputRecorder::seed(std::uint64_t s) {
    flushWait();
    flushHold();
    emit("seed " + std::to_string(s));
}

static std::string worldPoint(Vec2 screen) {
    Vec3 w = Camera::main()->screenToWorld(screen);
    char b[64];
    std::snprintf(b, sizeof b, "%.4f %.4f", w.x, w.y);
    return b;
}

void InputRecorder::frame(const RawInput& raw) {
    if (!f_) return;
    // the pointer: the mouse, or on the phone path the first finger
    bool down = raw.mouseDown;
    Vec2 pos = raw.mousePos;
    if (device_) {
        down = false;
        for (auto& fg : raw.fingers)
            if (fg.id == 0) { down = fg.down; pos = fg.pos; }
    }
    std::string cmd;
    if (down && !down_) cmd = "press " + worldPoint(pos);
    else if (down && down_ && pos != pos_) cmd = "move " + worldPoint(pos) + " 1";
    else if (!down && down_) cmd = "release";
    // keys the game reads: Back, shake, the tilt arrows (held keys become one press each)
    std::string key, newHold;
    for (auto& k : raw.keysHeld)
        if (!keys_.count(k)) {
            if (k == "escape") key = "key back";
            else if (k == "t" && raw.keysHeld.count("ctrl")) key = "key ctrl+t";
            else if (k == "left" || k == "right" || k == "up" || k == "down") newHold = k;
        }
    bool holding = !holdKey_.empty() && raw.keysHeld.count(holdKey_);
    if (device_ && raw.acceleration != accel_ && std::fabs(raw.acceleration.x) + std::fabs(raw.acceleration.y) > 2.5f && key.empty())
        key = "shake";
    keys_ = raw.keysHeld;
    accel_ = raw.acceleration;
    down_ = down;
    pos_ = pos;
    if (cmd.empty() && key.empty() && newHold.empty()) {
        if (holding) ++holdFrames_;
        else if (!holdKey_.empty()) { flushHold(); ++idle_; }
        else ++idle_;
        return;
    }
    flushWait();
    flushHold();
    if (!newHold.empty()) { holdKey_ = newHold; holdFrames_ = 1; }
    // each of these commands runs one frame of its own, as this frame did
    if (!cmd.empty()) emit(cmd);
    if (!key.empty()) emit(key);
}

void InputRecorder::close() {
    if (!f_) return;
    flushWait();
    flushHold();
    std::fclose(f_);
    f_ = nullptr;
}

}  // namespace lk
