#include "engine/Game.h"
#include "scripts/levels/Level.h"
#include "scripts/levels/inventory/Entity.h"

namespace lk {

// The room's two steps, both called by the scene: the cat lured off the rope, and the rope tied
// to the hook under the loft.
class Level064Controller : public Component {
public:
    SceneObject* cat = nullptr;
    SceneObject* rope = nullptr;
    SceneObject* rope2 = nullptr;

    void activateRopeCat();
    void showRope();
};

// The rope hanging from the hook, pulled down by the scene's drag component: pulled far enough
// it lets the loft ladder down; let go sooner, it springs back.
class Rope2Level064 : public Component {
public:
    Vec3 startPos{0, 0, 0};
    bool isFinish = false;
    SceneObject* door = nullptr;

    void start() override;
    void OnTouchDrag();
    void OnTouchUp();
};

// The glass of water on the table: it only splashes.
class WoterLevel064 : public Component {
public:
    void OnTouchDown();
};

// --- Level064Controller ---

void Level064Controller::activateRopeCat() {
    if (auto* e = rope->get<Entity>()) e->clickToPickUpTurnOn();
    cat->setActive(true);
    level::play(object());
}

void Level064Controller::showRope() {
    rope2->setActive(true);
    level::play(object());
}

// --- Rope2Level064 ---

void Rope2Level064::start() {
    startPos = object()->position();
    isFinish = false;
}

void Rope2Level064::OnTouchDrag() {
    if (isFinish) return;
    const Vec3 p = object()->position();
    if (p.y >= startPos.y - 0.4f) return;
    level::openExit();
    door->setActive(true);
    Tween::moveLocal(object(), Vec3(p.x, -4, p.z), 0.2f);
    if (auto* c = object()->get<Collider2D>()) c->setEnabled(false);
    level::play(object());
    isFinish = true;
}

void Rope2Level064::OnTouchUp() {
    if (!isFinish) Tween::moveLocal(object(), startPos, 0.1f);
}

// --- WoterLevel064 ---

void WoterLevel064::OnTouchDown() { level::play(object()); }

}  // namespace lk

using lk::Level064Controller;
using lk::Rope2Level064;
using lk::WoterLevel064;
LK_CLASS(Level064Controller, lk::Component);
LK_FIELDS(Level064Controller, cat, rope, rope2);
LK_REQUIRED(Level064Controller, cat, rope, rope2);
LK_OPS(Level064Controller, activateRopeCat, showRope);
LK_CLASS(Rope2Level064, lk::Component);
LK_FIELDS(Rope2Level064, door);
LK_REQUIRED(Rope2Level064, door);
LK_OPS(Rope2Level064, OnTouchDrag, OnTouchUp);
LK_CLASS(WoterLevel064, lk::Component);
LK_OPS(WoterLevel064, OnTouchDown);
