// The sound device: the engine's mixer channels mirror its audio sources, mixed on SDL's
// audio thread. (Not SDL2_mixer: loading it and the codec libraries it links took longer than
// the rest of the desktop layer, for sounds the game synthesises itself.)
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <SDL.h>
#include "engine/audio/Mixer.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace lk::platform {

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 32;

// Holds the device's lock for the length of a change to the mixer.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID d) : d_(d) { SDL_LockAudioDevice(d_); }
    ~DeviceLock() { SDL_UnlockAudioDevice(d_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;
private:
    SDL_AudioDeviceID d_;
};

class MixerBackend : public AudioBackend {
public:
    MixerBackend() : mixer_(kChannels) {}
    // Opens the default output; false (and the reason logged) when there is none.
    bool open() {
        SDL_AudioSpec want{};
        want.freq = kRate;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = [](void* self, Uint8* stream, int len) {
            static_cast<MixerBackend*>(self)->mixer_.mix(reinterpret_cast<int16_t*>(stream), len / 4);
        };
        want.userdata = this;
        // no allowed changes: SDL converts to the device, so the PCM layout below always holds
        SDL_AudioSpec have{};
        dev_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!dev_) {
            log::info(std::string("no sound device (") + SDL_GetError() + "); playing silently");
            return false;
        }
        SDL_PauseAudioDevice(dev_, 0);
        return true;
    }
    ~MixerBackend() override {
        if (dev_) SDL_CloseAudioDevice(dev_);  // the audio thread is gone before the sounds are
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void play(AudioSource* s, const ClipDef& clip) override {
        const Sound* snd = sound(clip);
        stop(s);
        if (!snd) return;
        DeviceLock lock(dev_);
        audio::Mixer::Sound m{snd->pcm.data(), (int)(snd->pcm.size() / 2)};
        int c = mixer_.play(m, s->loop);
        if (c < 0) {
            // every channel busy: the oldest sound gives way
            c = mixer_.oldest();
            if (c >= 0) c = mixer_.play(m, s->loop, c);
            if (c < 0) return;
        }
        auto prev = owner_.find(c);
        if (prev != owner_.end()) channel_.erase(prev->second);
        owner_[c] = s;
        channel_[s] = c;
        mixer_.volume(c, vol(s));
    }
    void pause(AudioSource* s) override {
        if (int c = find(s); c >= 0) { DeviceLock lock(dev_); mixer_.pause(c); }
    }
    void resume(AudioSource* s) override {
        if (int c = find(s); c >= 0) { DeviceLock lock(dev_); mixer_.resume(c); }
    }
    void stop(AudioSource* s) override {
        if (int c = find(s); c >= 0) {
            DeviceLock lock(dev_);
            mixer_.halt(c);
            owner_.erase(c);
        }
        channel_.erase(s);
        volumes_.erase(s);  // the engine sets the volume again with every play
    }
    void volume(AudioSource* s, float v) override {
        volumes_[s] = v;
        if (int c = find(s); c >= 0) { DeviceLock lock(dev_); mixer_.volume(c, vol(s)); }
    }
    void master(float v) override {
        int m = (int)std::lround(std::clamp(v, 0.0f, 1.0f) * audio::Mixer::kMaxVolume);
        if (m != master_) {
            master_ = m;
            DeviceLock lock(dev_);
            mixer_.master(m);
        }
    }

private:
    struct Sound { std::vector<int16_t> pcm; };  // stereo frames in the device's format

    int find(AudioSource* s) const {
        auto it = channel_.find(s);
        return it == channel_.end() ? -1 : it->second;
    }
    int vol(AudioSource* s) const {
        auto it = volumes_.find(s);
        float v = it == volumes_.end() ? 1.0f : it->second;
        return (int)std::lround(std::clamp(v, 0.0f, 1.0f) * audio::Mixer::kMaxVolume);
    }
    // A WAV file converted to the device's format; empty when it cannot be read.
    static std::vector<int16_t> loadWav(const std::string& name, const std::string& path) {
        SDL_AudioSpec wav{};
        Uint8* buf = nullptr;
        Uint32 len = 0;
        if (!SDL_LoadWAV(path.c_str(), &wav, &buf, &len)) {
            log::warn("sound '" + name + "': cannot load " + path + ": " + SDL_GetError());
            return {};
        }
        std::vector<int16_t> pcm;
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, 2, kRate) < 0) {
            log::warn("sound '" + name + "': cannot convert " + path + ": " + SDL_GetError());
        } else {
            std::vector<Uint8> work((size_t)len * (size_t)std::max(cvt.len_mult, 1));
            std::copy(buf, buf + len, work.begin());
            cvt.buf = work.data();
            cvt.len = (int)len;
            if (SDL_ConvertAudio(&cvt) == 0) {
                pcm.resize((size_t)cvt.len_cvt / 4 * 2);
                std::memcpy(pcm.data(), work.data(), pcm.size() * 2);
            } else {
                log::warn("sound '" + name + "': cannot convert " + path + ": " + SDL_GetError());
            }
        }
        SDL_FreeWAV(buf);
        return pcm;
    }
    const Sound* sound(const ClipDef& clip) {
        std::string key = clip.name + '\n' + clip.desc.dump();
        auto it = sounds_.find(key);
        if (it != sounds_.end()) return it->second.pcm.empty() ? nullptr : &it->second;
        Sound e;
        if (clip.desc.is_object() && clip.desc.contains("wav")) {
            if (clip.desc.contains("wavPath") && clip.desc["wavPath"].is_string())
                e.pcm = loadWav(clip.name, clip.desc["wavPath"].get<std::string>());
        } else {
            synth::Result r = synth::render(clip.desc, kRate);
            if (!r.error.empty()) log::warn("sound '" + clip.name + "': " + r.error);
            // the device is stereo: both sides the same
            e.pcm.resize(r.samples.size() * 2);
            for (size_t i = 0; i < r.samples.size(); ++i) e.pcm[2 * i] = e.pcm[2 * i + 1] = r.samples[i];
        }
        // a sound never moves once made: the audio thread reads it while it plays
        auto& stored = sounds_.emplace(key, std::move(e)).first->second;
        return stored.pcm.empty() ? nullptr : &stored;
    }

    audio::Mixer mixer_;
    SDL_AudioDeviceID dev_ = 0;
    std::map<std::string, Sound> sounds_;
    std::map<AudioSource*, int> channel_;
    std::map<int, AudioSource*> owner_;
    std::map<AudioSource*, float> volumes_;
    int master_ = -1;
};

}  // namespace

std::unique_ptr<AudioBackend> openMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::info(std::string("no sound device (") + SDL_GetError() + "); playing silently");
        return nullptr;
    }
    auto b = std::make_unique<MixerBackend>();
    if (!b->open()) return nullptr;  // its destructor leaves the audio system again
    return b;
}

}  // namespace lk::platform
