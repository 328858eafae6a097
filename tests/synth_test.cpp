/*
 * Renders short JSON sound descriptions into 16-bit samples and judges the result by measuring it:
 * sample count, sign changes for pitch, peaks for loudness, and the error text. The two helpers
 * take ranges of sample indexes, so times are first multiplied by the rate. The limits are also
 * checked without rendering. The last test goes through the shared clips instead and changes the
 * engine root and log capture, which outlive the test.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include "engine/audio/Clips.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using nlohmann::json;
namespace synth = lk::synth;

namespace {

constexpr int kRate = 8000;

// The range is half open and its end is clamped to the size. An empty range gives 0, the same as
// silence, so a test for silence has to check the sample count as well.
int peak(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
    int p = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::abs((int)s[i]));
    return p;
}
// Counts sign changes between neighbours, with 0 counted as positive, so silence gives 0. Unlike
// in peak, the end is not clamped: it must not exceed the size.
int zeroCrossings(const std::vector<int16_t>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

}  // namespace

TEST(Synth, LengthMatchesTheClipLength) {
    const std::vector<json> descs = {
        json::parse(R"({"tone": 440, "length": 0.25})"),
        json::parse(R"({"tone": 440})"),  // default length
        json::parse(R"({"sweep": [800, 200], "length": 0.5})"),
        json::parse(R"({"noise": true, "length": 0.1})"),
        json::parse(R"({"parts": [{"tone": 262, "length": 0.4}, {"tone": 330, "length": 0.3}]})"),
        json::parse(R"({"parts": [{"tone": 262, "length": 0.4}, {"tone": 330, "length": 0.3}], "length": 0.5})"),
        json::parse(R"({"tone": 300, "length": 0})"),
    };
    for (auto& d : descs) {
        auto r = synth::render(d, kRate);
        EXPECT_TRUE(r.error.empty()) << d.dump() << ": " << r.error;
        // Both sides come from the synth, so this holds lengthOf and render to each other; 0.25 s
        // gives 2000 samples, with 2 allowed for rounding.
        EXPECT_NEAR((double)r.samples.size(), synth::lengthOf(d) * kRate, 2) << d.dump();
    }
}

TEST(Synth, ToneHasItsPitchAndSweepsGlide) {
    auto r = synth::render(json::parse(R"({"tone": 400, "length": 1})"), kRate);
    // 400 Hz crosses zero 800 times a second
    EXPECT_NEAR(zeroCrossings(r.samples, 0, r.samples.size()), 800, 4);
    auto s = synth::render(json::parse(R"({"sweep": [1000, 100], "length": 1})"), kRate);
    // A straight glide would cross zero about 191 times in the first 800 samples (1000 down to 910
    // Hz) and about 29 times in the last 800 (190 down to 100 Hz). The factor of 3 leaves the
    // shape of the curve open.
    int firstTenth = zeroCrossings(s.samples, 0, kRate / 10), lastTenth = zeroCrossings(s.samples, kRate * 9 / 10, kRate);
    EXPECT_GT(firstTenth, 3 * lastTenth);
}

TEST(Synth, SteadyToneIsTheSineOfItsPhase) {
    // every sample of a long tone, against the sine worked out on its own
    for (double f : {262.0, 440.0, 3999.0}) {
        const int rate = 44100;
        auto r = synth::render(json{{"tone", f}, {"length", 2}, {"attack", 0}, {"decay", 0}}, rate);
        ASSERT_EQ(r.samples.size(), (size_t)(2 * rate));
        int worst = 0;
        for (size_t i = 0; i < r.samples.size(); ++i) {
            // The phase is cut to a fraction of one turn before the sine. With no volume given,
            // the expected amplitude is half of full scale, about 16383.
            double want = std::sin(6.283185307179586 * std::fmod(f * (double)i / rate, 1.0)) * 0.5 * 32767;
            worst = std::max(worst, (int)std::lround(std::fabs(r.samples[i] - want)));
        }
        EXPECT_LE(worst, 1) << f << " Hz";
    }
}

TEST(Synth, EnvelopeRampsInAndOut) {
    auto r = synth::render(json::parse(R"({"wave": "square", "tone": 100, "length": 1, "attack": 0.2, "decay": 0.3})"), kRate);
    ASSERT_EQ(r.samples.size(), (size_t)kRate);
    // The attack ends at sample 1600 and the decay starts at 5600, so samples 3800 to 4199 are at
    // the full level.
    int full = peak(r.samples, kRate / 2 - 200, kRate / 2 + 200);
    EXPECT_GT(full, 10000);
    // a tenth into the attack: about half way up; the very first and last samples silent
    EXPECT_NEAR(peak(r.samples, kRate / 10 - 40, kRate / 10 + 40), full / 2, full / 10);
    EXPECT_LE(std::abs((int)r.samples.front()), full / 50);
    EXPECT_LE(std::abs((int)r.samples.back()), full / 50);
    // Half of the 0.3 s decay is left 0.15 s before the end, at sample 6800. The 80-sample window
    // is one period of the 100 Hz wave, and its louder edge is at about 0.52 of the full level,
    // inside the tolerance.
    EXPECT_NEAR(peak(r.samples, kRate - kRate * 15 / 100 - 40, kRate - kRate * 15 / 100 + 40), full / 2, full / 10);
}

TEST(Synth, VolumeScalesAndZeroIsSilence) {
    auto loud = synth::render(json::parse(R"({"tone": 440, "length": 0.2})"), kRate);
    auto soft = synth::render(json::parse(R"({"tone": 440, "length": 0.2, "volume": 0.25})"), kRate);
    EXPECT_NEAR(peak(soft.samples), peak(loud.samples) / 4, peak(loud.samples) / 50);
    for (auto d : {R"({"tone": 440, "length": 0.2, "volume": 0})", R"({"noise": true, "length": 0.2, "volume": 0})",
                   R"({"parts": [{"tone": 440, "length": 0.1}, {"noise": 1, "length": 0.1}], "volume": 0})"}) {
        auto r = synth::render(json::parse(d), kRate);
        // An empty clip would also have a peak of 0, so the count shows that the silence is really
        // rendered: 1600 samples, also for the two parts of 0.1 s together.
        EXPECT_EQ(r.samples.size(), (size_t)(0.2 * kRate)) << d;
        EXPECT_EQ(peak(r.samples), 0) << d;
    }
}

TEST(Synth, WavesDifferAndNoiseIsRepeatable) {
    auto sq = synth::render(json::parse(R"({"wave": "square", "tone": 200, "length": 0.2, "attack": 0, "decay": 0})"), kRate);
    auto tri = synth::render(json::parse(R"({"wave": "triangle", "tone": 200, "length": 0.2, "attack": 0, "decay": 0})"), kRate);
    // a square wave sits at its peak; a triangle passes through every level
    int sqAtPeak = (int)std::count_if(sq.samples.begin(), sq.samples.end(), [&](int16_t v) { return std::abs((int)v) > peak(sq.samples) * 9 / 10; });
    int triAtPeak = (int)std::count_if(tri.samples.begin(), tri.samples.end(), [&](int16_t v) { return std::abs((int)v) > peak(tri.samples) * 9 / 10; });
    EXPECT_GT(sqAtPeak, (int)sq.samples.size() * 9 / 10);
    // An ideal triangle is above nine tenths of its peak for a tenth of the time, about 160 of
    // 1600 samples; the limit is 320.
    EXPECT_LT(triAtPeak, (int)tri.samples.size() / 5);
    auto n1 = synth::render(json::parse(R"({"noise": true, "length": 0.1})"), kRate);
    auto n2 = synth::render(json::parse(R"({"noise": true, "length": 0.1})"), kRate);
    EXPECT_EQ(n1.samples, n2.samples);
    EXPECT_GT(zeroCrossings(n1.samples, 0, n1.samples.size()), 200);
}

TEST(Synth, BadDefinitionsSayWhatIsWrongWithoutBlowingUp) {
    // An error does not have to leave the clip empty: maxSamples is only an upper bound for what
    // is still rendered, and 0 demands nothing at all. The bound of 1601 is 0.2 s and one sample
    // more.
    struct Case { const char* desc; size_t maxSamples; };
    const Case cases[] = {
        {R"({"tone": 440, "length": -1})", 0},
        {R"({"tone": 440, "length": 1e9})", (size_t)(synth::kMaxSeconds * kRate)},
        {R"({"tone": 440, "wave": "organ"})", (size_t)(0.2 * kRate) + 1},
        {R"({"sweep": "up"})", (size_t)(0.2 * kRate) + 1},
        {R"({"parts": 3})", 0},
        {R"({"wav": "resources/x.wav"})", 0},
        {R"("click")", 0},
        // lists each under the cap, nested: the whole is still cut at 60 s
        {R"({"parts": [{"parts": [{"tone": 440, "length": 50}]}, {"parts": [{"tone": 330, "length": 50}]}]})",
         (size_t)(synth::kMaxSeconds * kRate)},
        {R"({"parts": [{"parts": [{"tone": 1, "length": 40}], "length": 60}, {"parts": [{"tone": 1, "length": 40}], "length": 60}]})",
         (size_t)(synth::kMaxSeconds * kRate)},
        {R"({"parts": [{"parts": [{"parts": [{"parts": [{"parts": [{"parts": [{"parts": [{"parts": [{"parts": [{"tone": 440}]}]}]}]}]}]}]}]}]})",
         (size_t)(0.2 * kRate) + 1},
    };
    for (auto& c : cases) {
        auto r = synth::render(json::parse(c.desc), kRate);
        EXPECT_FALSE(r.error.empty()) << c.desc;
        EXPECT_LE(r.samples.size(), c.maxSamples) << c.desc;
    }
}

TEST(Synth, LimitsCountNestedPartsAndDepth) {
    struct Case { const char* desc; const char* error; };  // error: "" when within the limits
    const Case cases[] = {
        {R"({"tone": 440, "length": 60})", ""},
        {R"({"parts": [{"tone": 440, "length": 30}, {"parts": [{"tone": 440, "length": 30}]}]})", ""},
        {R"({"parts": [{"tone": 440, "length": 30}, {"parts": [{"tone": 440, "length": 31}]}]})", "60 s"},
        {R"({"tone": 440, "length": 61})", "60 s"},
        {R"({"parts": [{"tone": 440}], "length": 1e300})", "60 s"},
        // an explicit length cuts what is played, not what is made
        {R"({"parts": [{"tone": 440, "length": 50}, {"tone": 440, "length": 50}], "length": 1})", "60 s"},
        {R"({"parts": [{"parts": [{"parts": [{"parts": [{"parts": [{"parts": [{"parts": [{"parts": [{"tone": 1}]}]}]}]}]}]}]}]})", ""},
        {R"({"parts": [{"parts": [{"parts": [{"parts": [{"parts": [{"parts": [{"parts": [{"parts": [{"parts": []}]}]}]}]}]}]}]}]})", "deep"},
    };
    for (auto& c : cases) {
        std::string err = synth::checkLimits(json::parse(c.desc));
        // Every string contains the empty one, so find would pass for any error; the cases within
        // the limits need their own comparison.
        if (!*c.error) EXPECT_EQ(err, "") << c.desc;
        else EXPECT_NE(err.find(c.error), std::string::npos) << c.desc << ": " << err;
        EXPECT_LE(synth::lengthOf(json::parse(c.desc)), synth::kMaxSeconds) << c.desc;
    }
    // a thousand parts of a minute each: answered without adding them all up
    json many = {{"parts", json::array()}};
    for (int i = 0; i < 1000; ++i) many["parts"].push_back({{"tone", 440}, {"length", 60}});
    EXPECT_NE(synth::checkLimits(many), "");
    EXPECT_EQ(synth::lengthOf(many), synth::kMaxSeconds);
}

// The shared sounds file: a definition over the limits is named with its file and line and stays
// silent; the others play.
TEST(Synth, SharedSoundOverTheLimitsIsNamedAndSkipped) {
    const std::string saved = lk::engine().root();
    lk::engine().setRoot(std::string(LK_SOURCE_DIR) + "/tests/sounds/root");
    // Cleared after the root changes, so the lookups start without clips kept from the earlier
    // root.
    lk::AudioClips::get().clear();
    lk::log::setCapture(true);
    lk::log::clearCaptured();
    EXPECT_NE(lk::AudioClips::get().find("click"), nullptr);
    EXPECT_EQ(lk::AudioClips::get().find("forever"), nullptr);
    auto lines = lk::log::captured();
    lk::log::setCapture(false);
    // One line for both lookups: click logs nothing and forever is named once. A failure has to
    // stop the test here, as lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("resources/sounds.json:4: sound 'forever': longer than 60 s"), std::string::npos) << lines[0];
    lk::AudioClips::get().clear();
    lk::engine().setRoot(saved);
}
