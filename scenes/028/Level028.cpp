#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

// The blackboard with the sum: it slides in at start, and once an answer it accepts is chosen
// it shows the working, slides away and the door opens.
class Level028Controller : public Component {
public:
    SceneObject* math = nullptr;
    SceneObject* math2 = nullptr;

    void start() override;
    void showMath();
    void showMath2();
    void hide();

private:
    void answer(SceneObject* working);
    void trigger(const char* name);
};

// One answer card: choosing it takes the other two out of play.
class DisableOtherVariant028 : public Component {
public:
    SceneObject* obj1 = nullptr;
    SceneObject* obj2 = nullptr;

    void OnTouchDown();
};

// --- Level028Controller ---

void Level028Controller::trigger(const char* name) {
    if (auto* a = object()->get<Animator>()) a->setTrigger(name);
}

void Level028Controller::start() { trigger("show"); }

void Level028Controller::answer(SceneObject* working) {
    if (auto* s = working->get<Sprite>()) s->setEnabled(true);
    invokeLater("hide", 2.0f);
    level::openExit(2.0f);
    level::play(object());
}

void Level028Controller::showMath() { answer(math); }
void Level028Controller::showMath2() { answer(math2); }
void Level028Controller::hide() { trigger("hide"); }

// --- DisableOtherVariant028 ---

void DisableOtherVariant028::OnTouchDown() {
    for (SceneObject* o : {obj1, obj2})
        if (auto* c = o->get<Collider2D>()) c->setEnabled(false);
}

}  // namespace lk

using lk::DisableOtherVariant028;
using lk::Level028Controller;
LK_CLASS(Level028Controller, lk::Component);
LK_FIELDS(Level028Controller, math, math2);
LK_REQUIRED(Level028Controller, math, math2);
LK_OPS(Level028Controller, showMath, showMath2, hide);
LK_CLASS(DisableOtherVariant028, lk::Component);
LK_FIELDS(DisableOtherVariant028, obj1, obj2);
LK_REQUIRED(DisableOtherVariant028, obj1, obj2);
LK_OPS(DisableOtherVariant028, OnTouchDown);
