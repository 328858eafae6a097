// The sound device: SDL2_mixer channels mirror the engine's audio sources.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <SDL.h>
#include <SDL_mixer.h>
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace lk::platform {

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 32;

class MixerBackend : public AudioBackend {
public:
    ~MixerBackend() override {
        Mix_HaltChannel(-1);
        for (auto& [k, c] : chunks_) if (c.chunk) Mix_FreeChunk(c.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void play(AudioSource* s, const ClipDef& clip) override {
        Mix_Chunk* ch = chunk(clip);
        stop(s);
        if (!ch) return;
        int c = Mix_PlayChannel(-1, ch, s->loop ? -1 : 0);
        if (c < 0) {
            // every channel busy: the oldest sound gives way
            c = Mix_GroupOldest(-1);
            if (c >= 0) c = Mix_PlayChannel(c, ch, s->loop ? -1 : 0);
            if (c < 0) return;
        }
        auto prev = owner_.find(c);
        if (prev != owner_.end()) channel_.erase(prev->second);
        owner_[c] = s;
        channel_[s] = c;
        Mix_Volume(c, vol(s));
    }
    void pause(AudioSource* s) override { if (int c = find(s); c >= 0) Mix_Pause(c); }
    void resume(AudioSource* s) override { if (int c = find(s); c >= 0) Mix_Resume(c); }
    void stop(AudioSource* s) override {
        if (int c = find(s); c >= 0) {
            Mix_HaltChannel(c);
            owner_.erase(c);
        }
        channel_.erase(s);
        volumes_.erase(s);  // the engine sets the volume again with every play
    }
    void volume(AudioSource* s, float v) override {
        volumes_[s] = v;
        if (int c = find(s); c >= 0) Mix_Volume(c, vol(s));
    }
    void master(float v) override {
        int m = (int)std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME);
        if (m != master_) { master_ = m; Mix_MasterVolume(m); }
    }

private:
    int find(AudioSource* s) const {
        auto it = channel_.find(s);
        return it == channel_.end() ? -1 : it->second;
    }
    int vol(AudioSource* s) const {
        auto it = volumes_.find(s);
        float v = it == volumes_.end() ? 1.0f : it->second;
        return (int)std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME);
    }
    Mix_Chunk* chunk(const ClipDef& clip) {
        std::string key = clip.name + '\n' + clip.desc.dump();
        auto it = chunks_.find(key);
        if (it != chunks_.end()) return it->second.chunk;
        Entry e;
        if (clip.desc.is_object() && clip.desc.contains("wav")) {
            if (clip.desc.contains("wavPath") && clip.desc["wavPath"].is_string()) {
                std::string path = clip.desc["wavPath"].get<std::string>();
                e.chunk = Mix_LoadWAV(path.c_str());
                if (!e.chunk) log::warn("sound '" + clip.name + "': cannot load " + path + ": " + Mix_GetError());
            }
        } else {
            synth::Result r = synth::render(clip.desc, kRate);
            if (!r.error.empty()) log::warn("sound '" + clip.name + "': " + r.error);
            if (!r.samples.empty()) {
                // the device is stereo: both sides the same
                e.pcm = std::make_unique<int16_t[]>(r.samples.size() * 2);
                for (size_t i = 0; i < r.samples.size(); ++i) e.pcm[2 * i] = e.pcm[2 * i + 1] = r.samples[i];
                e.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(e.pcm.get()), (Uint32)(r.samples.size() * 4));
            }
        }
        Mix_Chunk* c = e.chunk;
        chunks_.emplace(key, std::move(e));
        return c;
    }

    struct Entry { Mix_Chunk* chunk = nullptr; std::unique_ptr<int16_t[]> pcm; };
    std::map<std::string, Entry> chunks_;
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
    // no allowed changes: SDL converts to the device, so the PCM layout above always holds
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        log::info(std::string("no sound device (") + Mix_GetError() + "); playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::make_unique<MixerBackend>();
}

}  // namespace lk::platform
