// The key frozen in a block of ice: screw the bulb into a lamp, hold the block against the lit
// lamp until the ice has melted away, and the key is free to take to the padlock.
#include "engine/Game.h"
#include "scripts/levels/Level.h"
#include "scripts/levels/inventory/Entity.h"

namespace lk {

// The two lamps (either takes the one bulb) and the padlock on the door.
class Level067Controller : public Component {
public:
    SceneObject* invListener1 = nullptr;
    SceneObject* invListener2 = nullptr;
    SceneObject* lamp1 = nullptr;
    SceneObject* lamp2 = nullptr;
    SceneObject* keyListener = nullptr;

    void showLamp1() { showLamp(lamp1); }
    void showLamp2() { showLamp(lamp2); }
    void openDoor();

private:
    void showLamp(SceneObject* lamp);
};

// The block of ice with the key in it: it melts while it is held against a lit lamp and drops
// back to where it lay whenever it is let go.
class Level067Ice : public Component {
public:
    Vec3 startPos{0, 0, 0};
    SceneObject* ice = nullptr;
    float currentScale = 1;

    void start() override;
    void onTriggerStay(Collider2D* other) override;
    void OnTouchUp();
    void stopAudio();

private:
    void dropBack();
};

// --- Level067Controller ---

void Level067Controller::showLamp(SceneObject* lamp) {
    // one bulb: once it is in, neither socket takes anything more
    invListener1->setActive(false);
    invListener2->setActive(false);
    lamp->setActive(true);
    level::play(object());
}

void Level067Controller::openDoor() {
    keyListener->setActive(false);
    level::openExit();
}

// --- Level067Ice ---

void Level067Ice::start() {
    startPos = object()->position();
    currentScale = 1;
}

void Level067Ice::dropBack() {
    const Vec3 p = object()->position();
    Tween::moveLocal(object(), Vec3(p.x, startPos.y, startPos.z), 0.2f);
}

void Level067Ice::onTriggerStay(Collider2D* other) {
    if (currentScale == 0 || other->object()->name.find("lamp") == std::string::npos) return;
    if (currentScale > 0.1f) {
        currentScale -= 0.01f;
        ice->setLocalScale(Vec3(currentScale, currentScale, 1));
        return;
    }
    currentScale = 0;
    ice->setLocalScale(Vec3(0, 0, 1));
    dropBack();
    object()->get<Entity>()->clickToPickUpTurnOn();
    auto* box = object()->get<BoxCollider2D>();
    // what is left to tap is the key, not the block it was frozen in
    box->size = Vec2(0.7f, 0.45f);
    box->setEnabled(false);
    invokeLater("stopAudio", 0.8f);
}

void Level067Ice::OnTouchUp() {
    if (currentScale == 0) return;
    dropBack();
    level::play(object());
    invokeLater("stopAudio", 0.8f);
}

void Level067Ice::stopAudio() {
    if (auto* a = object()->get<AudioSource>()) a->stop();
    object()->get<BoxCollider2D>()->setEnabled(true);
}

}  // namespace lk

using lk::Level067Controller;
using lk::Level067Ice;
LK_CLASS(Level067Controller, lk::Component);
LK_FIELDS(Level067Controller, invListener1, invListener2, lamp1, lamp2, keyListener);
LK_OPS(Level067Controller, showLamp1, showLamp2, openDoor);
LK_REQUIRED(Level067Controller, invListener1, invListener2, lamp1, lamp2, keyListener);
LK_CLASS(Level067Ice, lk::Component);
LK_FIELDS(Level067Ice, ice);
LK_OPS(Level067Ice, OnTouchUp, stopAudio);
LK_REQUIRED(Level067Ice, ice);
