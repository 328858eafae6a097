/*
 * Plays through the helper shared with ObjectEvents; a direct call to play skips the touchable and
 * message flags that the touch handlers check.
 */
#include "scripts/levels/SoundClickListener.h"
#include "engine/core/Registry.h"
#include "scripts/levels/ObjectEvents.h"

namespace lk {
void SoundClickListener::play() { playOwnSound(object()); }
}  // namespace lk

using lk::SoundClickListener;
LK_CLASS(SoundClickListener, lk::Component);
LK_FIELDS(SoundClickListener, touchable, onDown, onUp, onClick);
LK_OPS(SoundClickListener, OnTouchDown, OnTouchUp, OnTouchClick, play, touchableEnable, touchableDisable);
