#pragma once
#include "scripts/levels/EventListener.h"

namespace lk {

// Runs its callback list on one kind of 2D contact, optionally only with one object.
class CollisionListener : public EventListener {
public:
    enum class Type { Collision = 0, Trigger = 1 };
    enum class Method { Enter = 0, Exit = 1, Stay = 2 };
    Type type = Type::Collision;
    Method method = Method::Enter;
    SceneObject* targetObject = nullptr;

    void OnAction(SceneObject* collisionObject);

    void onCollisionEnter(const Collision2D& c) override;
    void onCollisionExit(const Collision2D& c) override;
    void onCollisionStay(const Collision2D& c) override;
    void onTriggerEnter(Collider2D* other) override;
    void onTriggerExit(Collider2D* other) override;
    void onTriggerStay(Collider2D* other) override;

private:
    void contact(Type t, Method m, SceneObject* other) {
        if (type == t && method == m) OnAction(other);
    }
};

}  // namespace lk
