/*
 * Keeps a table of named sounds and the play state of the sources that use them. Definitions
 * arrive through define(), either from a scene's "sounds" section or from the shared file that the
 * first find() reads, and a source looks its clip name up there when it plays. Position and end of
 * play are worked out from the engine's unscaled clock, so they do not depend on a backend; one is
 * told of changes when it is set.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/Clips.h"
#include "engine/audio/Synth.h"
#include <cmath>
#include <filesystem>
#include <fstream>
#include "engine/core/Engine.h"
#include "engine/core/FileText.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/scene/SceneLoader.h"

namespace lk {

// Returns a reference so that assigning to the call installs a backend. It starts null, which is
// why the callers here test it.
AudioBackend*& audioBackend() {
    static AudioBackend* b = nullptr;
    return b;
}

AudioClips& AudioClips::get() { return engine().service<AudioClips>(); }


std::string AudioClips::define(const std::string& name, const nlohmann::json& desc, const std::string& file) {
    // Checked before anything is stored, so a refused definition leaves an earlier sound of that
    // name in place.
    if (std::string why = synth::checkLimits(desc); !why.empty())
        return "sound '" + shortQuote(name) + "': " + why;
    ClipDef c;
    c.name = name;
    c.desc = desc;
    if (desc.is_object() && desc.contains("wav") && desc["wav"].is_string()) {
        std::string w = desc["wav"].get<std::string>();
        // A refused path only warns: the clip is still defined below, just without "wavPath".
        if (w.find("..") != std::string::npos || (!w.empty() && w[0] == '/')) {
            log::warn(file + ": sound '" + name + "': wav path must stay inside the game folder");
        } else {
            c.desc["wavPath"] = engine().root() + "/" + w;
        }
    }
    // Parts add up unless the definition has its own length: parts of 0.1 and 0.3 s give 0.4.
    c.length = synth::lengthOf(desc);
    // A later definition overwrites the same map entry, so pointers from find() stay valid until
    // clear().
    clips_[name] = c;
    return {};
}

const ClipDef* AudioClips::find(const std::string& name) {
    if (!loadedShared_) {
        // Set before reading, so a missing or broken file is not tried again at each lookup.
        loadedShared_ = true;
        std::string path = engine().resourcesDir() + "/sounds.json";
        if (std::filesystem::exists(path)) {
            try {
                json j = SceneLoader::readAnnotated(path);
                if (!j.is_object()) throw LoadError(path + ":1: not a JSON object of sounds");
                for (auto it = j.begin(); it != j.end(); ++it) {
                    // A scene's sound wins in either order: one already defined is skipped here,
                    // and one defined later overwrites the shared entry.
                    if (it.key().starts_with("@") || clips_.count(it.key())) continue;
                    std::string err = define(it.key(), SceneLoader::withoutAnnotations(it.value()), path);
                    if (!err.empty()) {
                        int line = it->is_object() ? it->value("@line", 1) : 1;
                        log::error(path + ":" + std::to_string(line) + ": " + err + "; it stays silent");
                    }
                }
            } catch (const LoadError& e) {
                log::error(std::string(e.what()) + "; the shared sounds stay silent");
            }
        }
    }
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

// Stricter than the shared file: the first bad sound throws instead of being logged and passed
// over.
static SectionRegistrar soundsSection("sounds", [](const nlohmann::json& v, const std::string& file) {
    if (!v.is_object()) throw LoadError(file + ": \"sounds\" maps names to sound definitions");
    for (auto it = v.begin(); it != v.end(); ++it)
        if (std::string err = AudioClips::get().define(it.key(), it.value(), file); !err.empty())
            throw LoadError(file + ": " + err);
});

// A plain value is taken as the clip, so "jump" becomes {"clip": "jump"}.
static ShorthandRegistrar audioShort("audio", [](const nlohmann::json& v) {
    return std::make_pair(std::string("AudioSource"), v.is_object() ? v : nlohmann::json{{"clip", v}});
});

// ---------------------------------------------------------------------------------------------

float AudioSource::clipLength() const {
    const ClipDef* c = AudioClips::get().find(clip);
    return c ? c->length : 0.0f;
}

void AudioSource::play() {
    if (!enabled() || !object() || !object()->activeInHierarchy()) return;  // a disabled source is silent
    const ClipDef* c = AudioClips::get().find(clip);
    if (!c) {
        if (!clip.empty()) log::warn("audio source '" + object()->path() + "': no sound named '" + clip + "'");
        return;
    }
    // Playing again while already playing restarts from zero and counts as another play.
    state_ = Playing;
    startedAt_ = engine().unscaledTime();
    pausedPos_ = 0;
    ++plays_;
    // The volume goes along with each play because volume and mute are public fields that can
    // change without the backend hearing of it.
    if (auto* b = audioBackend()) { b->play(this, *c); b->volume(this, mute ? 0 : volume); }
}

void AudioSource::playOneShot() { play(); }

void AudioSource::pause() {
    // state_ stays Playing after a clip runs out, so pausing a 0.2 s clip at 0.5 s marks it
    // Stopped, not Paused.
    if (state_ != Playing || !isPlaying()) { if (state_ == Playing) state_ = Stopped; return; }
    // Read before the state changes, since time() returns pausedPos_ once Paused.
    pausedPos_ = time();
    state_ = Paused;
    if (auto* b = audioBackend()) b->pause(this);
}

void AudioSource::unPause() {
    if (state_ != Paused) return;
    state_ = Playing;
    // Moves the start back by the part already played: paused at 0.15 and resumed at clock 10
    // gives 9.85.
    startedAt_ = engine().unscaledTime() - pausedPos_;
    if (auto* b = audioBackend()) b->resume(this);
}

void AudioSource::stop() {
    if (state_ == Stopped) return;
    state_ = Stopped;
    if (auto* b = audioBackend()) b->stop(this);
}

float AudioSource::time() const {
    if (state_ == Paused) return (float)pausedPos_;
    if (state_ != Playing) return 0;
    double t = engine().unscaledTime() - startedAt_;
    float len = clipLength();
    // A 0.4 s loop after 1.0 s is at 0.2. The length test avoids fmod by zero, which gives NaN.
    if (loop && len > 0) t = std::fmod(t, (double)len);
    return (float)t;
}

bool AudioSource::isPlaying() const {
    if (state_ != Playing) return false;
    if (loop) return true;
    return engine().unscaledTime() - startedAt_ < clipLength();
}

void AudioSource::setVolume(float v) {
    volume = v;
    if (auto* b = audioBackend()) b->volume(this, mute ? 0 : v);
}

void AudioSource::onEnable() {
    // playOnAwake acts on the first enable only; enabling the source again does not restart it.
    if (!awoken_) {
        awoken_ = true;
        if (playOnAwake) play();
    }
}
void AudioSource::onDisable() { stop(); }
void AudioSource::onDestroy() { stop(); }

}  // namespace lk

using lk::AudioSource;
LK_CLASS(AudioSource, lk::Component);
LK_FIELDS(AudioSource, clip, volume, loop, playOnAwake, mute);
LK_RANGE(AudioSource, volume, 0, 1);
LK_DEFAULT_FIELD(AudioSource, clip);
LK_OP_AS(AudioSource, "Play", play);
LK_OPS(AudioSource, play);
LK_OP_AS(AudioSource, "Stop", stop);
LK_OPS(AudioSource, stop);
LK_OP_AS(AudioSource, "Pause", pause);
