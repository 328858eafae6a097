#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

// The clearing: a tilt brings the cart in, the tree is felled, trimmed, sawn and nailed into a
// cart body and a wheel, and a tilt the other way drives the finished cart out. `step` orders it.
class Level037Controller : public Component {
public:
    SceneObject* tree1 = nullptr;     // the standing tree, then the felled one
    SceneObject* tree2 = nullptr;     // the trimmed log
    SceneObject* tree5 = nullptr;     // the sawn planks
    SceneObject* tree4 = nullptr;     // the wooden wheel, the last piece
    SceneObject* tree_car = nullptr;  // the wooden body on the cart
    SceneObject* car = nullptr;
    int step = 0;
    AudioSource* sawAudio = nullptr;
    AudioSource* hammerAudio = nullptr;
    AudioSource* magicAudio = nullptr;
    // The cart has rolled in. Apart from `step`, so that a tree started before the first tilt
    // still lets the cart come: the body and the wheel are fitted on it.
    bool carIn = false;

    void update() override;
    void hideOrShowCar();
    void tree1SetAnim2();
    void tree1SetAnim3();
    void tree1SetAnim2Ax();
    void tree1SetAnim3Saw();
    void showTree2();
    void showTree2_2();
    void showTree5();
    void showTre5_2();
    void showTree4();
    void showTre4_2();
};

// The wooden wheel: dropped on its place on the cart, it is fitted there.
class Tree4Level037 : public Component {
public:
    SceneObject* targetObg = nullptr;
    bool isColideWithTarget = false;

    void OnTouchUp();
    void onTriggerEnter(Collider2D* other) override;
    void onTriggerExit(Collider2D* other) override;
};

namespace {

void trigger(SceneObject* o, const char* name) {
    if (auto* a = o->get<Animator>()) a->setTrigger(name);
}

void play(AudioSource* a) {
    if (a) a->play();
}

}  // namespace

// --- Level037Controller ---

void Level037Controller::update() { hideOrShowCar(); }

void Level037Controller::hideOrShowCar() {
    const float ax = level::tilt().x;
    if (!carIn && step < 20 && ax < -0.5f) {
        carIn = true;
        if (step == 0) step = 1;
        const Vec3 p = car->localPosition();
        Tween::moveLocal(car, Vec3(p.x - 4, p.y, p.z), 1.0f);
        level::play(object());
    }
    if (step == 20 && ax > 0.5f) {
        step = 21;
        const Vec3 p = car->localPosition();
        Tween::moveLocal(car, Vec3(p.x + 4, p.y, p.z), 1.0f);
        level::openExit(0.5f);
        level::play(object());
    }
}

void Level037Controller::tree1SetAnim2() { trigger(tree1, "anim2"); }
void Level037Controller::tree1SetAnim3() { trigger(tree1, "anim2"); }

void Level037Controller::tree1SetAnim2Ax() {
    if (step < 7) {
        level::play(object());
        trigger(tree1, "anim2");
        ++step;
    } else if (step == 7) {
        level::play(tree1);
        trigger(tree1, "anim3");
        step = 8;
    }
}

void Level037Controller::tree1SetAnim3Saw() {
    if (step >= 7) return;
    play(sawAudio);
    step = 7;
    invokeLater("tree1SetAnim2Ax", 1.5f);
}

// Only a tree lying on the ground (turned clockwise past about 74 degrees) can be trimmed.
void Level037Controller::showTree2() {
    if (step != 8 || tree1->rotation().z >= -0.6f) return;
    play(hammerAudio);
    invokeLater("showTree2_2", 1.0f);
    step = 9;
}

void Level037Controller::showTree2_2() {
    tree2->setActive(true);
    tree1->setActive(false);
    play(magicAudio);
}

void Level037Controller::showTree5() {
    play(sawAudio);
    invokeLater("showTre5_2", 1.0f);
}

void Level037Controller::showTre5_2() {
    tree5->setActive(true);
    tree2->setActive(false);
    play(magicAudio);
}

void Level037Controller::showTree4() {
    play(hammerAudio);
    invokeLater("showTre4_2", 1.0f);
}

void Level037Controller::showTre4_2() {
    tree4->setActive(true);
    tree5->setActive(false);
    tree_car->setActive(true);
    play(magicAudio);
}

// --- Tree4Level037 ---

void Tree4Level037::onTriggerEnter(Collider2D* other) {
    if (other && other->object()->name == targetObg->name) isColideWithTarget = true;
}

void Tree4Level037::onTriggerExit(Collider2D* other) {
    if (other && other->object()->name == targetObg->name) isColideWithTarget = false;
}

void Tree4Level037::OnTouchUp() {
    if (!isColideWithTarget) return;
    level::play(targetObg);
    object()->setActive(false);
    if (auto* s = targetObg->get<Sprite>()) s->setDrawn(true);
    if (auto* c = object()->getInParent<Level037Controller>()) c->step = 20;
}

}  // namespace lk

using lk::Level037Controller;
using lk::Tree4Level037;
LK_CLASS(Level037Controller, lk::Component);
LK_FIELDS(Level037Controller, tree1, tree2, tree5, tree4, tree_car, car, step, sawAudio, hammerAudio, magicAudio);
LK_REQUIRED(Level037Controller, tree1, tree2, tree5, tree4, tree_car, car, sawAudio, hammerAudio, magicAudio);
LK_OPS(Level037Controller, hideOrShowCar, tree1SetAnim2, tree1SetAnim3, tree1SetAnim2Ax, tree1SetAnim3Saw,
       showTree2, showTree2_2, showTree5, showTre5_2, showTree4, showTre4_2);
LK_CLASS(Tree4Level037, lk::Component);
LK_FIELDS(Tree4Level037, targetObg);
LK_REQUIRED(Tree4Level037, targetObg);
LK_OPS(Tree4Level037, OnTouchUp);
