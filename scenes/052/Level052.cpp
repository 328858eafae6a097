#include <vector>
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

// Two rows of round cages, each with a bird; two turntables under each row. A turntable's half
// turn swaps the two cages on it. Each row must end up ordered as the scene says.
class Level052Controller : public Component {
public:
    std::vector<SceneObject*> arrCell;
    std::vector<SceneObject*> arrBird;
    std::vector<SceneObject*> arrRounds;

    void start() override;
    void activateCell();
    void resetBird();
    bool checkFinish();
};

class RoundLevel052 : public Component {
public:
    std::vector<SceneObject*> arrCell;
    bool colide1 = false;
    bool colide2 = false;
    bool colide3 = false;
    std::vector<BoxCollider2D*> arrCentr;
    Level052Controller* controller = nullptr;

    void start() override;
    void onTriggerEnter(Collider2D* other) override;
    void onTriggerExit(Collider2D* other) override;
    void OnTouchDown();
    void activateBox2D();
    void resetBird();

private:
    bool* flag(int k) { return k == 0 ? &colide1 : k == 1 ? &colide2 : &colide3; }
    bool turning() const;
};

namespace {

void enableBox(SceneObject* o, bool on) {
    if (auto* box = o->get<BoxCollider2D>()) box->setEnabled(on);
}

}  // namespace

// --- Level052Controller ---

void Level052Controller::start() { invokeLater("activateCell", 1.5f); }

void Level052Controller::activateCell() {
    for (SceneObject* r : arrRounds) enableBox(r, true);
}

void Level052Controller::resetBird() {
    for (SceneObject* b : arrBird) b->setRotation(Quat(1, 0, 0, 0));
}

bool Level052Controller::checkFinish() {
    auto x = [this](int k) { return arrCell[k]->position().x; };
    if (!(x(2) < x(1) && x(1) < x(0) && x(4) < x(5) && x(5) < x(3))) return false;
    level::openExit(0.5f);
    if (SceneObject* game = engine().findAny("game"))
        if (auto* a = game->get<Animator>()) a->setTrigger("hide");
    return true;
}

// --- RoundLevel052 ---

void RoundLevel052::start() {
    arrCentr.clear();
    for (const char* name : {"center1", "center2", "center3", "center4"})
        if (SceneObject* c = engine().findAny(name))
            if (auto* box = c->get<BoxCollider2D>()) arrCentr.push_back(box);
    if (SceneObject* items = engine().findAny("Items")) controller = items->get<Level052Controller>();
    colide1 = colide2 = colide3 = false;
}

// Each flag follows its own cage: a cage that comes onto the table sets its flag and one that
// leaves clears it, so a turn carries every cage that lies on the table.
void RoundLevel052::onTriggerEnter(Collider2D* other) {
    for (int k = 0; k < (int)arrCell.size() && k < 3; ++k)
        if (other->object()->name == arrCell[k]->name) *flag(k) = true;
}

void RoundLevel052::onTriggerExit(Collider2D* other) {
    for (int k = 0; k < (int)arrCell.size() && k < 3; ++k)
        if (other->object()->name == arrCell[k]->name) *flag(k) = false;
}

// The centre pins are off while a table turns and after the solving turn: no table turns then.
bool RoundLevel052::turning() const {
    for (BoxCollider2D* c : arrCentr)
        if (!c->enabled()) return true;
    return false;
}

void RoundLevel052::OnTouchDown() {
    if (turning()) return;  // a second turn begun mid-turn would leave the table askew
    for (int k = 0; k < (int)arrCell.size() && k < 3; ++k)
        if (*flag(k)) arrCell[k]->setParent(object());
    level::play(controller->object());
    for (BoxCollider2D* c : arrCentr) c->setEnabled(false);
    const Vec3 e = object()->localEuler();
    Tween::rotateLocal(object(), Vec3(e.x, e.y, e.z + 180.0f), 1.0f);
    invokeLater("activateBox2D", 1.2f);
    invokeLater("resetBird", 1.2f);
}

void RoundLevel052::resetBird() { controller->resetBird(); }

void RoundLevel052::activateBox2D() {
    if (controller->checkFinish()) return;
    for (BoxCollider2D* c : arrCentr) c->setEnabled(true);
}

}  // namespace lk

using lk::Level052Controller;
using lk::RoundLevel052;
LK_CLASS(Level052Controller, lk::Component);
LK_FIELDS(Level052Controller, arrCell, arrBird, arrRounds);
LK_REQUIRED(Level052Controller, arrCell, arrBird, arrRounds);
LK_REQUIRED_COUNT(Level052Controller, arrCell, 6);
LK_OPS(Level052Controller, activateCell, resetBird);
LK_CLASS(RoundLevel052, lk::Component);
LK_FIELDS(RoundLevel052, arrCell, colide1, colide2, colide3, controller);
LK_REQUIRED(RoundLevel052, arrCell);
LK_REQUIRED_COUNT(RoundLevel052, arrCell, 3);
LK_OPS(RoundLevel052, OnTouchDown, activateBox2D, resetBird);
