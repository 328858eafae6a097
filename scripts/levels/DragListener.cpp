#include "scripts/levels/DragListener.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"

namespace lk {

namespace {

// What the camera shows above the inventory bar: a dragged thing dropped lower would hide behind
// the bar, or off the screen, with nothing left to grab.
Bounds2D playArea() {
    Bounds2D area;
    Camera::main()->viewRect(area.min, area.max);
    if (SceneObject* inv = engine().find("Inventory"))
        if (SceneObject* bar = inv->findChild("bar"); bar && bar->activeInHierarchy())
            if (auto* s = bar->get<Sprite>()) {
                Vec2 mn, mx;
                s->worldBounds(mn, mx);
                if (mx.y > area.min.y && mx.y < area.max.y) area.min.y = mx.y;
            }
    return area;
}

// The position on one axis that keeps [p + lo, p + hi] inside [from, to]; centred when the
// thing is larger than the area.
float keepInside(float p, float lo, float hi, float from, float to) {
    if (hi - lo >= to - from) return (from + to - lo - hi) * 0.5f;
    if (p + lo < from) return from - lo;
    if (p + hi > to) return to - hi;
    return p;
}

}  // namespace

void DragListener::onCreate() {
    Vec3 p = object()->position();
    objectStartPos = Vec2(p.x, p.y);
}

void DragListener::OnTouchDown(Vec2 point) {
    if (!isTouch) return;
    dragStartPos = object()->position();
    touchDragStartPos = dragStartPos - Camera::main()->screenToWorld(point, 0);
    isLimited = dragAreaFrom != Vec2(0, 0) || dragAreaTo != Vec2(0, 0);
}

void DragListener::OnTouchDrag(Vec2 point) {
    if (!isTouch) return;
    // A piece whose collider was switched off is fixed in place.
    Collider2D* col = object()->get<Collider2D>();
    if (!col || !col->enabled()) return;
    Vec3 w = Camera::main()->screenToWorld(point, 0);
    float x = w.x + touchDragStartPos.x;
    float y = w.y + touchDragStartPos.y;
    if (isLimited) {
        if (!lockX) {
            if (x < objectStartPos.x + dragAreaFrom.x) x = objectStartPos.x + dragAreaFrom.x;
            else if (x > objectStartPos.x + dragAreaTo.x) x = objectStartPos.x + dragAreaTo.x;
        }
        if (!lockY) {
            if (y < objectStartPos.y + dragAreaFrom.y) y = objectStartPos.y + dragAreaFrom.y;
            else if (y > objectStartPos.y + dragAreaTo.y) y = objectStartPos.y + dragAreaTo.y;
        }
    }
    // The whole collider stays on the screen above the bar, where it can be grabbed again.
    const Vec3 now = object()->position();
    const Bounds2D b = col->bounds();
    const Bounds2D area = playArea();
    x = keepInside(x, b.min.x - now.x, b.max.x - now.x, area.min.x, area.max.x);
    y = keepInside(y, b.min.y - now.y, b.max.y - now.y, area.min.y, area.max.y);
    if (lockX) x = dragStartPos.x;
    if (lockY) y = dragStartPos.y;
    object()->setPosition(Vec3(x, y, w.z + touchDragStartPos.z));
}

}  // namespace lk

using lk::DragListener;
LK_CLASS(DragListener, lk::Component);
LK_FIELDS(DragListener, isTouch, lockX, lockY, dragAreaFrom, dragAreaTo);
LK_OPS(DragListener, OnTouchDown, OnTouchDrag);
