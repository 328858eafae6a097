/*
 * Turns tilt or arrow keys into a force on the object's rigid body at each update, and keeps it
 * for currentForce() to report. The input source is chosen once, at creation.
 */
#include "scripts/levels/AccelerometerListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics2D.h"
#include "scripts/managers/ExtraManager.h"

namespace lk {

void AccelerometerListener::onCreate() { isDesktop = ExtraManager::isDesktop(); }

void AccelerometerListener::update() {
    const Input& in = engine().input();
    if (isDesktop) {
        // Starts from zero, or a released key would go on pushing; of two opposite keys held,
        // right and down win, being assigned last.
        force = Vec2(0, 0);
        if (in.key("left")) force.x = -power;
        if (in.key("right")) force.x = power;
        if (in.key("up")) force.y = power;
        if (in.key("down")) force.y = -power;
    } else {
        Vec3 a = in.acceleration();
        force = Vec2(a.x * power, a.y * power);
    }
    if (!isX) force.x = 0;
    if (!isY) force.y = 0;
    if (Rigidbody2D* rb = object()->get<Rigidbody2D>()) rb->addForce(force);
}

}  // namespace lk

using lk::AccelerometerListener;
LK_CLASS(AccelerometerListener, lk::Component);
LK_FIELDS(AccelerometerListener, isX, isY, power);
