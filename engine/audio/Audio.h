#pragma once
// Audio sources and clips. Clips are short synthesised sounds described in scene files or
// resources/sounds.json (tone, sweep, noise burst, envelope) or WAV files. The play state is
// kept here exactly; a backend (the sound device, later) only mirrors it.
#include <memory>
#include <string>
#include "engine/core/Component.h"

namespace lk {

struct ClipDef;  // engine/audio/Clips.h

class AudioSource;
// Implemented by the platform layer; absent means silent.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void play(AudioSource* s, const ClipDef& clip) = 0;
    virtual void pause(AudioSource* s) = 0;
    virtual void resume(AudioSource* s) = 0;
    virtual void stop(AudioSource* s) = 0;
    virtual void volume(AudioSource* s, float v) = 0;
    virtual void master(float v) = 0;
};
AudioBackend*& audioBackend();

class AudioSource : public Component {
public:
    std::string clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

    void play();
    void pause();
    void unPause();
    void stop();
    void playOneShot();
    bool isPlaying() const;
    float time() const;  // seconds into the clip
    float clipLength() const;
    void setVolume(float v);
    void setClip(const std::string& name) { stop(); clip = name; }
    // counts of plays, for tests and tools
    int playCount() const { return plays_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void onCopied() override { state_ = Stopped; plays_ = 0; }
private:
    enum State { Stopped, Playing, Paused } state_ = Stopped;
    double startedAt_ = 0;   // unscaled clock when playback (re)started
    double pausedPos_ = 0;   // position when paused
    int plays_ = 0;
    bool awoken_ = false;
};

}  // namespace lk
