// The sound synthesiser: whatever a definition says, it makes at most 60 s, and a definition
// the limits accept has a length the clip can use.
#include <nlohmann/json.hpp>
#include "engine/audio/Synth.h"
#include "fuzz/common.h"

namespace {

constexpr int kRate = 1000;  // low: the limits are in seconds, and a run should stay fast

void one(const nlohmann::json& d) {
    using lk::fuzz::require;
    std::string limits = lk::synth::checkLimits(d);
    float len = lk::synth::lengthOf(d);
    require(len >= 0 && len <= lk::synth::kMaxSeconds, "a clip length outside 0..60 s");
    auto r = lk::synth::render(d, kRate);
    require(r.samples.size() <= size_t(lk::synth::kMaxSeconds * kRate), "more than 60 s of sound");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lk::fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto j = nlohmann::json::parse(data, data + size, nullptr, false, true);
    if (j.is_discarded()) return 0;
    one(j);
    // a sounds file or a scene's "sounds": each definition as the game defines it
    const nlohmann::json* sounds = &j;
    if (j.is_object() && j.contains("sounds")) sounds = &j["sounds"];
    if (sounds->is_object()) {
        int n = 0;
        for (auto& d : *sounds)
            if (++n <= 32) one(d);
    }
    return 0;
}
