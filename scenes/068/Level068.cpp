// Eggs in a box, painted only on the half the box hides: lift them out two at a time and
// find the five pairs that match.
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

class Level068Controller;

// An egg: a tap lifts it out of the box to show its paint; it goes back unless it matched.
class EggLevel068 : public Component {
public:
    SceneObject* cell = nullptr;
    int tipe = 1;
    Vec3 startPos{0, 0, 0};
    Level068Controller* controller = nullptr;

    void start() override;
    void OnTouchDown();
    void addPoint();
    void goTuStartPos();
    void removeEgg();
    void remove();
};

// The try in progress: the first and second egg lifted, and the pairs found so far.
class Level068Controller : public Component {
public:
    EggLevel068* x = nullptr;
    EggLevel068* y = nullptr;
    AudioSource* errorAudio = nullptr;
    int step = 0;

    void start() override;
    void addPoint(EggLevel068* egg);
};

namespace {
void enableBox(SceneObject* o, bool on) {
    if (auto* c = o->get<BoxCollider2D>()) c->setEnabled(on);
}
}  // namespace

// --- EggLevel068 ---

void EggLevel068::start() {
    startPos = object()->position();
    SceneObject* items = engine().find("Items");
    controller = items ? items->get<Level068Controller>() : nullptr;
}

void EggLevel068::OnTouchDown() {
    Tween::moveLocal(object(), cell->position(), 0.5f);
    Tween::scaleLocal(object(), Vec3(1.2f, 1.2f, 1.2f), 0.5f);
    invokeLater("addPoint", 1.0f);
    level::play(object());
    // an egg that is out cannot be lifted a second time into the same try
    enableBox(object(), false);
}

void EggLevel068::addPoint() {
    if (controller) controller->addPoint(this);
}

void EggLevel068::goTuStartPos() {
    Tween::scaleLocal(object(), Vec3(1, 1, 1), 0.5f);
    Tween::moveLocal(object(), startPos, 0.5f);
    enableBox(object(), true);
}

void EggLevel068::removeEgg() {
    Tween::color(object(), Color{1, 1, 1, 0}, 1.0f);
    invokeLater("remove", 1.0f);
}

void EggLevel068::remove() { object()->setActive(false); }

// --- Level068Controller ---

void Level068Controller::start() {
    x = nullptr;
    y = nullptr;
    step = 0;
}

void Level068Controller::addPoint(EggLevel068* egg) {
    if (!x) {
        x = egg;
        return;
    }
    y = egg;
    if (x->tipe != y->tipe) {
        x->goTuStartPos();
        y->goTuStartPos();
        x = y = nullptr;
        errorAudio->play();
        return;
    }
    level::play(object());
    x->removeEgg();
    y->removeEgg();
    x = y = nullptr;
    if (step++ == 4) level::openExit(1.0f);
}

}  // namespace lk

using lk::EggLevel068;
using lk::Level068Controller;
LK_CLASS(EggLevel068, lk::Component);
LK_FIELDS(EggLevel068, cell, tipe);
LK_OPS(EggLevel068, OnTouchDown, addPoint, goTuStartPos, removeEgg, remove);
LK_REQUIRED(EggLevel068, cell);
LK_CLASS(Level068Controller, lk::Component);
LK_FIELDS(Level068Controller, errorAudio);
LK_REQUIRED(Level068Controller, errorAudio);
