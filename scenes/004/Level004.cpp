#include "scenes/004/Level004.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "scripts/levels/main/Exit.h"

namespace lk {

void LevelListener004::start() {
    ropeCamel->setActive(false);
    rope->setActive(false);
    ropeStatue->setActive(false);
}

void LevelListener004::showRope() {
    ropeCamel->setActive(true);
    rope->setActive(true);
    ropeStatue->setActive(true);
}

void LevelListener004::goCamel() {
    if (!rope->activeSelf()) return;  // nothing to pull with yet
    soundWhip->play();
    object()->get<Animator>()->setTrigger("goCamel");
    invokeLater("playFill", 2.9f);
    invokeLater("playMoving", 3.3f);
    door->setActive(true);
}

void LevelListener004::playMoving() { movingSound->play(); }
void LevelListener004::playFill() { fillSound->play(); }

void OpenDoor004::start() { object()->setActive(false); }

void OpenDoor004::OnTouchDown() {
    engine().find("Exit")->get<Exit>()->open();
    object()->setActive(false);
}

}  // namespace lk

using lk::LevelListener004;
using lk::OpenDoor004;
LK_CLASS(LevelListener004, lk::Component);
LK_FIELDS(LevelListener004, ropeCamel, ropeStatue, rope, door, movingSound, fillSound, soundWhip);
LK_OPS(LevelListener004, showRope, goCamel, playMoving, playFill);
LK_CLASS(OpenDoor004, lk::Component);
LK_OPS(OpenDoor004, OnTouchDown);
