/*
 * Sample handlers for level scripts: some reach out to the exit, the restart component or the
 * object's own rigid body, others answer physics contacts. They keep no state between calls, and
 * an object or component that can't be found is skipped without a message.
 */
#include "scenes/ScriptingHelp.h"
#include <algorithm>
#include <cmath>
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"
#include "scripts/levels/main/Exit.h"
#include "scripts/menu/game_menu/GameMenu.h"

namespace lk {

void ScriptingHelp::openDoor() {
    if (auto* a = object()->get<AudioSource>()) a->play();
    if (SceneObject* e = engine().findAny("Exit"))
        if (auto* exit = e->get<Exit>()) exit->openDelayed_1();
}

void ScriptingHelp::restartLevel() {
    if (auto* r = engine().findComponent<RestartLevel>(true)) r->restartLevel();
}

void ScriptingHelp::moveObjectByAccelerometer() {
    auto* body = object()->get<Rigidbody2D>();
    if (!body) return;
    Vec3 acc = engine().input().acceleration();
    // An acc.y of -1 gives normal gravity, 0 none and 1 an upward pull; an acc.x of 0.5 pushes
    // with a force of 5.
    body->gravityScale = -acc.y;
    body->addForce(Vec2(acc.x * 10, 0));
}

// Treats its arguments as points: from (1, 1) to (2, 2), d is (1, 1), the cosine 0.707 and the
// result 45; from (1, 1) to (2, 0) it is -45.
float ScriptingHelp::AngleBetweenVector2(Vec2 vec1, Vec2 vec2) {
    Vec2 d = vec2 - vec1;
    Vec2 axis(1, 0);
    double lengths = std::sqrt((double)d.x * d.x + (double)d.y * d.y);  // |axis| is 1
    if (lengths < 1e-15) return 0;
    // Rounding could carry the quotient just past 1, where acos gives NaN.
    double cosine = std::clamp(((double)d.x * axis.x + (double)d.y * axis.y) / lengths, -1.0, 1.0);
    float angle = (float)(std::acos(cosine) * 57.29578);
    return vec2.y < vec1.y ? -angle : angle;
}

void ScriptingHelp::onCollisionEnter(const Collision2D& c) {
    if (c.gameObject && c.gameObject->tag == "Enemy") c.gameObject->sendRequired("ApplyDamage", 10);
}

// Templates: a level script compares the other object's name and acts on it.
void ScriptingHelp::onTriggerEnter(Collider2D* other) {
    [[maybe_unused]] bool match = other && other->object()->name == "name_obj";
}

void ScriptingHelp::onTriggerExit(Collider2D* other) {
    [[maybe_unused]] bool match = other && other->object()->name == "name_obj";
}

}  // namespace lk

using namespace lk;

LK_CLASS(ScriptingHelp, lk::Component);
LK_OPS(ScriptingHelp, openDoor, restartLevel, moveObjectByAccelerometer, OnTouchDown, OnTouchUp, OnTouchDrag);
