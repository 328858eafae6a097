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
LK_CLASS(Level002, lk::Component);
LK_FIELDS(Level002, keyListener);
LK_OPS(Level002, setColorKey);
LK_CLASS(MovingSound002, lk::Component);
LK_FIELDS(MovingSound002, isDragingSound, audioSource, repeatTime);
LK_OPS(MovingSound002, OnTouchDrag, OnTouchUp, resetIsDragingSound);
