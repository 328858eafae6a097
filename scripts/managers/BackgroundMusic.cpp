/*
 * Keeps one music object alive across scenes and switches it by the "Music" preference. The first
 * live instance registers itself, starts its source and then applies the saved choice.
 */
#include "scripts/managers/BackgroundMusic.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/prefs/Prefs.h"

namespace lk {

void BackgroundMusic::onCreate() {
    // A later copy leaves before touching the preference or playing anything.
    if (instance && instance != this && !instance->destroyed()) {
        engine().destroy(object());
        return;
    }
    instance = this;
    engine().dontDestroyOnLoad(object());
    if (auto* src = object()->get<AudioSource>()) src->play();
    else log::warn("BackgroundMusic on '" + object()->path() + "' has no audio source");
    // Music is on when nothing is stored. The call also writes the same choice back.
    playBgMusic(engine().prefs().getInt("Music", 1) != 0);
}

void BackgroundMusic::playBgMusic(bool isPlaying) {
    auto* src = object() ? object()->get<AudioSource>() : nullptr;
    // Saved before the source check, so the choice is kept even without a source.
    engine().prefs().setInt("Music", isPlaying ? 1 : 0);
    if (!src) return;
    if (isPlaying) {
        src->setEnabled(true);
        src->setVolume(1);
    } else {
        src->setVolume(0);
        src->setEnabled(false);
    }
}

void BackgroundMusic::onDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace lk

using lk::BackgroundMusic;
LK_CLASS(BackgroundMusic, lk::Component);
LK_OPS(BackgroundMusic, playBgMusic);
