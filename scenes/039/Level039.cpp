#include <vector>
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

class Level039Controller;

// A bug on the blanket: a tap squashes it. The scene marks the harmless ones (touchCheck off),
// which only complain.
class BugLevel039 : public Component {
public:
    SceneObject* blood = nullptr;
    Level039Controller* controller = nullptr;
    bool touchCheck = true;

    void start() override;
    void OnTouchDown();
    void killBug();
};

// The door opens once every bug that must go is gone.
class Level039Controller : public Component {
public:
    std::vector<SceneObject*> arrObj;

    void checkFinish();
};

// --- BugLevel039 ---

void BugLevel039::start() {
    blood = engine().find("blood");
    if (SceneObject* items = engine().find("Items")) controller = items->get<Level039Controller>();
}

void BugLevel039::OnTouchDown() {
    if (touchCheck) killBug();
    else level::play(object());
}

void BugLevel039::killBug() {
    if (blood) {
        level::play(blood);
        const Vec3 p = object()->position();
        blood->setPosition(Vec3(p.x, p.y, p.z - 0.5f));
        if (auto* a = blood->get<Animator>()) a->setTrigger("show");
    }
    object()->setActive(false);
    if (controller) controller->checkFinish();
}

// --- Level039Controller ---

void Level039Controller::checkFinish() {
    for (SceneObject* o : arrObj)
        if (o->activeSelf()) return;
    level::openExit(0.5f);
}

}  // namespace lk

using lk::BugLevel039;
using lk::Level039Controller;
LK_CLASS(BugLevel039, lk::Component);
LK_FIELDS(BugLevel039, touchCheck);
LK_OPS(BugLevel039, OnTouchDown, killBug);
LK_CLASS(Level039Controller, lk::Component);
LK_FIELDS(Level039Controller, arrObj);
LK_REQUIRED(Level039Controller, arrObj);
LK_OPS(Level039Controller, checkFinish);
