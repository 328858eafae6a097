/*
 * Produces repeatable pseudo-random numbers from four 32-bit words of state. The other draws go
 * through next(), so the same seed gives the same numbers only if the calls come in the same
 * order.
 */
#include "engine/core/Random.h"

namespace lk {
static inline uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

void Random::seed_(uint64_t s) {
    // splitmix64 to spread the seed over the state
    for (int i = 0; i < 4; ++i) {
        s += 0x9E3779B97F4A7C15ull;
        uint64_t z = s;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        s_[i] = (uint32_t)(z ^ (z >> 31));
    }
    // A state of four zeros would stay zero for good, since next() only shifts, rotates and xors.
    if (!(s_[0] | s_[1] | s_[2] | s_[3])) s_[0] = 1;
}

uint32_t Random::next() {
    uint32_t result = rotl(s_[1] * 5, 7) * 9;
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0]; s_[3] ^= s_[1]; s_[1] ^= s_[2]; s_[0] ^= s_[3];
    s_[2] ^= t; s_[3] = rotl(s_[3], 11);
    return result;
}

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    uint32_t span = (uint32_t)((int64_t)hi - lo);
    // For range(2, 5) the span is 3, the remainder 0 to 2 and the result 2 to 4.
    return lo + (int)(next() % span);
}

float Random::range(float lo, float hi) {
    if (hi <= lo) return lo;
    // The top 24 bits divided by their largest value, so hi itself can come up.
    return lo + (hi - lo) * ((next() >> 8) * (1.0f / 16777215.0f));
}
}  // namespace lk
