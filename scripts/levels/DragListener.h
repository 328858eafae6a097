#pragma once
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace lk {

// The object follows the finger that touched it, optionally locked to one axis or kept inside
// an area around where it was created.
class DragListener : public Component {
public:
    bool isTouch = true;
    bool lockX = false, lockY = false;
    // Lower-left and upper-right offsets from the creation position; both (0, 0): no area.
    Vec2 dragAreaFrom{0, 0}, dragAreaTo{0, 0};

    void onCreate() override;
    void OnTouchDown(Vec2 point);
    void OnTouchDrag(Vec2 point);

    Vec2 startPosition() const { return objectStartPos; }

private:
    Vec2 objectStartPos{0, 0};
    bool isLimited = false;
    Vec3 touchDragStartPos{0, 0, 0};
    Vec3 dragStartPos{0, 0, 0};
};

}  // namespace lk
