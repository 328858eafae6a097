// Balloons to their outlines: each balloon let go over the outline of its own shape stays
// there and the outline turns green; with all of them in place they drift off together.
#include <vector>
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

class Level059Controller;

// A balloon; its place is the object with exactly the same name.
class BalloonLevel059 : public Component {
public:
    Vec3 startPosition{0, 0, 0};
    bool isCollide_WithTarget = false;
    Vec3 targetPos{0, 0, 0};
    SceneObject* targetGameObj = nullptr;
    Level059Controller* controller = nullptr;

    void start() override;
    void onTriggerEnter(Collider2D* other) override;
    void onTriggerExit(Collider2D* other) override;
    void OnTouchDown();
    void OnTouchUp();
};

// The board: the door opens once every balloon sits on its place at the same time.
class Level059Controller : public Component {
public:
    std::vector<BalloonLevel059*> arrBaloon;

    void checkFinish();
};

namespace {
void tint(SceneObject* o, float r, float g, float b) {
    if (auto* s = o->get<Sprite>()) s->color = Color{r, g, b, s->color.a};
}
}  // namespace

// --- BalloonLevel059 ---

void BalloonLevel059::start() {
    startPosition = object()->position();
    isCollide_WithTarget = false;
    if (SceneObject* items = engine().find("Items")) controller = items->get<Level059Controller>();
}

void BalloonLevel059::onTriggerEnter(Collider2D* other) {
    SceneObject* o = other->object();
    if (o->name != object()->name) return;
    isCollide_WithTarget = true;
    targetPos = o->position();
    targetGameObj = o;
}

void BalloonLevel059::onTriggerExit(Collider2D* other) {
    if (other->object()->name != object()->name) return;
    isCollide_WithTarget = false;
    // a balloon that drifts off at the finish leaves its place green
    auto* box = object()->get<BoxCollider2D>();
    if (targetGameObj && box && box->enabled()) tint(targetGameObj, 1, 1, 1);
}

void BalloonLevel059::OnTouchDown() {
    // caught again on its way: the finger has it, not the tween
    Tween::cancel(object(), TweenKind::Position);
}

void BalloonLevel059::OnTouchUp() {
    const Vec3 p = object()->position();
    if (!isCollide_WithTarget) {
        Tween::moveLocal(object(), startPosition, 0.5f);
        return;
    }
    Tween::moveLocal(object(), Vec3(targetPos.x, targetPos.y, p.z), 0.5f);
    tint(targetGameObj, 0, 1, 0);
    level::play(object());
    if (controller) controller->checkFinish();
}

// --- Level059Controller ---

void Level059Controller::checkFinish() {
    for (BalloonLevel059* b : arrBaloon)
        if (!b->isCollide_WithTarget) return;
    level::openExit(1.0f);
    level::play(object());
    for (BalloonLevel059* b : arrBaloon) {
        if (auto* c = b->object()->get<BoxCollider2D>()) c->setEnabled(false);
        const int d = engine().random().range(-2, 2);
        const Vec3 p = b->object()->position();
        Tween::moveLocal(b->object(), Vec3(p.x - (float)d, 6, p.z), 2.0f);
    }
}

}  // namespace lk

using lk::BalloonLevel059;
using lk::Level059Controller;
LK_CLASS(BalloonLevel059, lk::Component);
LK_OPS(BalloonLevel059, OnTouchDown, OnTouchUp);
LK_CLASS(Level059Controller, lk::Component);
LK_FIELDS(Level059Controller, arrBaloon);
LK_OPS(Level059Controller, checkFinish);
LK_REQUIRED(Level059Controller, arrBaloon);
