#pragma once
// Turns a clip definition into PCM samples, so short sounds need no files:
//   {"tone": 440, "length": 0.2}                       a sine tone
//   {"sweep": [800, 200], "length": 0.3}               a glide between two pitches
//   {"noise": true, "length": 0.1}                     a noise burst
//   "wave": "sine" | "square" | "triangle" | "saw", "volume": 0..1,
//   "attack": s, "decay": s                            linear fade in and fade out
//   {"parts": [ {...}, {...} ]}                        parts played one after another
// A WAV clip ({"wav": ...}) is not synthesised; the sound device loads the file.
#include <cstdint>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

namespace lk::synth {

constexpr float kMaxSeconds = 60;  // a typo in a scene file must not eat the memory
constexpr int kMaxDepth = 8;       // parts inside parts: the game's sounds go one deep

struct Result {
    std::vector<int16_t> samples;  // mono
    std::string error;             // set when part of the sound definition was not understood
};

// Seconds the sound definition lasts (the same rule the engine uses for clip lengths), at most
// kMaxSeconds.
float lengthOf(const nlohmann::json& desc);
// Empty when the definition is within the limits; otherwise why not. Everything the synthesiser
// would make counts, nested parts included, so a short file cannot describe an hour of sound.
std::string checkLimits(const nlohmann::json& desc);
// Never makes more than kMaxSeconds in all, nor follows parts deeper than kMaxDepth.
Result render(const nlohmann::json& desc, int sampleRate);

}  // namespace lk::synth
