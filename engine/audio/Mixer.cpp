/*
 * Mixes a fixed set of channels into one stereo buffer. play() claims a channel and mix() moves it
 * forward, freeing it when a sound that does not loop ends; the other calls change flags and
 * levels that the next mix() reads. Channel numbers out of range are ignored.
 */
#include "engine/audio/Mixer.h"
#include <algorithm>
#include <cstring>

namespace lk::audio {

Mixer::Mixer(int channels) : ch_((size_t)std::max(channels, 0)) {}

int Mixer::play(Sound s, bool loop, int channel) {
    if (channel < 0) {
        for (int i = 0; i < (int)ch_.size() && channel < 0; ++i)
            if (!ch_[i].busy) channel = i;
        if (channel < 0) return -1;
    }
    if (!valid(channel)) return -1;
    Channel& c = ch_[channel];
    int keep = c.volume;  // a channel's volume stays until it is set again
    // Clears position and pause too, so a reused channel starts at frame 0; a channel asked for by
    // number is replaced even when busy.
    c = Channel{};
    c.volume = keep;
    c.sound = s;
    c.loop = loop;
    // An empty sound must not be busy: with no frames to advance by, the loop in mix() would never
    // end.
    c.busy = s.frames && s.count > 0;
    c.started = ++plays_;
    return channel;
}

int Mixer::oldest() const {
    int best = -1;
    for (int i = 0; i < (int)ch_.size(); ++i)
        if (ch_[i].busy && (best < 0 || ch_[i].started < ch_[best].started)) best = i;
    return best;
}

void Mixer::halt(int c) { if (valid(c)) ch_[c].busy = false; }
void Mixer::pause(int c) { if (valid(c)) ch_[c].paused = true; }
void Mixer::resume(int c) { if (valid(c)) ch_[c].paused = false; }
void Mixer::volume(int c, int v) { if (valid(c)) ch_[c].volume = std::clamp(v, 0, kMaxVolume); }
void Mixer::master(int v) { master_ = std::clamp(v, 0, kMaxVolume); }
bool Mixer::busy(int c) const { return valid(c) && ch_[c].busy; }

void Mixer::mix(int16_t* out, int frames) {
    if (frames <= 0) return;
    // summed at full width and clipped once, so loud overlaps do not depend on channel order
    acc_.assign((size_t)frames * 2, 0);
    for (Channel& c : ch_) {
        if (!c.busy || c.paused) continue;
        // At most 128 * 128 = 16384, so a 16-bit sample times gain fits in 32 bits. Volume 64
        // under full master turns 1000 into 500.
        int32_t gain = c.volume * master_;  // out of kMaxVolume squared
        int done = 0;
        // A looping 100-frame sound fills 256 frames as 100, 100 and 56, leaving pos at 56. Silent
        // channels advance as well.
        while (done < frames && c.busy) {
            int n = std::min(frames - done, c.sound.count - c.pos);
            const int16_t* src = c.sound.frames + (size_t)c.pos * 2;
            int32_t* dst = acc_.data() + (size_t)done * 2;
            if (gain > 0)
                for (int i = 0; i < n * 2; ++i) dst[i] += src[i] * gain / (kMaxVolume * kMaxVolume);
            done += n;
            c.pos += n;
            if (c.pos >= c.sound.count) {
                c.pos = 0;
                if (!c.loop) c.busy = false;
            }
        }
    }
    for (size_t i = 0; i < acc_.size(); ++i) out[i] = (int16_t)std::clamp(acc_[i], -32768, 32767);
}

}  // namespace lk::audio
