#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

// The dammed channel: the pickaxe breaks the bank of earth, the water runs down to the mill
// wheel and the wheel lights the lamps.
class Level029Controller : public Component {
public:
    SceneObject* eath = nullptr;
    SceneObject* woter = nullptr;
    SceneObject* woter2 = nullptr;
    SceneObject* round = nullptr;
    SceneObject* lamp1 = nullptr;
    SceneObject* lamp2 = nullptr;
    int state = 0;
    float alphaCanal = 0;

    void start() override;
    void update() override;
    void tiltEath();
    void animateWoter2();
};

// The pickaxe caught up in the tree.
class KircLevel029 : public Component {
public:
    void GoTooPosition();
};

namespace {

void enableAnimator(SceneObject* o) {
    if (auto* a = o->get<Animator>()) a->setEnabled(true);
}

}  // namespace

// --- Level029Controller ---

void Level029Controller::start() {
    state = 0;
    Tween::color(woter2, Color{1, 1, 1, 0}, 0);
}

void Level029Controller::update() {
    // the pond's water never stops running
    if (state < 0) return;
    if (auto* a = woter2->get<AudioSource>(); a && !a->isPlaying()) a->play();
}

void Level029Controller::tiltEath() {
    level::play(eath);
    if (auto* a = eath->get<Animator>()) a->setTrigger("tilt");
    alphaCanal += 1;
    state += 1;
    Tween::scaleLocal(eath, Vec3(0, 0, 1), 0.5f);
    Tween::color(woter2, Color{1, 1, 1, alphaCanal}, 0.5f);
    level::useUpItem();
    enableAnimator(round);
    lamp1->setActive(true);
    lamp2->setActive(true);
    level::openExit(1.0f);
    level::play(woter);
    invokeLater("animateWoter2", 0.5f);
}

void Level029Controller::animateWoter2() { enableAnimator(woter2); }

// --- KircLevel029 ---

void KircLevel029::GoTooPosition() {
    const Vec3 p = object()->localPosition();
    Tween::moveLocal(object(), Vec3(-1.6f, -0.6f, p.z), 1.0f);
    level::play(object());
}

}  // namespace lk

using lk::KircLevel029;
using lk::Level029Controller;
LK_CLASS(Level029Controller, lk::Component);
LK_FIELDS(Level029Controller, eath, woter, woter2, round, lamp1, lamp2);
LK_REQUIRED(Level029Controller, eath, woter, woter2, round, lamp1, lamp2);
LK_OPS(Level029Controller, tiltEath, animateWoter2);
LK_CLASS(KircLevel029, lk::Component);
LK_OPS(KircLevel029, GoTooPosition);
