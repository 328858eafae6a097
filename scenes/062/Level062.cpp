#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

// The curtain of lianas over the cave: once all three hang aside, the door behind them opens.
class Level062Controller : public Component {
public:
    SceneObject* Liana1 = nullptr;
    SceneObject* Liana2 = nullptr;
    SceneObject* Liana3 = nullptr;

    void start() override;
    void CheckFinish();
};

// One liana, hanging from its top end: dragging sideways swings it about that end. Swung far
// enough either way it stays aside and no longer takes touches.
class Liana1 : public Component {
public:
    Vec3 oldPosition{0, 0, 0};
    Level062Controller* controller = nullptr;
    float angle1 = 50;
    float angle2 = -30;

    void start() override;
    void OnTouchDown(Vec2 p);
    void OnTouchDrag(Vec2 p);
};

namespace {

bool colliderOn(SceneObject* o) {
    auto* c = o ? o->get<Collider2D>() : nullptr;
    return c && c->enabled();
}

}  // namespace

// --- Level062Controller ---

void Level062Controller::start() {
    Liana1 = engine().find("l1");
    Liana2 = engine().find("l2");
    Liana3 = engine().find("l3");
}

void Level062Controller::CheckFinish() {
    if (!colliderOn(Liana1) && !colliderOn(Liana2) && !colliderOn(Liana3)) level::openExit();
}

// --- Liana1 ---

void Liana1::start() {
    if (SceneObject* items = engine().find("Items")) controller = items->get<Level062Controller>();
}

void Liana1::OnTouchDown(Vec2 p) { oldPosition = Vec3(p.x, p.y, 0); }

void Liana1::OnTouchDrag(Vec2 p) {
    auto* col = object()->get<Collider2D>();
    if (!col || !col->enabled()) return;
    if (p.x == oldPosition.x && p.y == oldPosition.y) return;
    // composed onto the rotation rather than through Euler angles, which wrap at 360: the sign of
    // the quaternion's z tells a swing to the left from one to the right
    object()->setLocalRotation(object()->localRotation() * eulerToQuat(Vec3(0, 0, (p.x - oldPosition.x) / 5)));
    oldPosition = Vec3(p.x, p.y, 0);
    const float a = 100 * object()->localRotation().z;
    if ((angle1 <= a && a <= 90) || a <= angle2) {
        col->setEnabled(false);
        if (controller) controller->CheckFinish();
        level::play(object());
    }
}

}  // namespace lk

using lk::Level062Controller;
using lk::Liana1;
LK_CLASS(Level062Controller, lk::Component);
LK_OPS(Level062Controller, CheckFinish);
LK_CLASS(Liana1, lk::Component);
LK_FIELDS(Liana1, angle1, angle2);
LK_OPS(Liana1, OnTouchDown, OnTouchDrag);
