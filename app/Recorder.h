#pragma once
// Writes an input script of a play session: the raw input of every frame becomes the script
// commands that reproduce it frame for frame (played back at the same fixed 60 frames/s).
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include "engine/core/Input.h"

namespace lk {

class InputRecorder {
public:
    // false with a message when the file cannot be written
    bool open(const std::string& path, bool device, std::string& err);
    // Before the first frame of a scene the player (re)started explicitly.
    void scene(const std::string& name);
    // The generator's seed of the session, so that the script replays it whatever ran before.
    void seed(std::uint64_t s);
    // The raw input the next frame runs with.
    void frame(const RawInput& raw);
    void close();
    ~InputRecorder() { close(); }
    int lines() const { return lines_; }

private:
    void flushWait();
    void emit(const std::string& line);
    FILE* f_ = nullptr;
    bool device_ = false;
    void flushHold();
    long idle_ = 0;  // frames with nothing new, written as one wait
    std::string holdKey_;  // a tilt arrow being held, written when it ends
    long holdFrames_ = 0;
    bool down_ = false;
    Vec2 pos_{0, 0};
    std::set<std::string> keys_;
    Vec3 accel_{0, 0, -1};
    int lines_ = 0;
};

}  // namespace lk
