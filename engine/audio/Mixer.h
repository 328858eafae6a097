#pragma once
// The sound device's channels, mixed in memory: 16-bit stereo sounds, each channel with its own
// volume, paused or looping, under one master volume. The device layer calls mix() from its
// audio thread and guards every other call with the device's lock.
#include <cstdint>
#include <vector>

namespace lk::audio {

class Mixer {
public:
    static constexpr int kMaxVolume = 128;

    // Sounds are interleaved left/right frames that outlive every channel playing them.
    struct Sound {
        const int16_t* frames = nullptr;
        int count = 0;  // frames, not samples
    };

    explicit Mixer(int channels);
    // The first free channel (paused ones are not free), or -1 when every channel is busy.
    int play(Sound s, bool loop, int channel = -1);
    // The busy channel whose sound started first, or -1 when none is busy.
    int oldest() const;
    void halt(int channel);
    void pause(int channel);
    void resume(int channel);
    void volume(int channel, int v);  // 0..kMaxVolume
    void master(int v);               // 0..kMaxVolume
    bool busy(int channel) const;
    // Fills `out` with `frames` stereo frames of every playing channel.
    void mix(int16_t* out, int frames);

private:
    struct Channel {
        Sound sound;
        int pos = 0;
        bool loop = false, paused = false, busy = false;
        int volume = kMaxVolume;
        uint64_t started = 0;
    };
    bool valid(int c) const { return c >= 0 && c < (int)ch_.size(); }
    std::vector<Channel> ch_;
    std::vector<int32_t> acc_;
    int master_ = kMaxVolume;
    uint64_t plays_ = 0;
};

}  // namespace lk::audio
