// The shooting gallery: hold the pistol with one finger, bring its sight over a target and
// press the fire button with another. Twelve targets down and the planks over the door fly off.
#include "engine/Game.h"
#include "scenes/AimLevel056.h"
#include "scripts/levels/Level.h"
#include "scripts/managers/ExtraManager.h"

namespace lk {

// --- AimLevel056 (scenes/AimLevel056.h) ---

void AimLevel056::start() { colidePoint = nullptr; }

bool AimLevel056::isTarget(const Collider2D* c) const {
    return c && c->object() && c->object()->name.find(match) != std::string::npos;
}

void AimLevel056::onTriggerEnter(Collider2D* other) {
    if (isTarget(other)) colidePoint = other->object();
}

void AimLevel056::onTriggerExit(Collider2D* other) {
    if (isTarget(other)) colidePoint = nullptr;
}

// The pistol: the sight and the fire button are there only while it is held.
class PistolLevel056 : public Component {
public:
    SceneObject* aim = nullptr;
    SceneObject* fire = nullptr;
    Vec3 startPosition{0, 0, 0};

    void start() override;
    void OnTouchDown();
    void OnTouchUp();
};

// A target: its bullseye goes at once, the board folds flat and is gone.
class PointLevel054 : public Component {
public:
    SceneObject* p = nullptr;
    // Hit already: a second shot while it folds must not count it again.
    bool isHit = false;

    void removePoint();
    void disablePoint();
};

// The fire button: a shot, and a hit when the sight is over a target still standing.
class ButtonFireLevel056 : public Component {
public:
    SceneObject* pistol = nullptr;
    SceneObject* body = nullptr;
    AimLevel056* aim = nullptr;
    AudioSource* audioCoin = nullptr;
    int step = 0;
    // Targets to hit; the last one opens the door.
    int targets = 12;

    void start() override;
    void update() override;
    void OnTouchDown();
    void OnTouchUp();
    void goToStartPosition();
    void hideBody();
};

// --- PistolLevel056 ---

void PistolLevel056::start() { startPosition = object()->position(); }

void PistolLevel056::OnTouchDown() {
    // taken up again while it slides home: the finger has it, not the slide
    Tween::cancel(object(), TweenKind::Position);
    aim->setActive(true);
    fire->setActive(true);
}

void PistolLevel056::OnTouchUp() {
    aim->setActive(false);
    fire->setActive(false);
    Tween::moveLocal(object(), startPosition, 0.5f);
}

// --- PointLevel054 ---

void PointLevel054::removePoint() {
    if (isHit) return;
    isHit = true;
    p->setActive(false);
    Tween::scaleLocal(object(), Vec3(1, 0, 1), 0.2f);
    invokeLater("disablePoint", 0.3f);
}

void PointLevel054::disablePoint() { object()->setActive(false); }

// --- ButtonFireLevel056 ---

void ButtonFireLevel056::start() { step = 0; }

void ButtonFireLevel056::update() {
    // One mouse cannot hold the pistol and press the button: on the desktop the space bar is
    // the second finger.
    if (!ExtraManager::isDesktop()) return;
    const Input& in = engine().input();
    if (in.keyDown("space")) OnTouchDown();
    else if (in.keyUp("space")) OnTouchUp();
}

void ButtonFireLevel056::OnTouchDown() {
    Tween::scaleLocal(object(), Vec3(0.8f, 0.8f, 0.8f), 0.2f);
    level::play(pistol);
    Tween::rotateLocal(pistol, Vec3(0, 0, 5), 0.05f);
    invokeLater("goToStartPosition", 0.05f);
    SceneObject* target = aim->getCollidePoint();
    PointLevel054* point = target ? target->get<PointLevel054>() : nullptr;
    if (!point || point->isHit) return;
    point->removePoint();
    audioCoin->play();
    if (++step == targets) {
        level::openExit(1.0f);
        invokeLater("hideBody", 0.5f);
    }
}

void ButtonFireLevel056::OnTouchUp() { Tween::scaleLocal(object(), Vec3(1, 1, 1), 0.2f); }

void ButtonFireLevel056::goToStartPosition() { Tween::rotateLocal(pistol, Vec3(0, 0, 0), 0.1f); }

void ButtonFireLevel056::hideBody() {
    const Vec3 b = body->localPosition();
    Tween::moveLocal(body, Vec3(b.x, b.y + 3, b.z), 0.5f);
}

}  // namespace lk

using lk::AimLevel056;
using lk::ButtonFireLevel056;
using lk::PistolLevel056;
using lk::PointLevel054;
LK_CLASS(AimLevel056, lk::Component);
LK_FIELDS(AimLevel056, match);
LK_CLASS(PistolLevel056, lk::Component);
LK_FIELDS(PistolLevel056, aim, fire);
LK_OPS(PistolLevel056, OnTouchDown, OnTouchUp);
LK_REQUIRED(PistolLevel056, aim, fire);
LK_CLASS(PointLevel054, lk::Component);
LK_FIELDS(PointLevel054, p);
LK_OPS(PointLevel054, removePoint, disablePoint);
LK_REQUIRED(PointLevel054, p);
LK_CLASS(ButtonFireLevel056, lk::Component);
LK_FIELDS(ButtonFireLevel056, pistol, body, aim, audioCoin, targets);
LK_OPS(ButtonFireLevel056, OnTouchDown, OnTouchUp, goToStartPosition, hideBody);
LK_REQUIRED(ButtonFireLevel056, pistol, body, aim, audioCoin);
