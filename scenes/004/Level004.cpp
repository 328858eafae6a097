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
LK_COMPONENT(LevelListener004, lk::Component) {
    c.field("ropeCamel", &LevelListener004::ropeCamel)
        .field("ropeStatue", &LevelListener004::ropeStatue)
        .field("rope", &LevelListener004::rope)
        .field("door", &LevelListener004::door)
        .field("movingSound", &LevelListener004::movingSound)
        .field("fillSound", &LevelListener004::fillSound)
        .field("soundWhip", &LevelListener004::soundWhip)
        .op("showRope", &LevelListener004::showRope)
        .op("goCamel", &LevelListener004::goCamel)
        .op("playMoving", &LevelListener004::playMoving)
        .op("playFill", &LevelListener004::playFill);
}
LK_COMPONENT(OpenDoor004, lk::Component) { c.op("OnTouchDown", &OpenDoor004::OnTouchDown); }
