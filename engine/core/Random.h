#pragma once
#include <cstdint>

namespace lk {

// The engine's one random generator (xoshiro128**), seedable so headless runs repeat.
class Random {
public:
    explicit Random(uint64_t seed = 1) { seed_(seed); }
    void seed(uint64_t s) { seed_(s); }
    uint32_t next();
    // [lo, hi) for integers; lo when hi <= lo
    int range(int lo, int hi);
    // [lo, hi] for floats
    float range(float lo, float hi);
    float value() { return (next() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
private:
    void seed_(uint64_t s);
    uint32_t s_[4];
};

}  // namespace lk
