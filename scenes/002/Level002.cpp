#include "scenes/002/Level002.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/render/Sprite.h"
#include "scripts/levels/main/Exit.h"

namespace lk {

void Level002::setColorKey() {
    keyListener->get<Sprite>()->color = Color{1, 1, 1, 1};
    engine().find("Exit")->get<Exit>()->openDelayed_05();
}

void MovingSound002::OnTouchDrag() {
    if (isDragingSound) return;
    isDragingSound = true;
    audioSource->play();
    invokeLater("resetIsDragingSound", repeatTime);
}

void MovingSound002::OnTouchUp() { isDragingSound = false; }
void MovingSound002::resetIsDragingSound() { isDragingSound = false; }

}  // namespace lk

using lk::Level002;
using lk::MovingSound002;
LK_COMPONENT(Level002, lk::Component) {
    c.field("keyListener", &Level002::keyListener).op("setColorKey", &Level002::setColorKey);
}
LK_COMPONENT(MovingSound002, lk::Component) {
    c.field("isDragingSound", &MovingSound002::isDragingSound)
        .field("audioSource", &MovingSound002::audioSource)
        .field("repeatTime", &MovingSound002::repeatTime)
        .op("OnTouchDrag", &MovingSound002::OnTouchDrag)
        .op("OnTouchUp", &MovingSound002::OnTouchUp)
        .op("resetIsDragingSound", &MovingSound002::resetIsDragingSound);
}
