#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

class RoundLevel021;

// The box the balls go into. Its animation keeps shrinking it; once it is nearly gone every
// ball comes back out and the box grows again.
class BoxLevel021 : public Component {
public:
    std::vector<SceneObject*> arrPoint;
    std::vector<RoundLevel021*> arrRound;
    bool isFinish = false;

    void update() override;
    void showPoint();
    void finish();
};

// A ball: dragged by its DragListener, it goes into the box when let go over it.
class RoundLevel021 : public Component {
public:
    bool isColliderWithBox = false;
    SceneObject* box = nullptr;
    Vec3 startPos{0, 0, 0};
    BoxLevel021* boxLevel021 = nullptr;

    void start() override;
    void OnTouchDown();
    void OnTouchUp();
    void onTriggerEnter(Collider2D* other) override;
    void onTriggerExit(Collider2D* other) override;
    void deactivate();
    void resetPoint();
};

// --- BoxLevel021 ---

void BoxLevel021::update() {
    if (isFinish || object()->localScale().x >= 0.1f) return;
    for (size_t i = 0; i < arrRound.size(); ++i) {
        arrRound[i]->resetPoint();
        if (i < arrPoint.size()) arrPoint[i]->setActive(false);
    }
    if (auto* a = object()->get<Animator>()) a->setTrigger("reset");
    level::play(object());
}

void BoxLevel021::showPoint() {
    for (size_t i = 0; i < arrPoint.size(); ++i) {
        if (arrPoint[i]->activeSelf()) continue;
        arrPoint[i]->setActive(true);
        level::play(arrPoint[i]);
        if (i + 1 == arrPoint.size()) finish();
        return;
    }
}

void BoxLevel021::finish() {
    level::openExit();
    if (auto* a = object()->get<Animator>()) a->setEnabled(false);
    Tween::scaleLocal(object(), Vec3(0, 0, 0), 0.2f);
    isFinish = true;
}

// --- RoundLevel021 ---

void RoundLevel021::start() {
    startPos = object()->localPosition();
    boxLevel021 = box->get<BoxLevel021>();
    object()->setLocalScale(Vec3(0.9f, 0.9f, 1));
}

void RoundLevel021::OnTouchDown() {
    object()->setLocalScale(Vec3(1, 1, 1));
    level::play(object());
    object()->translate(Vec3(0, 0, -0.01f));
}

void RoundLevel021::OnTouchUp() {
    object()->setLocalScale(Vec3(0.9f, 0.9f, 1));
    Vec3 p = object()->localPosition();
    object()->setLocalPosition(Vec3(p.x, p.y, startPos.z));
    if (isColliderWithBox) deactivate();
}

void RoundLevel021::onTriggerEnter(Collider2D* other) {
    if (other->object()->name == "box") isColliderWithBox = true;
}

void RoundLevel021::onTriggerExit(Collider2D* other) {
    if (other->object()->name == "box") isColliderWithBox = false;
}

void RoundLevel021::deactivate() {
    object()->setActive(false);
    if (boxLevel021) boxLevel021->showPoint();
}

void RoundLevel021::resetPoint() {
    object()->setActive(true);
    object()->setLocalPosition(startPos);
    object()->setLocalScale(Vec3(0.9f, 0.9f, 1));
    // A ball put away inside the box need not see its contact with the box end: back at its
    // place it is out of the box, and a later release must not count it in again.
    isColliderWithBox = false;
}

}  // namespace lk

using lk::BoxLevel021;
using lk::RoundLevel021;
LK_CLASS(BoxLevel021, lk::Component);
LK_FIELDS(BoxLevel021, arrPoint, arrRound, isFinish);
LK_REQUIRED(BoxLevel021, arrPoint, arrRound);
LK_OPS(BoxLevel021, showPoint, finish);
LK_CLASS(RoundLevel021, lk::Component);
LK_FIELDS(RoundLevel021, isColliderWithBox, box);
LK_REQUIRED(RoundLevel021, box);
LK_OPS(RoundLevel021, OnTouchDown, OnTouchUp, deactivate, resetPoint);
