#include "scripts/levels/RotateListener.h"
#include <cmath>
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Sprite.h"

namespace lk {

void RotateListener::OnTouchDown(Vec2 point) {
    itemPos = Camera::main()->worldToScreen(object()->position());
    startRotation = object()->localRotation();
    dragStart = point - itemPos;
}

void RotateListener::OnTouchDrag(Vec2 point) {
    Collider2D* col = object()->get<Collider2D>();
    if (!col || !col->enabled()) return;
    drag = point - itemPos;
    // Shortest turn from one screen direction to the other: always about the screen axis, so
    // a half turn never flips the piece over. A touch on the pivot itself turns nothing.
    float cross = dragStart.x * drag.y - dragStart.y * drag.x;
    float dot = dragStart.x * drag.x + dragStart.y * drag.y;
    float angle = (cross == 0 && dot == 0) ? 0.0f : std::atan2(cross, dot);
    Quat q = glm::angleAxis(angle, Vec3(0, 0, 1));
    object()->setLocalRotation(glm::normalize(q * startRotation));
}

}  // namespace lk

using lk::RotateListener;
LK_CLASS(RotateListener, lk::Component);
LK_OPS(RotateListener, OnTouchDown, OnTouchDrag);
