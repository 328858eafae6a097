#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

// The tall glass by the door: each pail of well water raises the water and the cork floating on
// it, and after the sixth the key on the cork can be reached at the mouth.
class Level074Controller : public Component {
public:
    SceneObject* woter1 = nullptr;
    SceneObject* woter2 = nullptr;
    SceneObject* woter3 = nullptr;
    SceneObject* cork = nullptr;
    SceneObject* key = nullptr;
    int step = 0;
    float speed = 25;

    void start() override;
    void addWoter();

private:
    float corkStartY_ = 0;
};

// The pail, dragged by the finger; let go over the well it hangs down into the water, once it
// has a rope.
class PailLevel074 : public Component {
public:
    BoxCollider2D* colider2 = nullptr;
    SceneObject* rope = nullptr;
    SceneObject* woter = nullptr;
    Vec3 startPos{0, 0, 0};
    Vec3 touchDragStartPos{0, 0, 0};
    AudioSource* audioWoter = nullptr;

    void start() override;
    void OnTouchDown(Vec2 point);
    void OnTouchDrag(Vec2 point);
    void OnTouchUp();
    void audioPlay();
    void addWoter();
    void removeWoter();
    void showRope();
    void onTriggerEnter(Collider2D* other) override;
};

// The glass's mouth: a full pail brought to it is poured in.
class test_tube_Level074 : public Component {
public:
    PailLevel074* pail = nullptr;
    Level074Controller* controller = nullptr;

    void onTriggerEnter(Collider2D* other) override;
};

// The key on the cork: the first tap also slides the glass off the door.
class KeyLevel074 : public Component {
public:
    SceneObject* test_tube = nullptr;
    bool isActive = true;

    void OnTouchUp();
};

// --- Level074Controller ---

void Level074Controller::start() {
    step = 0;
    corkStartY_ = cork->localPosition().y;
}

void Level074Controller::addWoter() {
    ++step;
    auto raise = [this](SceneObject* w) {
        const Vec3 s = w->localScale();
        Tween::scaleLocal(w, Vec3(s.x, speed * (float)step, 1), 0.5f);
    };
    if (step == 1) raise(woter2);
    if (step > 6) return;  // the glass is full
    raise(woter1);
    raise(woter3);
    // Aimed at the cork's place for this many pours rather than 0.22 above wherever it is now:
    // a pour that comes while the last rise is still running would otherwise leave it short.
    const Vec3 c = cork->localPosition();
    Tween::moveLocal(cork, Vec3(c.x, corkStartY_ + 0.22f * (float)step, c.z), 0.5f);
    if (step == 6)
        if (auto* box = key->get<BoxCollider2D>()) box->setEnabled(true);
}

// --- PailLevel074 ---

void PailLevel074::start() {
    startPos = object()->position();
    rope->setActive(false);
    colider2->setEnabled(false);
}

void PailLevel074::OnTouchDown(Vec2 point) {
    // the finger takes the pail even while it is still settling from the last release
    Tween::cancel(object(), TweenKind::Position);
    touchDragStartPos = object()->position() - Camera::main()->screenToWorld(point, 0);
}

void PailLevel074::OnTouchDrag(Vec2 point) {
    object()->setPosition(Camera::main()->screenToWorld(point, 0) + touchDragStartPos);
}

void PailLevel074::OnTouchUp() {
    const Vec3 p = object()->position();
    // let go over the well, it hangs down in it
    const float y = p.x > -1.8f ? startPos.y : startPos.y - 3;
    Tween::moveLocal(object(), Vec3(p.x, y, startPos.z), 0.2f);
    invokeLater("audioPlay", 0.2f);
}

void PailLevel074::audioPlay() { level::play(object()); }

void PailLevel074::addWoter() {
    if (audioWoter) audioWoter->play();
    woter->setActive(true);
}

void PailLevel074::removeWoter() {
    if (audioWoter) audioWoter->play();
    woter->setActive(false);
    // the pail tips its water out over the rim
    if (auto* anim = object()->get<Animator>()) anim->setTrigger("pour");
}

void PailLevel074::showRope() {
    rope->setActive(true);
    colider2->setEnabled(true);
}

void PailLevel074::onTriggerEnter(Collider2D* other) {
    if (other->object()->name == "weel") addWoter();
}

// --- test_tube_Level074 ---

void test_tube_Level074::onTriggerEnter(Collider2D* other) {
    if (other->object()->name != "pail2" || !pail->woter->activeSelf()) return;
    pail->removeWoter();
    controller->addWoter();
}

// --- KeyLevel074 ---

void KeyLevel074::OnTouchUp() {
    if (!isActive) return;
    isActive = false;
    const Vec3 p = test_tube->localPosition();
    Tween::moveLocal(test_tube, Vec3(p.x + 2.5f, p.y, p.z), 0.5f);
}

}  // namespace lk

using lk::KeyLevel074;
using lk::Level074Controller;
using lk::PailLevel074;
using lk::test_tube_Level074;
LK_CLASS(Level074Controller, lk::Component);
LK_FIELDS(Level074Controller, woter1, woter2, woter3, cork, key, step, speed);
LK_REQUIRED(Level074Controller, woter1, woter2, woter3, cork, key);
LK_OPS(Level074Controller, addWoter);
LK_CLASS(PailLevel074, lk::Component);
LK_FIELDS(PailLevel074, colider2, rope, woter, startPos, touchDragStartPos, audioWoter);
LK_REQUIRED(PailLevel074, colider2, rope, woter);
LK_OPS(PailLevel074, OnTouchDown, OnTouchDrag, OnTouchUp, audioPlay, addWoter, removeWoter, showRope);
LK_CLASS(test_tube_Level074, lk::Component);
LK_FIELDS(test_tube_Level074, pail, controller);
LK_REQUIRED(test_tube_Level074, pail, controller);
LK_CLASS(KeyLevel074, lk::Component);
LK_FIELDS(KeyLevel074, test_tube, isActive);
LK_REQUIRED(KeyLevel074, test_tube);
LK_OPS(KeyLevel074, OnTouchUp);
