/*
 * Mixes short, recognisable 16-bit stereo sounds and compares the output with exact sample values.
 * Sounds go in through play, which answers with a channel number or -1; run then pulls frames out
 * of the mixer, and doing so also moves the playing sounds forward. The order and length of the
 * calls to run are therefore part of what is tested.
 */
#include <gtest/gtest.h>
#include <vector>
#include "engine/audio/Mixer.h"

using lk::audio::Mixer;

namespace {

// a sound of `frames` stereo frames, left = value, right = -value
std::vector<int16_t> constant(int frames, int16_t value) {
    std::vector<int16_t> v((size_t)frames * 2);
    // The negation is done in int. value must not be -32768, because 32768 does not fit back into
    // int16_t.
    for (int i = 0; i < frames; ++i) { v[2 * i] = value; v[2 * i + 1] = (int16_t)-value; }
    return v;
}
// frames counting up from 1 on both sides
std::vector<int16_t> ramp(int frames) {
    std::vector<int16_t> v((size_t)frames * 2);
    for (int i = 0; i < frames; ++i) v[2 * i] = v[2 * i + 1] = (int16_t)(i + 1);
    return v;
}
// Half the samples make the frame count: ramp(3) holds 6 samples and gives 3 frames. The tests
// keep v in a local variable while its sound plays, since what is passed on is v's own data
// pointer.
Mixer::Sound of(const std::vector<int16_t>& v) { return {v.data(), (int)(v.size() / 2)}; }
std::vector<int16_t> run(Mixer& m, int frames) {
    std::vector<int16_t> out((size_t)frames * 2, 12345);  // what was there must not leak through
    m.mix(out.data(), frames);
    return out;
}
std::vector<int16_t> lefts(const std::vector<int16_t>& v) {
    std::vector<int16_t> l;
    for (size_t i = 0; i < v.size(); i += 2) l.push_back(v[i]);
    return l;
}

TEST(Mixer, SumsChannelsAtTheirVolumesAndClipsOnce) {
    // A volume of 128 leaves samples unchanged: volA 64 gives 1000 * 64 / 128 + 2000 = 2500.
    struct Case { int16_t a, b; int volA, volB, master; int16_t left, right; };
    const Case cases[] = {
        {1000, 2000, 128, 128, 128, 3000, -3000},
        {1000, 2000, 64, 128, 128, 2500, -2500},   // half of a
        {1000, 2000, 128, 128, 64, 1500, -1500},   // half of both
        {1000, 2000, 0, 0, 128, 0, 0},
        {30000, 30000, 128, 128, 128, 32767, -32768},  // clipped, not wrapped
        {-30000, -30000, 128, 128, 128, -32768, 32767},
        {30000, -30000, 128, 128, 128, 0, 0},  // summed before clipping: the order of channels does not matter
    };
    for (const Case& c : cases) {
        Mixer m(4);
        // Eight frames are made and only four mixed, so neither sound can end early.
        auto a = constant(8, c.a), b = constant(8, c.b);
        int ca = m.play(of(a), false), cb = m.play(of(b), false);
        ASSERT_EQ(ca, 0);
        ASSERT_EQ(cb, 1);
        m.volume(ca, c.volA);
        m.volume(cb, c.volB);
        m.master(c.master);
        auto out = run(m, 4);
        EXPECT_EQ(out[0], c.left) << c.a << " + " << c.b;
        EXPECT_EQ(out[1], c.right) << "the right side is mixed too";
    }
}

TEST(Mixer, OneShotEndsAndFreesItsChannelALoopWrapsAround) {
    Mixer m(2);
    auto r = ramp(3);
    int once = m.play(of(r), false);
    EXPECT_EQ(lefts(run(m, 5)), (std::vector<int16_t>{1, 2, 3, 0, 0}));
    EXPECT_FALSE(m.busy(once));
    EXPECT_EQ(m.play(of(r), true), once) << "the channel is free again";
    EXPECT_EQ(lefts(run(m, 4)), (std::vector<int16_t>{1, 2, 3, 1}));
    // Four frames of a three-frame loop leave it at index 1, so this buffer starts with 2.
    EXPECT_EQ(lefts(run(m, 4)), (std::vector<int16_t>{2, 3, 1, 2})) << "across buffers";
    EXPECT_TRUE(m.busy(once));
    m.halt(once);
    EXPECT_EQ(lefts(run(m, 2)), (std::vector<int16_t>{0, 0}));
}

TEST(Mixer, PausedChannelKeepsItsPlaceAndStaysBusy) {
    Mixer m(1);
    auto r = ramp(6);
    int c = m.play(of(r), false);
    EXPECT_EQ(lefts(run(m, 2)), (std::vector<int16_t>{1, 2}));
    m.pause(c);
    // A pause yields silence without using up frames, so the resumed ramp goes on with 3.
    EXPECT_EQ(lefts(run(m, 2)), (std::vector<int16_t>{0, 0}));
    EXPECT_EQ(m.play(of(r), false), -1) << "a paused channel is not free";
    m.resume(c);
    EXPECT_EQ(lefts(run(m, 2)), (std::vector<int16_t>{3, 4}));
}

TEST(Mixer, BusyChannelsGiveTheOldestAndAChannelCanBeTaken) {
    Mixer m(3);
    auto a = constant(100, 10), b = constant(100, 20);
    EXPECT_EQ(m.oldest(), -1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m.play(of(a), true), i);
    EXPECT_EQ(m.play(of(a), true), -1);
    m.halt(0);
    EXPECT_EQ(m.play(of(a), true), 0);  // now the newest
    EXPECT_EQ(m.oldest(), 1);
    // Naming a busy channel replaces its sound and makes it the newest: the order by age becomes
    // 2, 0, 1.
    EXPECT_EQ(m.play(of(b), false, m.oldest()), 1);
    EXPECT_EQ(m.oldest(), 2);
    EXPECT_EQ(run(m, 1)[0], 10 + 20 + 10);
    // volume stays with the channel, as a channel's setting
    m.volume(2, 0);
    m.play(of(b), false, 2);
    EXPECT_EQ(run(m, 1)[0], 10 + 20);
    // out of range and empty sounds do nothing
    EXPECT_EQ(m.play(of(a), false, 7), -1);
    std::vector<int16_t> none;
    m.halt(0);
    // play still answers with the free channel, but an empty sound leaves it idle.
    EXPECT_EQ(m.play(of(none), false), 0);
    EXPECT_FALSE(m.busy(0));
    m.halt(-1);
    m.volume(9, 5);
}

}  // namespace
