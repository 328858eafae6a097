#pragma once
// A part of the engine that keeps state from frame to frame (the clip table, tweens, the ad
// network, the UI's held pointers, the last draw list). The engine owns one of each: made on
// first use (Engine::service<T>()), brought back to a fresh run's state by Engine::reset(),
// destroyed with the engine after its objects. What the platform or the command line set up
// (a mode, a seed) is kept across a reset; what a run left behind is not.

namespace lk {

class Service {
public:
    virtual ~Service() = default;
    virtual void engineReset() = 0;
};

}  // namespace lk
