// The hot-air balloon: lay the envelope over the basket, hang the burner under its mouth, tap the
// burner to open the gas valve, light it, then pull off the three sandbags and let it rise.
// Each step is guarded by the one before it, so an item used too early stays in the bar.
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

class MeshokLevel078;

class Level078Controller : public Component {
public:
    SceneObject* gorelka = nullptr;  // the burner, shown once it hangs under the envelope
    SceneObject* balon = nullptr;    // the envelope, drawn once it is laid over the basket
    SceneObject* shar = nullptr;     // the whole balloon: envelope, basket, burner, flame
    SceneObject* fire = nullptr;     // the flame
    SceneObject* kran = nullptr;     // the gas valve on the burner's hose
    MeshokLevel078* m1 = nullptr;
    MeshokLevel078* m2 = nullptr;
    MeshokLevel078* m3 = nullptr;
    int step = 0;  // 1 envelope on, 2 burner on, 3 gas open, 4 burning

    void start() override { step = 0; }
    void addBalon();
    void addGorelka();
    void showFire();
    void checkFinish();
};

// The burner: a tap opens the gas once it hangs in place.
class GorelkaLevel078 : public Component {
public:
    Level078Controller* controller = nullptr;

    void start() override;
    void OnTouchDown();
};

// A sandbag on the basket's rim: pulled once, it drops to the grass and stays there.
class MeshokLevel078 : public Component {
public:
    Level078Controller* controller = nullptr;
    bool isRemove = false;

    void start() override;
    void OnTouchDrag();
};

namespace {
Level078Controller* findController() {
    SceneObject* items = engine().find("Items");
    return items ? items->get<Level078Controller>() : nullptr;
}
void setBoxCollider(SceneObject* o, bool on) {
    if (!o) return;
    if (auto* c = o->get<BoxCollider2D>()) c->setEnabled(on);
}
bool removed(const MeshokLevel078* m) { return m && m->isRemove; }
}  // namespace

void Level078Controller::addBalon() {
    if (auto* s = balon->get<Sprite>()) s->setDrawn(true);
    kran->setActive(true);
    step = 1;
}

void Level078Controller::addGorelka() {
    if (step != 1) return;
    gorelka->setActive(true);
    step = 2;
    level::useUpItem();
    setBoxCollider(balon, false);
}

void Level078Controller::showFire() {
    if (step != 3) return;
    fire->setActive(true);
    level::play(fire);
    step = 4;
    setBoxCollider(gorelka, false);
    level::useUpItem();
    for (MeshokLevel078* m : {m1, m2, m3}) setBoxCollider(m->object(), true);
}

void Level078Controller::checkFinish() {
    if (!removed(m1) || !removed(m2) || !removed(m3)) return;
    const Vec3 p = shar->localPosition();
    Tween::moveLocal(shar, Vec3(-3.5f, 7.0f, p.z), 4.0f);
    level::play(shar);
    level::openExit(2.0f);
}

void GorelkaLevel078::start() { controller = findController(); }

void GorelkaLevel078::OnTouchDown() {
    if (!controller || controller->step != 2) return;
    level::play(object());
    controller->step = 3;
    Tween::rotateLocal(controller->kran, Vec3(0, 0, 360), 1.0f);
}

void MeshokLevel078::start() {
    controller = findController();
    isRemove = false;
}

void MeshokLevel078::OnTouchDrag() {
    if (isRemove || !controller) return;
    isRemove = true;
    level::play(object());
    // left on the ground when the balloon goes up
    object()->setParent(controller->object());
    const Vec3 p = object()->localPosition();
    Tween::moveLocal(object(), Vec3(p.x, p.y - 0.7f, p.z), 0.2f);
    controller->checkFinish();
}

}  // namespace lk

using lk::GorelkaLevel078;
using lk::Level078Controller;
using lk::MeshokLevel078;
LK_CLASS(Level078Controller, lk::Component);
LK_FIELDS(Level078Controller, gorelka, balon, shar, fire, kran, m1, m2, m3, step);
LK_REQUIRED(Level078Controller, gorelka, balon, shar, fire, kran, m1, m2, m3);
LK_OPS(Level078Controller, addBalon, addGorelka, showFire, checkFinish);
LK_CLASS(GorelkaLevel078, lk::Component);
LK_FIELDS(GorelkaLevel078, controller);
LK_OPS(GorelkaLevel078, OnTouchDown);
LK_CLASS(MeshokLevel078, lk::Component);
LK_FIELDS(MeshokLevel078, controller, isRemove);
LK_OPS(MeshokLevel078, OnTouchDrag);
