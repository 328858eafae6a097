/*
 * Cycles one stored "Sound" value through its states and brings the two marks, the master volume
 * and the background music into line with it. start applies the stored state without changing it,
 * while OnClick stores the next state and applies that, so the two switches must agree on what a
 * value means.
 */
#include "scripts/menu/ButtonSoundMusic.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/prefs/Prefs.h"
#include "scripts/managers/AudioManager.h"

namespace lk {

void ButtonSoundMusic::marks(bool check, bool music) {
    if (checkmark) checkmark->setActive(check);
    if (bgMusicDesignation) bgMusicDesignation->setActive(music);
}

void ButtonSoundMusic::start() {
    switch (engine().prefs().getInt("Sound", 1)) {
        // Silence comes from the zero master volume alone; the music is not told to stop.
        case 0:
            marks(true, false);
            engine().masterVolume = 0;
            break;
        case 1:
            marks(false, true);
            engine().masterVolume = 1;
            AudioManager::Instance()->bgSoundOn();
            break;
        case 2:
            marks(false, false);
            engine().masterVolume = 1;
            AudioManager::Instance()->bgSoundOff();
            break;
        // Any other stored value leaves the marks, volume and music untouched.
        default: break;
    }
}

void ButtonSoundMusic::OnClick() {
    auto& prefs = engine().prefs();
    switch (prefs.getInt("Sound", 1)) {
        // The case label is the old state; the body stores and applies the next one.
        case 0:
            prefs.setInt("Sound", 1);
            engine().masterVolume = 1;
            marks(false, true);
            AudioManager::Instance()->bgSoundOn();
            break;
        case 1:
            prefs.setInt("Sound", 2);
            engine().masterVolume = 1;
            marks(false, false);
            AudioManager::Instance()->bgSoundOff();
            break;
        case 2:
            prefs.setInt("Sound", 0);
            engine().masterVolume = 0;
            marks(true, false);
            break;
        default: break;
    }
}

}  // namespace lk

using lk::ButtonSoundMusic;
LK_CLASS(ButtonSoundMusic, lk::Component);
LK_FIELDS(ButtonSoundMusic, bgMusicDesignation, checkmark);
LK_OPS(ButtonSoundMusic, OnClick);
