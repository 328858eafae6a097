#include "engine/audio/Synth.h"
#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace lk::synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kHeadroom = 0.5f;  // full volume peaks at half scale: several sounds may overlap

float num(const nlohmann::json& d, const char* k, float def) {
    auto it = d.find(k);
    return it != d.end() && it->is_number() ? it->get<float>() : def;
}

enum class Wave { Sine, Square, Triangle, Saw };

struct Budget {
    size_t cap;          // samples the whole definition may make
    bool cut = false;    // it wanted more
};

void renderPart(const nlohmann::json& d, int rate, float gain, std::vector<int16_t>& out, std::string& err,
                uint32_t& noiseState, Budget& budget, int depth) {
    if (!d.is_object()) { err = "a sound part must be an object"; return; }
    if (d.contains("parts")) {
        if (!d["parts"].is_array()) { err = "\"parts\" must be a list"; return; }
        if (depth >= kMaxDepth) { err = "parts nest more than " + std::to_string(kMaxDepth) + " deep"; return; }
        size_t start = out.size();
        float g = gain * std::clamp(num(d, "volume", 1), 0.0f, 1.0f);
        for (auto& p : d["parts"]) {
            if (budget.cut) break;
            renderPart(p, rate, g, out, err, noiseState, budget, depth + 1);
        }
        // an explicit length on a list of parts wins, as it does for the clip's length
        if (d.contains("length") && d["length"].is_number()) {
            size_t want = (size_t)std::lround(std::clamp(num(d, "length", 0), 0.0f, kMaxSeconds) * rate);
            if (start + want > budget.cap) { want = budget.cap - start; budget.cut = true; }
            out.resize(start + want, 0);
        }
        return;
    }
    if (d.contains("wav")) { err = "a WAV file is loaded, not synthesised"; return; }
    float len = num(d, "length", 0.2f);
    if (!(len >= 0)) { err = "length must not be negative"; len = 0; }
    if (len > kMaxSeconds) { err = "length longer than 60 s is cut"; len = kMaxSeconds; }
    size_t n = (size_t)std::lround(len * rate);
    if (out.size() + n > budget.cap) { n = budget.cap - out.size(); budget.cut = true; }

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

    // A steady sine turns a unit vector by the same angle each sample instead of calling sin,
    // which was most of the time a long tone (the menu music) took to make; the vector is set
    // afresh from the phase every 256 samples, so rounding cannot build up.
    const bool steadySine = !noise && wave == Wave::Sine && f0 == f1 && f0 > 0;
    const double turnC = std::cos(kTwoPi * f0 / rate), turnS = std::sin(kTwoPi * f0 / rate);
    double vc = 1, vs = 0;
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
            case Wave::Sine:
                if (!steadySine) { v = (float)std::sin(kTwoPi * p); break; }
                if (i % 256 == 0) { vc = std::cos(kTwoPi * p); vs = std::sin(kTwoPi * p); }
                v = (float)vs;
                std::tie(vc, vs) = std::make_pair(vc * turnC - vs * turnS, vc * turnS + vs * turnC);
                break;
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

namespace {

// Seconds of sound the definition makes, nested parts included, up to `limit` (further parts are
// not looked at: the answer is "too long" already). A depth beyond kMaxDepth gives -1.
double total(const nlohmann::json& d, int depth, double limit) {
    if (!d.is_object()) return 0;
    const auto len = d.find("length");
    const bool hasLen = len != d.end() && len->is_number();
    if (d.contains("parts") && d["parts"].is_array()) {
        if (depth >= kMaxDepth) return -1;
        double t = 0;
        for (auto& p : d["parts"]) {
            double pt = total(p, depth + 1, limit - t);
            if (pt < 0) return -1;
            t += pt;
            if (t > limit) break;
        }
        // the parts are all made, then cut or padded to the list's own length
        return hasLen ? std::max(t, len->get<double>()) : t;
    }
    if (!hasLen) return 0.2;
    double l = len->get<double>();
    return l > 0 ? l : 0;
}

// The clip length rule: an explicit length wins, else the parts one after another.
double rawLength(const nlohmann::json& d, int depth) {
    if (d.is_object()) {
        if (d.contains("length") && d["length"].is_number()) return d["length"].get<double>();
        if (d.contains("parts") && d["parts"].is_array()) {
            double t = 0;
            if (depth < kMaxDepth)
                for (auto& p : d["parts"]) {
                    t += rawLength(p, depth + 1);
                    if (t > kMaxSeconds) break;
                }
            return t;
        }
    }
    return 0.2;
}

}  // namespace

float lengthOf(const nlohmann::json& d) {
    double t = rawLength(d, 0);
    return (float)std::clamp(t, 0.0, (double)kMaxSeconds);
}

std::string checkLimits(const nlohmann::json& d) {
    double t = total(d, 0, kMaxSeconds);
    if (t < 0) return "parts nest more than " + std::to_string(kMaxDepth) + " deep";
    if (t > kMaxSeconds) return "longer than 60 s in all, nested parts included";
    return {};
}

Result render(const nlohmann::json& desc, int sampleRate) {
    Result r;
    if (sampleRate <= 0) { r.error = "sample rate must be positive"; return r; }
    uint32_t noiseState = 0x1234567u;  // the same burst every time
    Budget budget{(size_t)(kMaxSeconds * sampleRate)};
    renderPart(desc, sampleRate, 1.0f, r.samples, r.error, noiseState, budget, 0);
    if (budget.cut && r.error.empty()) r.error = "longer than 60 s in all; cut";
    return r;
}

}  // namespace lk::synth
