#include "scripts/levels/SoundClickListener.h"
#include "engine/core/Registry.h"
#include "scripts/levels/ObjectEvents.h"

namespace lk {
void SoundClickListener::play() { playOwnSound(object()); }
}  // namespace lk

using lk::SoundClickListener;
LK_COMPONENT(SoundClickListener, lk::Component) {
    c.field("touchable", &SoundClickListener::touchable)
        .field("onDown", &SoundClickListener::onDown)
        .field("onUp", &SoundClickListener::onUp)
        .field("onClick", &SoundClickListener::onClick)
        .op("OnTouchDown", &SoundClickListener::OnTouchDown)
        .op("OnTouchUp", &SoundClickListener::OnTouchUp)
        .op("OnTouchClick", &SoundClickListener::OnTouchClick)
        .op("play", &SoundClickListener::play)
        .op("touchableEnable", &SoundClickListener::touchableEnable)
        .op("touchableDisable", &SoundClickListener::touchableDisable);
}
