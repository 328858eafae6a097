/*
 * Matches dragged stones to slots: a stone's trigger events remember whether it is over its own
 * slot, and letting go either fixes it there or sends it back. A fixed stone becomes a child of
 * the slab and reports to the controller on it. The seventh report opens the exit and lowers the
 * slab.
 */
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

// The slab with the seven slots: it counts the stones set in it.
class Level042Controller : public Component {
public:
    int step = 0;

    void start() override;
    void checkFinish();
};

// A loose stone, dragged by the scene's drag component; its slot is the object named like it
// with "_" behind.
class StounLevel042 : public Component {
public:
    bool coliseWithTarget = false;
    // World position of the slot, meaningful only while coliseWithTarget is true.
    Vec3 targetPos{0, 0, 0};
    Vec3 startPos{0, 0, 0};
    SceneObject* desk = nullptr;
    Vec3 startScale{1, 1, 1};

    void start() override;
    void onTriggerEnter(Collider2D* other) override;
    void onTriggerExit(Collider2D* other) override;
    void OnTouchDown();
    void OnTouchUp();
    void playAudio();

private:
    bool isTarget(Collider2D* other) const { return other->object()->name == object()->name + "_"; }
    void setOrder(int order) {
        if (auto* s = object()->get<Sprite>()) s->sortingOrder = order;
    }
};

// --- Level042Controller ---

void Level042Controller::start() { step = 0; }

// Each call counts one more stone, so it must run once per stone; OnTouchUp() switches off a set
// stone's collider before calling it.
void Level042Controller::checkFinish() {
    ++step;
    if (step >= 7) {
        level::openExit(0.5f);
        const Vec3 p = object()->position();
        Tween::moveLocal(object(), Vec3(p.x, p.y - 1, p.z), 1.0f);
    }
}

// --- StounLevel042 ---

void StounLevel042::start() {
    coliseWithTarget = false;
    startPos = object()->localPosition();
    startScale = object()->localScale();
}

void StounLevel042::onTriggerEnter(Collider2D* other) {
    if (!isTarget(other)) return;
    coliseWithTarget = true;
    targetPos = other->object()->position();
}

void StounLevel042::onTriggerExit(Collider2D* other) {
    if (isTarget(other)) coliseWithTarget = false;
}

void StounLevel042::OnTouchDown() {
    level::play(object());
    // Scaled from the stored size, not the current one, so repeated taps do not add up: a scale of
    // 1 goes to 1.05 and back to 1.
    object()->setLocalScale(startScale * 1.05f);
    setOrder(1);
}

void StounLevel042::OnTouchUp() {
    setOrder(0);
    object()->setLocalScale(startScale);
    if (coliseWithTarget) {
        if (auto* c = object()->get<Collider2D>()) c->setEnabled(false);
        object()->setPosition(Vec3(targetPos.x, targetPos.y, object()->position().z));
        // Parented before the count, so that the seventh stone sinks with the slab too.
        object()->setParent(desk);
        if (auto* c = desk->get<Level042Controller>()) c->checkFinish();
        level::play(object());
    } else {
        Tween::moveLocal(object(), startPos, 0.3f);
        // The delay equals the length of the glide, so the sound comes as the stone lands.
        invokeLater("playAudio", 0.3f);
    }
}

void StounLevel042::playAudio() { level::play(object()); }

}  // namespace lk

using lk::Level042Controller;
using lk::StounLevel042;
LK_CLASS(Level042Controller, lk::Component);
LK_OPS(Level042Controller, checkFinish);
LK_CLASS(StounLevel042, lk::Component);
LK_FIELDS(StounLevel042, desk);
LK_REQUIRED(StounLevel042, desk);
LK_OPS(StounLevel042, OnTouchDown, OnTouchUp, playAudio);
