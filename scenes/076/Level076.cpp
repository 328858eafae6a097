// The crown in the brim-full basin: what it pushes over the rim is its volume. The steps run in
// one order, each guarded by the step it needs.
#include "engine/Game.h"
#include "scripts/levels/Level.h"
#include "scripts/levels/inventory/Entity.h"

namespace lk {

class Level076Controller : public Component {
public:
    SceneObject* vanna2 = nullptr;         // the basin, drawn once it is set down
    SceneObject* probirka = nullptr;       // the test tube that tops the basin up
    SceneObject* koron = nullptr;          // the crown, lowered into the basin
    SceneObject* woterInVanna2 = nullptr;  // what the crown pushes over the rim
    SceneObject* probirka2Ent = nullptr;   // the measuring glass, behind the tube until it moves
    SceneObject* probirka2 = nullptr;      // the measuring glass on its stand
    SceneObject* postament = nullptr;      // the stand
    SceneObject* woter2 = nullptr;         // the water in the measuring glass
    SceneObject* label350 = nullptr;       // its reading
    int step = 0;

    void start() override { step = 0; }
    void showVanna2();
    void showProbirka();
    void addVoterInProbirka1();
    void showKoron();
    void hideProbirka();
    void showProbirka2();
    void showWeter2();
    void hideProbirka2();
};

// The basin: tapped once the crown is in, the tube is moved off the measuring glass.
class VannaLevel076 : public Component {
public:
    Level076Controller* controller = nullptr;

    void start() override;
    void OnTouchUp();
};

namespace {
Sprite* spriteOf(SceneObject* o) { return o ? o->get<Sprite>() : nullptr; }
void moveBy(SceneObject* o, float dx, float dy, float seconds) {
    const Vec3 p = o->localPosition();
    Tween::moveLocal(o, Vec3(p.x + dx, p.y + dy, p.z), seconds);
}
void pickable(SceneObject* o) {
    if (auto* e = o->get<Entity>()) e->clickToPickUpTurnOn();
}
}  // namespace

void Level076Controller::showVanna2() {
    if (Sprite* s = spriteOf(vanna2)) s->setDrawn(true);
    step = 1;
}

void Level076Controller::showProbirka() {
    probirka->setActive(true);
    step = 2;
    level::useUpItem();
}

void Level076Controller::addVoterInProbirka1() {
    Sprite* basin = spriteOf(vanna2);
    if (step < 1 || !basin || !basin->drawn()) return;
    if (Sprite* s = spriteOf(probirka)) s->color = Color{1, 1, 1, 1};
    level::play(probirka);
    step = 3;
    level::useUpItem();
}

void Level076Controller::showKoron() {
    if (step != 3) return;
    koron->setActive(true);
    level::play(koron);
    level::play(probirka);
    woterInVanna2->setActive(true);
    level::useUpItem();
    pickable(vanna2);
    step = 4;
}

void Level076Controller::hideProbirka() {
    if (step != 4) return;
    moveBy(probirka, 2.5f, -1.5f, 0.5f);
    step = 5;
    pickable(probirka2Ent);
}

void Level076Controller::showProbirka2() {
    if (step != 5) return;
    probirka2->setActive(true);
    if (auto* c = postament->get<BoxCollider2D>()) c->setEnabled(false);
    step = 6;
    level::useUpItem();
}

void Level076Controller::showWeter2() {
    woter2->setLocalScale(Vec3(1, 0, 1));
    woter2->setActive(true);
    Tween::scaleLocal(woter2, Vec3(1, 1, 1), 0.5f);
    level::useUpItem();
    invokeLater("hideProbirka2", 3.0f);
    level::play(probirka);
}

void Level076Controller::hideProbirka2() {
    level::play(object());
    moveBy(probirka, 2.5f, -1.5f, 0.5f);
    moveBy(probirka2, 2.0f, -1.5f, 0.5f);
    Tween::scaleLocal(probirka2, Vec3(0.6f, 0.6f, 1), 0.5f);
    label350->setActive(true);
}

void VannaLevel076::start() {
    if (SceneObject* items = engine().find("Items")) controller = items->get<Level076Controller>();
}

void VannaLevel076::OnTouchUp() {
    if (controller) controller->hideProbirka();
}

}  // namespace lk

using lk::Level076Controller;
using lk::VannaLevel076;
LK_CLASS(Level076Controller, lk::Component);
LK_FIELDS(Level076Controller, vanna2, probirka, koron, woterInVanna2, probirka2Ent, probirka2, postament, woter2,
          label350, step);
LK_REQUIRED(Level076Controller, vanna2, probirka, koron, woterInVanna2, probirka2Ent, probirka2, postament, woter2,
            label350);
LK_OPS(Level076Controller, showVanna2, showProbirka, addVoterInProbirka1, showKoron, hideProbirka, showProbirka2,
       showWeter2, hideProbirka2);
LK_CLASS(VannaLevel076, lk::Component);
LK_FIELDS(VannaLevel076, controller);
LK_OPS(VannaLevel076, OnTouchUp);
