/*
 * Switches the whole game between full volume and silence, with the choice stored under "Sound";
 * start applies it to the toggle and the engine.
 */
#include "scripts/menu/ButtonSound.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Toggle.h"

namespace lk {

void ButtonSound::start() {
    int sound = engine().prefs().getInt("Sound", 1);
    if (auto* t = object()->get<Toggle>()) t->setIsOn(sound == 0);
    engine().masterVolume = sound != 0 ? 1.0f : 0.0f;
}

void ButtonSound::OnClick() {
    // Any nonzero value, including 2, counts as audible and flips to 0.
    bool silent = engine().prefs().getInt("Sound", 1) == 0;
    engine().prefs().setInt("Sound", silent ? 1 : 0);
    engine().masterVolume = silent ? 1.0f : 0.0f;
}

}  // namespace lk

using lk::ButtonSound;
LK_CLASS(ButtonSound, lk::Component);
LK_OPS(ButtonSound, OnClick);
