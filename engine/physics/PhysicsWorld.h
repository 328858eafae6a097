#pragma once
// The physics subsystem behind Physics2D (internal to engine/physics).
#include <memory>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/Service.h"
#include "engine/physics/Physics2D.h"

namespace lk {

// Shape helpers shared by the queries and the simulation.
bool shapesOverlap(const WorldShape2D& a, const WorldShape2D& b);
WorldShape2D makeBoxShape(Vec2 center, Vec2 size, float angleDeg);
WorldShape2D makeCircleShape(Vec2 center, float radius);

class PhysicsWorld : public Subsystem, public Service {
public:
    // The engine's, made on first use; Engine::reset() empties it (gravity and the layer
    // matrix back to their defaults too).
    static PhysicsWorld& get();
    PhysicsWorld();
    ~PhysicsWorld() override;
    void engineReset() override;

    void track(Collider2D* c);
    void track(Rigidbody2D* rb);
    // Every collider that may take part (live or not), in the order they became known.
    const std::vector<Collider2D*>& colliders() const { return colliderList_; }
    bool touching(const Collider2D* a, const Collider2D* b) const;
    int contactCount() const;
    // Bodies Box2D is simulating now (not asleep); tests and debug views.
    int awakeBodies() const;

    Vec2 gravity{0, -9.81f};
    bool layersCollide(int a, int b) const;
    void setLayersCollide(int a, int b, bool on);

    void fixedStep(float dt) override;
    void objectDestroyed(SceneObject* o) override;
    void componentDestroyed(Component* c) override;
    void sceneUnloaded() override;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    bool registered_ = false;
    std::vector<Collider2D*> colliderList_;
    unsigned ignore_[32] = {};  // bit b of ignore_[a]: layers a and b make no contacts
};

}  // namespace lk
