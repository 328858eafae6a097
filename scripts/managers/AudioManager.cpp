/*
 * Switches the menu music and the global volume, which are separate: the music is the AudioSource
 * next to this component, the volume is the engine's masterVolume. The "Sound" preference feeds
 * both, through updatePlaying() and updateSoundVolume(). Neither runs by itself when the
 * preference or the scene changes, so callers must invoke them.
 */
#include "scripts/managers/AudioManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/prefs/Prefs.h"
#include "scripts/managers/ScenesManager.h"

namespace lk {

AudioManager* AudioManager::Instance() {
    if (inst && !inst->destroyed()) return inst;
    SceneObject* o = engine().instantiateResource("AudioManager");
    AudioManager* am = o ? o->get<AudioManager>() : nullptr;
    if (!am) {
        // A broken install must not take the game down: carry on without menu music.
        log::error("resource 'AudioManager' has no AudioManager component; the menu music is off");
        // The resource may have loaded without the component; that object is removed before the
        // substitute is built.
        if (o) engine().destroy(o);
        o = engine().createObject("_AudioManager");
        // Gives background() a source to find, so the play and stop calls work on the substitute
        // as well.
        o->add<AudioSource>();
        am = o->add<AudioManager>();
    }
    o->name = "_AudioManager";
    engine().dontDestroyOnLoad(o);
    inst = am;
    return inst;
}

AudioSource* AudioManager::background() const { return object() ? object()->get<AudioSource>() : nullptr; }

void AudioManager::playBackground() {
    // Music that is already running is left alone.
    if (auto* bg = background(); bg && !bg->isPlaying()) bg->play();
}

void AudioManager::pauseBackground() {
    if (auto* bg = background()) bg->pause();
}

void AudioManager::stopBackground() {
    if (auto* bg = background()) bg->stop();
}

void AudioManager::updatePlaying() {
    auto* bg = background();
    if (!bg) return;
    int sound = engine().prefs().getInt("Sound", 1);
    // Music plays only outside level scenes and with "Sound" at 1, which is also the value when
    // nothing is stored. In "Level12" it pauses even with "Sound" at 1.
    if (ScenesManager::isGameScene(engine().activeSceneName()) || sound != 1) {
        if (bg->isPlaying()) bg->pause();
    } else if (!bg->isPlaying()) {
        bg->play();
    }
}

void AudioManager::stopBgInLevel() {
    // a level's own background loop, when it has one
    if (SceneObject* o = engine().findWithTag("BgSoundObject"))
        if (auto* src = o->get<AudioSource>()) src->stop();
}

void AudioManager::bgSoundOff() {
    stopBgInLevel();
    stopBackground();
}

void AudioManager::bgSoundOn() {
    stopBgInLevel();
    playBackground();
}

void AudioManager::updateSoundVolume() {
    // A stored 0 mutes; other values give full volume.
    engine().masterVolume = engine().prefs().getInt("Sound", 1) != 0 ? 1.0f : 0.0f;
}

// The preference stays as it is, so the next updateSoundVolume() can bring the volume back.
void AudioManager::AudioVolumeOff() { engine().masterVolume = 0; }

void AudioManager::onDestroy() {
    if (inst == this) inst = nullptr;
}

}  // namespace lk

using lk::AudioManager;
LK_CLASS(AudioManager, lk::Component);
LK_OPS(AudioManager, playBackground, pauseBackground, stopBackground, updatePlaying, bgSoundOff, bgSoundOn, stopBgInLevel, updateSoundVolume, AudioVolumeOff);
