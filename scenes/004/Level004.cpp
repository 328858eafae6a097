/*
 * Two steps lead to the way out: showRope() ties the rope, and goCamel() then starts the pull and
 * activates the door, which opens the exit when touched. The rope's active state is the only
 * record of progress, so goCamel() does nothing before showRope() has run.
 */
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

class AudioSource;

// On the camel: the rope is tied, then the whipped camel pulls the statue away.
class LevelListener004 : public Component {
public:
    SceneObject* ropeCamel = nullptr;
    SceneObject* ropeStatue = nullptr;
    SceneObject* rope = nullptr;
    SceneObject* door = nullptr;
    AudioSource* movingSound = nullptr;
    AudioSource* fillSound = nullptr;
    AudioSource* soundWhip = nullptr;

    void start() override;
    void showRope();
    void goCamel();
    void playMoving();
    void playFill();
};

// The door behind the statue: hidden until uncovered, opens the exit on a touch.
class OpenDoor004 : public Component {
public:
    void start() override;
    void OnTouchDown();
};

void LevelListener004::start() {
    // All three parts are switched together here and in showRope(), which is why goCamel() needs
    // to test only rope.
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
    if (auto* a = object()->get<Animator>()) a->setTrigger("goCamel");
    // Both sounds are timed from the whip crack: the fill at 2.9 s, the moving sound 0.4 s after
    // it. The door does not wait for them and becomes active at once.
    invokeLater("playFill", 2.9f);
    invokeLater("playMoving", 3.3f);
    door->setActive(true);
}

void LevelListener004::playMoving() { movingSound->play(); }
void LevelListener004::playFill() { fillSound->play(); }

void OpenDoor004::start() { object()->setActive(false); }

void OpenDoor004::OnTouchDown() {
    level::openExit();
    // The door goes away after its one touch, having already asked for the exit to open.
    object()->setActive(false);
}

}  // namespace lk

using lk::LevelListener004;
using lk::OpenDoor004;
LK_CLASS(LevelListener004, lk::Component);
LK_FIELDS(LevelListener004, ropeCamel, ropeStatue, rope, door, movingSound, fillSound, soundWhip);
LK_REQUIRED(LevelListener004, ropeCamel, ropeStatue, rope, door, movingSound, fillSound, soundWhip);
LK_OPS(LevelListener004, showRope, goCamel, playMoving, playFill);
LK_CLASS(OpenDoor004, lk::Component);
LK_OPS(OpenDoor004, OnTouchDown);
