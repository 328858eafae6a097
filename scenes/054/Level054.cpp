#include <cmath>
#include "engine/Game.h"
#include "scripts/levels/Level.h"
#include "scripts/levels/inventory/Inventory.h"

namespace lk {

// The fishing rod: dragged up and down between its limits (it moves itself, with the limits and
// locks set in the scene). Lowered to the water with hook and float fitted, it gets a bite a
// few seconds later; lifted while the float is pulled under, it comes up with the fish.
class LevelO54Controller : public Component {
public:
    bool isTouch = true;
    bool lockX = false;
    bool lockY = false;
    Vec2 dragAreaFrom{0, 0};
    Vec2 dragAreaTo{0, 0};
    Vec2 objectStartPos{0, 0};
    bool isLimited = false;
    Vec3 touchDragStartPos{0, 0, 0};
    Vec3 dragStartPos{0, 0, 0};
    bool audioRedy = false;
    AudioSource* audioWoter = nullptr;
    SceneObject* kruk = nullptr;
    SceneObject* poplavok = nullptr;
    SceneObject* fish = nullptr;
    Inventory* inventory = nullptr;
    Vec3 poplavokStartLocalPos{0, 0, 0};
    bool isKlev = false;

    void onCreate() override;
    void update() override;
    void removePail();
    void showKruk();
    void showPoplavok();
    void OnTouchDown(Vec2 point);
    void OnTouchDrag(Vec2 point);
    void OnTouchUp();
    void klev();
    void poplavokToStartPos();

private:
    // The lowest the rod goes is where it meets the water. The drag clamps to it exactly, but a
    // position that went through a tween or the parent's transform is only that within
    // rounding, so "at the water" is a tolerance, not an equality.
    float waterLine() const { return objectStartPos.y + dragAreaFrom.y; }
    bool atWater() const { return std::fabs(object()->position().y - waterLine()) < 1e-3f; }
};

class BearLevel054 : public Component {
public:
    void OpenDoor();
};

// Lies hidden until a tap finds it.
class ObjLevel054 : public Component {
public:
    bool isVisible = false;

    void OnTouchDown();
};

// --- LevelO54Controller ---

void LevelO54Controller::onCreate() {
    const Vec3 p = object()->position();
    objectStartPos = Vec2(p.x, p.y);
    if (SceneObject* bar = engine().findAny("Inventory")) inventory = bar->get<Inventory>();
    poplavokStartLocalPos = poplavok->localPosition();
    removePail();
}

void LevelO54Controller::removePail() {
    const Vec3 p = object()->position();
    Tween::moveLocal(object(), Vec3(p.x + 1, p.y, p.z), 0.5f);
}

void LevelO54Controller::showKruk() {
    kruk->setActive(true);
    if (inventory) inventory->removeActiveEntity();
}

void LevelO54Controller::showPoplavok() {
    poplavok->setActive(true);
    if (inventory) inventory->removeActiveEntity();
}

void LevelO54Controller::OnTouchDown(Vec2 point) {
    if (!isTouch) return;
    audioRedy = true;
    dragStartPos = object()->position();
    touchDragStartPos = dragStartPos - Camera::main()->screenToWorld(point, 0);
    auto sq = [](Vec2 v) { return v.x * v.x + v.y * v.y; };
    isLimited = sq(dragAreaFrom) >= 1e-10f || sq(dragAreaTo) >= 1e-10f;
}

void LevelO54Controller::OnTouchDrag(Vec2 point) {
    if (!isTouch) return;
    auto* box = object()->get<BoxCollider2D>();
    if (!box || !box->enabled()) return;
    const Vec3 w = Camera::main()->screenToWorld(point, 0);
    float x = w.x + touchDragStartPos.x;
    float y = w.y + touchDragStartPos.y;
    if (isLimited) {
        if (!lockX) x = std::fmin(std::fmax(x, objectStartPos.x + dragAreaFrom.x), objectStartPos.x + dragAreaTo.x);
        if (!lockY) y = std::fmin(std::fmax(y, objectStartPos.y + dragAreaFrom.y), objectStartPos.y + dragAreaTo.y);
    }
    if (lockX) x = dragStartPos.x;
    if (lockY) y = dragStartPos.y;
    Tween::cancel(object(), TweenKind::Position);  // the finger has it now, not the slide back
    object()->setPosition(Vec3(x, y, w.z + touchDragStartPos.z));
    if (y != waterLine()) {
        audioRedy = true;
    } else if (audioRedy) {
        audioWoter->play();
        audioRedy = false;
        if (poplavok->activeSelf() && kruk->activeSelf())
            invokeLater("klev", (float)engine().random().range(2, 5));
    }
}

void LevelO54Controller::OnTouchUp() { Tween::moveLocal(object(), dragStartPos, 0.1f); }

void LevelO54Controller::klev() {
    const int k = engine().random().range(5, 15);
    if (!atWater()) return;
    isKlev = true;
    const Vec3 p = poplavok->localPosition();
    Tween::moveLocal(poplavok, Vec3(p.x, p.y - 2, p.z), k / 10.0f);
    audioWoter->play();
    invokeLater("poplavokToStartPos", k / 10.0f);
}

void LevelO54Controller::poplavokToStartPos() {
    Tween::moveLocal(poplavok, poplavokStartLocalPos, 0.3f);
    isKlev = false;
}

void LevelO54Controller::update() {
    if (isKlev && !atWater() && kruk->activeSelf()) {
        fish->setActive(true);
        kruk->setActive(false);
    }
}

// --- BearLevel054 ---

void BearLevel054::OpenDoor() {
    level::openExit(0.5f);
    const Vec3 p = object()->position();
    Tween::moveLocal(object(), Vec3(p.x - 0.5f, p.y, p.z), 0.5f);
    level::useUpItem();
}

// --- ObjLevel054 ---

void ObjLevel054::OnTouchDown() {
    if (isVisible) return;
    if (auto* s = object()->get<Sprite>()) s->setDrawn(true);
    isVisible = true;
}

}  // namespace lk

using lk::BearLevel054;
using lk::LevelO54Controller;
using lk::ObjLevel054;
LK_CLASS(LevelO54Controller, lk::Component);
LK_FIELDS(LevelO54Controller, isTouch, lockX, lockY, dragAreaFrom, dragAreaTo, objectStartPos, isLimited, touchDragStartPos,
          dragStartPos, audioRedy, audioWoter, kruk, poplavok, fish, poplavokStartLocalPos, isKlev);
LK_REQUIRED(LevelO54Controller, audioWoter, kruk, poplavok, fish);
LK_OPS(LevelO54Controller, removePail, showKruk, showPoplavok, OnTouchDown, OnTouchDrag, OnTouchUp, klev, poplavokToStartPos);
LK_CLASS(BearLevel054, lk::Component);
LK_OPS(BearLevel054, OpenDoor);
LK_CLASS(ObjLevel054, lk::Component);
LK_FIELDS(ObjLevel054, isVisible);
LK_OPS(ObjLevel054, OnTouchDown);
