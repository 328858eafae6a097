#include "engine/Game.h"
#include "scripts/levels/Level.h"
#include "scripts/levels/ShakeListener.h"

namespace lk {

// The lighthouse: touching it lights the way for the ship in the fog, which can then be found.
class DeskLevel032 : public Component {
public:
    SceneObject* ship2 = nullptr;

    void OnTouchDown();
};

// The harbour's steps, wired in the scene: the ship found, the sail shaken down, the wind and
// the rigged ship.
class Level032Controller : public Component {
public:
    SceneObject* ship2 = nullptr;
    SceneObject* ship3 = nullptr;
    SceneObject* ship4 = nullptr;
    SceneObject* tool = nullptr;

    void showShip2();
    void showShip3();
    void showShip4();
    void showTool();
    void toolAudioPlay();
};

// The rigged ship: with the wind up, a push sends it off to the right.
class Ship4Level032 : public Component {
public:
    SceneObject* ship3 = nullptr;
    bool finish = false;
    AudioSource* slashAudio = nullptr;
    Vec3 startPos{0, 0, 0};

    void start() override;
    void OnTouchDown(Vec2 p);
    void OnTouchDrag(Vec2 p);
};

namespace {
void boxEnabled(SceneObject* o, bool on) {
    if (auto* b = o->get<BoxCollider2D>()) b->setEnabled(on);
}
}  // namespace

void DeskLevel032::OnTouchDown() { boxEnabled(ship2, true); }

void Level032Controller::showShip2() {
    level::play(ship2);
    if (auto* s = ship2->get<Sprite>()) s->setDrawn(true);
    if (auto* shake = tool->get<ShakeListener>()) shake->setEnabled(true);
}

void Level032Controller::showShip3() {
    ship3->setActive(true);
    level::play(ship3);
}

void Level032Controller::showShip4() {
    ship4->setActive(true);
    level::play(ship4);
    ship2->setActive(false);
}

void Level032Controller::showTool() {
    const Vec3 p = tool->localPosition();
    Tween::moveLocal(tool, Vec3(-1.38f, -0.95f, p.z), 0.5f);
    toolAudioPlay();
}

void Level032Controller::toolAudioPlay() { level::play(tool); }

void Ship4Level032::start() { finish = false; }

void Ship4Level032::OnTouchDown(Vec2 p) { startPos = Vec3(p.x, p.y, 0); }

void Ship4Level032::OnTouchDrag(Vec2 p) {
    // Any push that is not plainly to the left will do.
    if (!ship3->activeInHierarchy() || finish || startPos.x - p.x >= 2) return;
    finish = true;
    slashAudio->play();
    const Vec3 at = object()->localPosition();
    Tween::moveLocal(object(), Vec3(6, at.y, at.z), 2.0f);
    level::openExit(1.0f);
}

}  // namespace lk

using lk::DeskLevel032;
using lk::Level032Controller;
using lk::Ship4Level032;
LK_CLASS(DeskLevel032, lk::Component);
LK_FIELDS(DeskLevel032, ship2);
LK_OPS(DeskLevel032, OnTouchDown);
LK_REQUIRED(DeskLevel032, ship2);
LK_CLASS(Level032Controller, lk::Component);
LK_FIELDS(Level032Controller, ship2, ship3, ship4, tool);
LK_OPS(Level032Controller, showShip2, showShip3, showShip4, showTool, toolAudioPlay);
LK_REQUIRED(Level032Controller, ship2, ship3, ship4, tool);
LK_CLASS(Ship4Level032, lk::Component);
LK_FIELDS(Ship4Level032, ship3, slashAudio);
LK_OPS(Ship4Level032, OnTouchDown, OnTouchDrag);
LK_REQUIRED(Ship4Level032, ship3, slashAudio);
