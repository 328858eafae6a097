/*
 * Lets the player drag a pail within a limited area and reveals a key when the pail reaches the
 * lower edge while the magnet is visible. Touch down records the start and the finger offset, each
 * drag step limits the position and tests for the bottom, and release sends the pail back. The
 * key, once touched, fades the listed pail objects out and then deactivates them.
 */
#include <algorithm>
#include "engine/Game.h"
#include "scripts/levels/Level.h"
#include "scripts/levels/inventory/Entity.h"

namespace lk {

// The pail on the well rope: dragged up and down the shaft, it splashes into the water at the
// bottom, and with the magnet tied under it brings the key up.
class PailLevel023 : public Component {
public:
    bool isTouch = true;
    bool lockX = false, lockY = false;
    // Corners of the allowed area, measured from objectStartPos. From must not exceed To on either
    // axis, because std::clamp requires ordered bounds.
    Vec2 dragAreaFrom{0, 0}, dragAreaTo{0, 0};
    Vec2 objectStartPos{0, 0};
    bool isLimited = false;
    Vec3 touchDragStartPos{0, 0, 0};
    Vec3 dragStartPos{0, 0, 0};
    SceneObject* desk = nullptr;
    SceneObject* magnet = nullptr;
    // Armed by each touch and spent at the bottom, so the splash sounds once per touch even if the
    // pail is held there.
    bool audioRedy = false;
    AudioSource* audioWoter = nullptr;
    SceneObject* key = nullptr;

    void onCreate() override;
    void OnTouchDown(Vec2 point);
    void OnTouchDrag(Vec2 point);
    void OnTouchUp();
    void showMagnet();
    void showKey();
    void showPail();

private:
    bool magnetSeen() const;
};

// The key the magnet fished out: taking it puts the pail and its rope away.
class Key_level023 : public Component {
public:
    std::vector<SceneObject*> pailObj;

    void OnTouchUp();
    void hidePail();
    void disableObj();
};

// --- PailLevel023 ---

void PailLevel023::onCreate() {
    const Vec3 p = object()->position();
    objectStartPos = Vec2(p.x, p.y);
}

void PailLevel023::OnTouchDown(Vec2 point) {
    if (!isTouch) return;
    audioRedy = true;
    dragStartPos = object()->localPosition();
    touchDragStartPos = dragStartPos - Camera::main()->screenToWorld(point, 0);
    // An area left at all zeros means no limit, not an area of zero size.
    isLimited = dragAreaFrom != Vec2(0, 0) || dragAreaTo != Vec2(0, 0);
}

void PailLevel023::OnTouchDrag(Vec2 point) {
    if (!isTouch) return;
    const Vec3 w = Camera::main()->screenToWorld(point, 0);
    float x = w.x + touchDragStartPos.x;
    float y = w.y + touchDragStartPos.y;
    const float bottom = objectStartPos.y + dragAreaFrom.y;
    if (isLimited) {
        x = std::clamp(x, objectStartPos.x + dragAreaFrom.x, objectStartPos.x + dragAreaTo.x);
        y = std::clamp(y, bottom, objectStartPos.y + dragAreaTo.y);
    }
    // The locks come after the clamp, so a locked axis keeps its value from the start of the drag
    // even outside the area.
    if (lockX) x = dragStartPos.x;
    if (lockY) y = dragStartPos.y;
    object()->setLocalPosition(Vec3(x, y, dragStartPos.z));
    // The exact comparison works because the clamp returns bottom itself: with bottom at -2, a
    // finger asking for -2.4 gives y = -2.
    if (y != bottom) return;
    if (audioRedy && audioWoter) audioWoter->play();
    if (magnetSeen()) key->setActive(true);
    audioRedy = false;
}

void PailLevel023::OnTouchUp() { Tween::moveLocal(object(), dragStartPos, 0.2f); }

// Visible here means drawn, active together with its parents, and overlapping the camera's view on
// both axes; merely touching the edge does not count.
bool PailLevel023::magnetSeen() const {
    auto* s = magnet->get<Sprite>();
    if (!s || !s->drawn() || !magnet->activeInHierarchy()) return false;
    Vec2 mn, mx, vmin, vmax;
    s->worldBounds(mn, mx);
    Camera::main()->viewRect(vmin, vmax);
    return mx.x > vmin.x && mn.x < vmax.x && mx.y > vmin.y && mn.y < vmax.y;
}

void PailLevel023::showMagnet() {
    auto* own = object()->get<Sprite>();
    // The magnet can only be tied to a pail that is itself drawn, which showPail brings about.
    if (!own || !own->drawn()) return;
    if (auto* s = magnet->get<Sprite>()) s->setDrawn(true);
    if (auto* c = magnet->get<Collider2D>()) c->setEnabled(false);
    level::play(magnet);
    if (SceneObject* item = level::activeItem())
        if (auto* e = item->get<Entity>()) e->removeFromInventory();
}

void PailLevel023::showKey() { key->setActive(true); }

void PailLevel023::showPail() {
    if (auto* s = object()->get<Sprite>()) s->setDrawn(true);
}

// --- Key_level023 ---

void Key_level023::OnTouchUp() { hidePail(); }

void Key_level023::hidePail() {
    // Once the key is in the inventory, touching it must not start the fade and the sound again.
    if (auto* e = object()->get<Entity>(); e && e->IsInInventory()) return;
    for (SceneObject* o : pailObj) Tween::color(o, Color{1, 1, 1, 0}, 1.0f);
    if (SceneObject* items = engine().find("Items")) level::play(items);
    // The delay equals the fade time; a shorter one would cut the fade off.
    invokeLater("disableObj", 1.0f);
}

void Key_level023::disableObj() {
    for (SceneObject* o : pailObj) o->setActive(false);
}

}  // namespace lk

using lk::Key_level023;
using lk::PailLevel023;
LK_CLASS(PailLevel023, lk::Component);
LK_FIELDS(PailLevel023, isTouch, lockX, lockY, dragAreaFrom, dragAreaTo, desk, magnet, audioWoter, key);
LK_REQUIRED(PailLevel023, magnet, audioWoter, key);
LK_OPS(PailLevel023, OnTouchDown, OnTouchDrag, OnTouchUp, showMagnet, showKey, showPail);
LK_CLASS(Key_level023, lk::Component);
LK_FIELDS(Key_level023, pailObj);
LK_REQUIRED(Key_level023, pailObj);
LK_OPS(Key_level023, OnTouchUp, hidePail, disableObj);
