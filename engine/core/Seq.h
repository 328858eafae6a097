#pragma once
// Timed sequences as C++20 coroutines:
//   Seq blink() { show(); co_await wait(0.5f); hide(); }
//   startSequence(blink());
#include "engine/core/Coroutine.h"
#include <exception>
#include <utility>

namespace lk {

struct Seq {
    struct promise_type {
        double resumeAt = 0;     // game time at which the sequence continues
        bool nextFrame = false;  // continue on the next frame regardless of time
        bool realtime = false;   // resumeAt is on the unscaled clock
        Seq get_return_object() { return Seq{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;
    Seq() = default;
    explicit Seq(Handle h) : h(h) {}
    Seq(Seq&& o) noexcept : h(std::exchange(o.h, {})) {}
    Seq& operator=(Seq&& o) noexcept {
        if (this != &o) { if (h) h.destroy(); h = std::exchange(o.h, {}); }
        return *this;
    }
    Seq(const Seq&) = delete;
    ~Seq() { if (h) h.destroy(); }
    Handle release() { return std::exchange(h, {}); }
    Handle h;
};

// Awaitables
struct WaitSeconds {
    float seconds;
    bool realtime = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Seq::Handle h) noexcept;
    void await_resume() const noexcept {}
};
inline WaitSeconds wait(float seconds) { return WaitSeconds{seconds, false}; }
inline WaitSeconds waitRealtime(float seconds) { return WaitSeconds{seconds, true}; }
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Seq::Handle h) noexcept { h.promise().nextFrame = true; }
    void await_resume() const noexcept {}
};
inline WaitFrame nextFrame() { return {}; }

}  // namespace lk
