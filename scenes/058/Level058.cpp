// The cat on the wardrobe and the key knotted to a rope: blow up the balloon at the gas
// bottle, tie the rope to it and float the key over to the cat, who bites it free.
#include "engine/Game.h"
#include "scripts/levels/Level.h"
#include "scripts/levels/inventory/Entity.h"

namespace lk {

// The room's state: the balloon, the rope and the key on it, the lock on the door.
class Level058Controller : public Component {
public:
    SceneObject* key = nullptr;
    SceneObject* rope = nullptr;
    SceneObject* boll = nullptr;
    SceneObject* bollListener = nullptr;
    SceneObject* lockObj = nullptr;
    Entity* entKey = nullptr;
    AudioSource* toolboxAudio = nullptr;
    int step = 0;

    void start() override;
    void showBoll();
    void scaleBoll();
    void showRope();
    void removeKey();
    void audioPlay();
    void openDoor();
};

// The valve of the gas bottle: a tap fills the balloon on its nozzle.
class BollScaleLevel058 : public Component {
public:
    Level058Controller* controller = nullptr;

    void start() override;
    void OnTouchDown();
};

// The balloon on its rope: let go, it floats back up to the ceiling.
class RopeLevel058 : public Component {
public:
    Level058Controller* controller = nullptr;

    void start() override;
    void OnTouchDown();
    void OnTouchUp();
};

// The cat: a key dangled in front of it is bitten off its rope.
class CatLevel058 : public Component {
public:
    Level058Controller* controller = nullptr;

    void start() override;
    void onTriggerEnter(Collider2D* other) override;
};

namespace {
Level058Controller* findController() {
    SceneObject* items = engine().find("Items");
    return items ? items->get<Level058Controller>() : nullptr;
}
void enableBox(SceneObject* o, bool on) {
    if (auto* c = o->get<BoxCollider2D>()) c->setEnabled(on);
}
}  // namespace

// --- Level058Controller ---

void Level058Controller::start() {
    entKey = key->get<Entity>();
    step = 0;
}

void Level058Controller::showBoll() { boll->setActive(true); }

void Level058Controller::scaleBoll() {
    // no balloon on the nozzle yet: the gas only hisses
    if (!boll->activeSelf()) return;
    Tween::scaleLocal(boll, Vec3(1, 1, 1), 1.0f);
}

void Level058Controller::showRope() {
    if (!boll->activeSelf() || boll->localScale().x <= 0.9f) return;
    level::useUpItem();
    rope->setActive(true);
    enableBox(boll, true);
    bollListener->setActive(false);
    const Vec3 b = boll->localPosition();
    Tween::moveLocal(boll, Vec3(b.x, 3.8f, b.z), 1.0f);
}

void Level058Controller::removeKey() {
    if (!entKey || entKey->clickToPickUp) return;
    // the balloon is off the finger from here on
    enableBox(boll, false);
    // off the rope: it falls in the room, not with the balloon
    key->setParent(object());
    const Vec3 k = key->localPosition();
    Tween::moveLocal(key, Vec3(0, -1.2f, k.z), 0.5f);
    Tween::rotateLocal(key, Vec3(0, 0, -30), 0.5f);
    entKey->clickToPickUpTurnOn();
    if (auto* box = key->get<BoxCollider2D>()) {
        box->size = Vec2(0.41f, 0.69f);
        box->offset = Vec2(0, 0);
    }
    invokeLater("audioPlay", 0.4f);
    const Vec3 b = boll->localPosition();
    Tween::moveLocal(boll, Vec3(b.x, 9, b.z), 2.0f);
    step = 10;
}

void Level058Controller::audioPlay() { level::play(object()); }

void Level058Controller::openDoor() {
    toolboxAudio->play();
    level::openExit(1.0f);
    lockObj->setActive(false);
}

// --- BollScaleLevel058 ---

void BollScaleLevel058::start() { controller = findController(); }

void BollScaleLevel058::OnTouchDown() {
    level::play(object());
    if (controller) controller->scaleBoll();
}

// --- RopeLevel058 ---

void RopeLevel058::start() { controller = findController(); }

void RopeLevel058::OnTouchDown() {
    // caught again while it floats up: the finger has it, not the float
    if (controller && controller->step != 10) Tween::cancel(object(), TweenKind::Position);
}

void RopeLevel058::OnTouchUp() {
    if (controller && controller->step == 10) return;
    const Vec3 p = object()->localPosition();
    Tween::moveLocal(object(), Vec3(p.x, 3.8f, p.z), 1.0f);
}

// --- CatLevel058 ---

void CatLevel058::start() { controller = findController(); }

void CatLevel058::onTriggerEnter(Collider2D* other) {
    if (controller && other->object()->name == "key") controller->removeKey();
}

}  // namespace lk

using lk::BollScaleLevel058;
using lk::CatLevel058;
using lk::Level058Controller;
using lk::RopeLevel058;
LK_CLASS(Level058Controller, lk::Component);
LK_FIELDS(Level058Controller, key, rope, boll, bollListener, lockObj, toolboxAudio);
LK_OPS(Level058Controller, showBoll, scaleBoll, showRope, removeKey, audioPlay, openDoor);
LK_REQUIRED(Level058Controller, key, rope, boll, bollListener, lockObj, toolboxAudio);
LK_CLASS(BollScaleLevel058, lk::Component);
LK_OPS(BollScaleLevel058, OnTouchDown);
LK_CLASS(RopeLevel058, lk::Component);
LK_OPS(RopeLevel058, OnTouchDown, OnTouchUp);
LK_CLASS(CatLevel058, lk::Component);
