/*
 * Reduces six 2D contact callbacks to one decision: each reports its kind and phase, contact lets
 * through the pair that equals the configured type and method, and OnAction then applies the
 * object filter before running the inherited callback list. Calling OnAction directly skips the
 * type and method check.
 */
#include "scripts/levels/CollisionListener.h"
#include "engine/physics/Physics2D.h"

namespace lk {

void CollisionListener::OnAction(SceneObject* collisionObject) {
    // Without a targetObject every contact passes, even one whose other object is null; with one
    // set, a null never matches.
    if (!targetObject || targetObject == collisionObject) executeEvents();
}

void CollisionListener::onCollisionEnter(const Collision2D& c) { contact(Type::Collision, Method::Enter, c.gameObject); }
void CollisionListener::onCollisionExit(const Collision2D& c) { contact(Type::Collision, Method::Exit, c.gameObject); }
void CollisionListener::onCollisionStay(const Collision2D& c) { contact(Type::Collision, Method::Stay, c.gameObject); }
void CollisionListener::onTriggerEnter(Collider2D* o) { contact(Type::Trigger, Method::Enter, o ? o->object() : nullptr); }
void CollisionListener::onTriggerExit(Collider2D* o) { contact(Type::Trigger, Method::Exit, o ? o->object() : nullptr); }
void CollisionListener::onTriggerStay(Collider2D* o) { contact(Type::Trigger, Method::Stay, o ? o->object() : nullptr); }

}  // namespace lk

LK_ENUM_NAMES(lk::CollisionListener::Type, {"Collision", 0}, {"Trigger", 1})
LK_ENUM_NAMES(lk::CollisionListener::Method, {"Enter", 0}, {"Exit", 1}, {"Stay", 2})

using lk::CollisionListener;
LK_CLASS(CollisionListener, lk::EventListener);
LK_FIELDS(CollisionListener, type, method, targetObject);
LK_OPS(CollisionListener, OnAction);
