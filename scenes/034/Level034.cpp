#include <string>
#include <vector>
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

class MessageLevel034;

// The post round: the door opens when no letter is left undelivered.
class Level034Controller : public Component {
public:
    std::vector<MessageLevel034*> arrObject;

    void onCreate() override;
    void CheckFinish();
};

// A letter dragged about by the finger; let go over its own mailbox it is posted.
class MessageLevel034 : public Component {
public:
    float messageZ = 0;
    Vec3 dragStartPos{0, 0, 0};
    Vec3 touchDragStartPos{0, 0, 0};
    SceneObject* targetObg = nullptr;
    bool isColideWithTarget = false;
    AudioSource* messageAudio = nullptr;
    Level034Controller* controller = nullptr;
    // The lowest a letter may be left lying: any lower and the inventory bar's slots, nearer
    // the camera, would take every touch meant for it.
    float lowestRest = -3.2f;

    void start() override;
    void onTriggerEnter(Collider2D* other) override;
    void onTriggerExit(Collider2D* other) override;
    void OnTouchDown(Vec2 p);
    void OnTouchDrag(Vec2 p);
    void OnTouchUp();
};

namespace {
Vec3 worldOf(Vec2 screen) { return Camera::main()->screenToWorld(screen, 0); }
}  // namespace

void Level034Controller::onCreate() {
    arrObject = engine().findComponents<MessageLevel034>();
    log::info("lench = " + std::to_string(arrObject.size()));
}

void Level034Controller::CheckFinish() {
    if (engine().findComponents<MessageLevel034>().empty()) level::openExit(0.5f);
}

void MessageLevel034::start() {
    messageZ = object()->position().z;
    isColideWithTarget = false;
    if (SceneObject* items = engine().find("Items")) controller = items->get<Level034Controller>();
}

void MessageLevel034::onTriggerEnter(Collider2D* other) {
    if (other->object()->name == targetObg->name) isColideWithTarget = true;
}

void MessageLevel034::onTriggerExit(Collider2D* other) {
    if (other->object()->name == targetObg->name) isColideWithTarget = false;
}

void MessageLevel034::OnTouchDown(Vec2 p) {
    dragStartPos = object()->position();
    touchDragStartPos = dragStartPos - worldOf(p);
    object()->setLocalScale(Vec3(1.1f, 1.1f, 1.1f));
    Vec3 at = object()->position();
    object()->setPosition(Vec3(at.x, at.y, messageZ - 1));  // over the other letters
}

void MessageLevel034::OnTouchDrag(Vec2 p) {
    const Vec3 w = worldOf(p);
    object()->setPosition(Vec3(w.x + touchDragStartPos.x, w.y + touchDragStartPos.y, messageZ - 1));
}

void MessageLevel034::OnTouchUp() {
    object()->setLocalScale(Vec3(1, 1, 1));
    const Vec3 at = object()->position();
    object()->setPosition(Vec3(at.x, at.y < lowestRest ? lowestRest : at.y, messageZ));
    if (!isColideWithTarget) return;
    messageAudio->play();
    object()->setActive(false);
    if (controller) controller->CheckFinish();
    if (auto* a = targetObg->get<Animator>()) a->setTrigger("anim1");
}

}  // namespace lk

using lk::Level034Controller;
using lk::MessageLevel034;
LK_CLASS(Level034Controller, lk::Component);
LK_OPS(Level034Controller, CheckFinish);
LK_CLASS(MessageLevel034, lk::Component);
LK_FIELDS(MessageLevel034, targetObg, messageAudio, lowestRest);
LK_OPS(MessageLevel034, OnTouchDown, OnTouchDrag, OnTouchUp);
LK_REQUIRED(MessageLevel034, targetObg, messageAudio);
