#include "scripts/levels/DragListener.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Sprite.h"

namespace lk {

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
    if (lockX) x = dragStartPos.x;
    if (lockY) y = dragStartPos.y;
    object()->setPosition(Vec3(x, y, w.z + touchDragStartPos.z));
}

}  // namespace lk

using lk::DragListener;
LK_CLASS(DragListener, lk::Component);
LK_FIELDS(DragListener, isTouch, lockX, lockY, dragAreaFrom, dragAreaTo);
LK_OPS(DragListener, OnTouchDown, OnTouchDrag);
