#include "engine/audio/Synth.h"
#include <algorithm>
#include <cmath>

namespace lk::synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kHeadroom = 0.5f;  // full volume peaks at half scale: several sounds may overlap

float num(const nlohmann::json& d, const char* k, float def) {
    auto it = d.find(k);
    return it != d.end() && it->is_number() ? it->get<float>() : def;
}

enum class Wave { Sine, Square, Triangle, Saw };

void renderPart(const nlohmann::json& d, int rate, float gain, std::vector<int16_t>& out, std::string& err, uint32_t& noiseState) {
    if (!d.is_object()) { err = "a sound part must be an object"; return; }
    if (d.contains("parts")) {
        if (!d["parts"].is_array()) { err = "\"parts\" must be a list"; return; }
        size_t start = out.size();
        float g = gain * std::clamp(num(d, "volume", 1), 0.0f, 1.0f);
        for (auto& p : d["parts"]) {
            renderPart(p, rate, g, out, err, noiseState);
            if (out.size() - start > (size_t)(kMaxSeconds * rate)) break;
        }
        // an explicit length on a list of parts wins, as it does for the clip's length
        if (d.contains("length") && d["length"].is_number()) {
            size_t want = (size_t)std::lround(std::clamp(num(d, "length", 0), 0.0f, kMaxSeconds) * rate);
            out.resize(start + want, 0);
        }
        return;
    }
    if (d.contains("wav")) { err = "a WAV file is loaded, not synthesised"; return; }
    float len = num(d, "length", 0.2f);
    if (!(len >= 0)) { err = "length must not be negative"; len = 0; }
    if (len > kMaxSeconds) { err = "length longer than 60 s is cut"; len = kMaxSeconds; }
    size_t n = (size_t)std::lround(len * rate);

    float f0 = 0, f1 = 0;
    bool noise = false;
    if (d.contains("tone")) f0 = f1 = num(d, "tone", 0);
    if (d.contains("sweep")) {
        const auto& s = d["sweep"];
        if (s.is_array() && s.size() == 2 && s[0].is_number() && s[1].is_number()) { f0 = s[0].get<float>(); f1 = s[1].get<float>(); }
        else if (s.is_object()) { f0 = num(s, "from", 440); f1 = num(s, "to", 440); }
        else err = "\"sweep\" takes [from, to] in Hz";
    }
    if (d.contains("from") || d.contains("to")) { f0 = num(d, "from", f0); f1 = num(d, "to", f0); }
    if (d.contains("noise")) noise = d["noise"].is_boolean() ? d["noise"].get<bool>() : num(d, "noise", 0) > 0;
    Wave wave = Wave::Sine;
    if (d.contains("wave")) {
        std::string w = d["wave"].is_string() ? d["wave"].get<std::string>() : "";
        if (w == "square") wave = Wave::Square;
        else if (w == "triangle") wave = Wave::Triangle;
        else if (w == "saw") wave = Wave::Saw;
        else if (w != "sine") err = "unknown wave '" + w + "' (sine, square, triangle, saw)";
    }
    float vol = gain * std::clamp(num(d, "volume", 1), 0.0f, 1.0f);
    // Short default ramps keep tones from clicking at their ends.
    float attack = std::max(0.0f, num(d, "attack", 0.005f)), decay = std::max(0.0f, num(d, "decay", 0.02f));
    size_t na = std::min(n, (size_t)(attack * rate)), nd = std::min(n, (size_t)(decay * rate));

    double phase = 0;
    out.reserve(out.size() + n);
    for (size_t i = 0; i < n; ++i) {
        float t = n > 1 ? (float)i / (float)(n - 1) : 0;
        double f = f0 + (f1 - f0) * t;
        float v = 0;
        if (noise) {
            noiseState = noiseState * 1664525u + 1013904223u;
            v = (float)((noiseState >> 8) & 0xFFFF) / 32767.5f - 1.0f;
        } else if (f > 0) {
            double p = phase - std::floor(phase);  // position in the cycle, 0..1
            switch (wave) {
            case Wave::Sine: v = (float)std::sin(kTwoPi * p); break;
            case Wave::Square: v = p < 0.5 ? 1.0f : -1.0f; break;
            case Wave::Triangle: v = (float)(p < 0.5 ? 4 * p - 1 : 3 - 4 * p); break;
            case Wave::Saw: v = (float)(2 * p - 1); break;
            }
            phase += f / rate;
        }
        float env = 1;
        if (na > 0 && i < na) env = std::min(env, (float)i / (float)na);
        if (nd > 0 && i >= n - nd) env = std::min(env, (float)(n - 1 - i) / (float)nd);
        out.push_back((int16_t)std::lround(std::clamp(v * env * vol * kHeadroom, -1.0f, 1.0f) * 32767.0f));
    }
}

}  // namespace

float lengthOf(const nlohmann::json& d) {
    if (d.is_object()) {
        if (d.contains("length") && d["length"].is_number()) return d["length"].get<float>();
        if (d.contains("parts") && d["parts"].is_array()) {
            float t = 0;
            for (auto& p : d["parts"]) t += lengthOf(p);
            return t;
        }
    }
    return 0.2f;
}

Result render(const nlohmann::json& desc, int sampleRate) {
    Result r;
    if (sampleRate <= 0) { r.error = "sample rate must be positive"; return r; }
    uint32_t noiseState = 0x1234567u;  // the same burst every time
    renderPart(desc, sampleRate, 1.0f, r.samples, r.error, noiseState);
    return r;
}

}  // namespace lk::synth
