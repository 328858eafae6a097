#pragma once
// A starting point for level scripts: sample handlers a scene can wire to its callback lists.
#include "engine/core/Registry.h"
#include "engine/core/Types.h"

namespace lk {

class ScriptingHelp : public Component {
public:
    void openDoor();
    void restartLevel();
    void moveObjectByAccelerometer();
    // Degrees between the direction vec1 -> vec2 and the x axis, -180..180 (negative below).
    static float AngleBetweenVector2(Vec2 vec1, Vec2 vec2);

    void onCollisionEnter(const Collision2D& c) override;
    void onTriggerEnter(Collider2D* other) override;
    void onTriggerExit(Collider2D* other) override;
    void onTriggerStay(Collider2D*) override {}
    void OnTouchDown() {}
    void OnTouchUp() {}
    void OnTouchDrag() {}
};

}  // namespace lk
