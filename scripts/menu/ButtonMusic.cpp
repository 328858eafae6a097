/*
 * Keeps the background music in step with the stored "Music" value, which counts as on when
 * nothing is stored. onCreate sets both the toggle and the music from it, and OnClick reads it
 * again after a press.
 */
#include "scripts/menu/ButtonMusic.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Toggle.h"
#include "scripts/managers/AudioManager.h"

namespace lk {

void ButtonMusic::onCreate() {
    bool on = engine().prefs().getInt("Music", 1) != 0;
    if (auto* t = object()->get<Toggle>()) t->setIsOn(!on);
    if (on) AudioManager::Instance()->bgSoundOn();
    else AudioManager::Instance()->bgSoundOff();
}

// Applies the stored setting; whatever flips "Music" (the toggle's wiring) runs first.
void ButtonMusic::OnClick() {
    bool on = engine().prefs().getInt("Music", 1) != 0;
    if (on) {
        AudioManager::Instance()->bgSoundOn();
        // Writes back a plain 1, so a nonzero value such as 5 is normalised.
        engine().prefs().setInt("Music", 1);
    } else {
        AudioManager::Instance()->bgSoundOff();
        engine().prefs().setInt("Music", 0);
    }
}

}  // namespace lk

using lk::ButtonMusic;
LK_CLASS(ButtonMusic, lk::Component);
LK_OPS(ButtonMusic, OnClick);
