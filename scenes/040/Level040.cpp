#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

class Level040Controller;

// A barrel in the yard, dragged by the scene's drag component: dropped on the wagon it is
// loaded, dropped anywhere else it rolls back to where it lay.
class BarelLevel040 : public Component {
public:
    bool isColideWithTarget = false;
    SceneObject* targetObg = nullptr;
    Vec3 startPos{0, 0, 0};
    Level040Controller* controller = nullptr;

    void start() override;
    void OnTouchUp();
    void onTriggerEnter(Collider2D* other) override;
    void onTriggerExit(Collider2D* other) override;
};

// The wagon: three barrels loaded, the horse woken and the whip cracked, it drives off.
class Level040Controller : public Component {
public:
    SceneObject* img1 = nullptr;  // the horse asleep in the grass
    SceneObject* img2 = nullptr;  // the team: wagon and harnessed horse
    SceneObject* b1 = nullptr;    // the barrels on the wagon, shown as they are loaded
    SceneObject* b2 = nullptr;
    SceneObject* b3 = nullptr;
    AudioSource* audioKnut = nullptr;

    void showBarel();
    void showImg2();
    void goImg2();
};

// --- BarelLevel040 ---

void BarelLevel040::start() {
    isColideWithTarget = false;
    if (SceneObject* items = engine().find("Items")) controller = items->get<Level040Controller>();
    startPos = object()->position();
}

void BarelLevel040::onTriggerEnter(Collider2D* other) {
    if (other && other->object()->name == targetObg->name) isColideWithTarget = true;
}

void BarelLevel040::onTriggerExit(Collider2D* other) {
    if (other && other->object()->name == targetObg->name) isColideWithTarget = false;
}

void BarelLevel040::OnTouchUp() {
    if (isColideWithTarget) {
        object()->setActive(false);
        if (controller) controller->showBarel();
    } else {
        Tween::moveLocal(object(), startPos, 0.5f);
        level::play(object());
    }
}

// --- Level040Controller ---

void Level040Controller::showBarel() {
    SceneObject* next = nullptr;
    if (b2->activeSelf() && !b3->activeSelf()) next = b3;
    else if (b1->activeSelf() && !b2->activeSelf()) next = b2;
    else if (!b1->activeSelf()) next = b1;
    if (!next) return;
    next->setActive(true);
    level::play(next);
}

void Level040Controller::showImg2() {
    img1->setActive(false);
    img2->setActive(true);
    level::play(img2);
}

void Level040Controller::goImg2() {
    if (audioKnut) audioKnut->play();
    level::play(object());
    if (!b3->activeSelf()) return;
    const Vec3 p = img2->localPosition();
    Tween::moveLocal(img2, Vec3(p.x - 8, p.y, p.z), 0.5f);
    if (audioKnut) audioKnut->play();
    level::play(object());
    level::openExit(2.0f);
}

}  // namespace lk

using lk::BarelLevel040;
using lk::Level040Controller;
LK_CLASS(BarelLevel040, lk::Component);
LK_FIELDS(BarelLevel040, targetObg);
LK_REQUIRED(BarelLevel040, targetObg);
LK_OPS(BarelLevel040, OnTouchUp);
LK_CLASS(Level040Controller, lk::Component);
LK_FIELDS(Level040Controller, img1, img2, b1, b2, b3, audioKnut);
LK_REQUIRED(Level040Controller, img1, img2, b1, b2, b3, audioKnut);
LK_OPS(Level040Controller, showBarel, showImg2, goImg2);
