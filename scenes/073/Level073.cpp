#include <vector>
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

class PointLevel073;

// The ring of turned pieces: once every piece stands upright the ring lights up, the door opens
// and the pieces are cleared away.
class Level073Controller : public Component {
public:
    std::vector<PointLevel073*> arrPoint;
    SceneObject* circle = nullptr;

    void checkFinish();
    void hideDesk();
};

// A piece that turns 60 degrees clockwise at each tap; it starts turned a random number of times.
class PointLevel073 : public Component {
public:
    float imprecision = 0.2f;
    bool isFinish = false;
    Level073Controller* controller = nullptr;

    void start() override;
    void OnTouchDown();
    bool upright() const;

private:
    void turn();
};

// --- PointLevel073 ---

bool PointLevel073::upright() const {
    const float z = object()->rotation().z;
    return z > -imprecision && z < imprecision;
}

void PointLevel073::turn() {
    object()->setLocalRotation(object()->localRotation() * eulerToQuat(Vec3(0, 0, -60)));
}

void PointLevel073::start() {
    const int k = engine().random().range(0, 6);
    for (int i = 0; i < k; ++i) turn();
    isFinish = upright();
}

void PointLevel073::OnTouchDown() {
    level::play(object());
    turn();
    if (upright()) {
        isFinish = true;
        if (controller) controller->checkFinish();
    } else {
        isFinish = false;
    }
}

// --- Level073Controller ---

void Level073Controller::checkFinish() {
    for (auto* p : arrPoint)
        if (p && !p->isFinish) return;
    for (auto* p : arrPoint)
        if (p)
            if (auto* c = p->object()->get<CircleCollider2D>()) c->setEnabled(false);
    level::openExit(2.0f);
    if (circle)
        if (auto* s = circle->get<Sprite>()) s->color = Color{1, 1, 1, 1};
    invokeLater("hideDesk", 3.0f);
    level::play(object());
}

void Level073Controller::hideDesk() {
    if (auto* a = object()->get<Animator>()) a->setTrigger("hide");
}

}  // namespace lk

using lk::Level073Controller;
using lk::PointLevel073;
LK_CLASS(Level073Controller, lk::Component);
LK_FIELDS(Level073Controller, arrPoint, circle);
LK_REQUIRED(Level073Controller, arrPoint, circle);
LK_OPS(Level073Controller, checkFinish, hideDesk);
LK_CLASS(PointLevel073, lk::Component);
LK_FIELDS(PointLevel073, imprecision, isFinish, controller);
LK_REQUIRED(PointLevel073, controller);
LK_OPS(PointLevel073, OnTouchDown);
