// The board against the wall: pushed aside it shows what is written behind it, let go it
// slides back. The code opens the keypad lock on the door.
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

// The board: it scrapes while it moves and slides home when let go.
class DeskLevel057 : public Component {
public:
    Vec3 startPos{0, 0, 0};
    AudioSource* dragAudio = nullptr;

    void start() override;
    void OnTouchDown();
    void OnTouchDrag();
    void OnTouchUp();
};

// The lock on the door; the keypad's right code calls `openDoor`.
class Level057Controller : public Component {
public:
    SceneObject* lockObj = nullptr;

    void openDoor();
};

void DeskLevel057::start() { startPos = object()->position(); }

void DeskLevel057::OnTouchDown() {
    // pushed again mid-slide: the finger has it now
    Tween::cancel(object(), TweenKind::Position);
    level::play(object());
}

void DeskLevel057::OnTouchDrag() {
    if (!dragAudio->isPlaying()) dragAudio->play();
}

void DeskLevel057::OnTouchUp() {
    dragAudio->stop();
    Tween::moveLocal(object(), startPos, 0.2f);
}

void Level057Controller::openDoor() {
    level::play(object());
    level::openExit(1.0f);
    lockObj->setActive(false);
}

}  // namespace lk

using lk::DeskLevel057;
using lk::Level057Controller;
LK_CLASS(DeskLevel057, lk::Component);
LK_FIELDS(DeskLevel057, dragAudio);
LK_OPS(DeskLevel057, OnTouchDown, OnTouchDrag, OnTouchUp);
LK_REQUIRED(DeskLevel057, dragAudio);
LK_CLASS(Level057Controller, lk::Component);
LK_FIELDS(Level057Controller, lockObj);
LK_OPS(Level057Controller, openDoor);
LK_REQUIRED(Level057Controller, lockObj);
