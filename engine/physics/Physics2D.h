#pragma once
// 2D physics: colliders, rigid bodies, contacts and queries. The simulation runs on Box2D
// inside engine/physics; nothing of Box2D shows here.
//
// Contacts are delivered after each 0.02 s step, to every component of both objects
// (enabled or not): onTriggerEnter/Stay/Exit when one of the two colliders is a trigger,
// onCollisionEnter/Stay/Exit otherwise. Every enter a component gets is followed by exactly
// one exit (disabling, deactivating, switching simulation off and destroying end contacts).
// Trigger contacts happen between any two colliders, with or without rigid bodies; solid
// collisions need a dynamic body on one side.
#include <limits>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace lk {

class Rigidbody2D;
class PhysicsWorld;

// World axis-aligned box.
struct Bounds2D {
    Vec2 min{0, 0}, max{0, 0};
    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
    Vec2 extents() const { return (max - min) * 0.5f; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool intersects(const Bounds2D& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
};

// A collider's shape in world space: a circle, or convex pieces (each at least 3 points,
// counter-clockwise) whose union is the shape. `outline` is the whole polygon (for exact
// point tests of concave shapes).
struct WorldShape2D {
    bool circle = false;
    Vec2 center{0, 0};
    float radius = 0;
    std::vector<Vec2> outline;
    std::vector<std::vector<Vec2>> pieces;
};

class Collider2D : public Component {
public:
    bool isTrigger = false;
    Vec2 offset{0, 0};  // shape centre in the object's local units

    // The rigid body this collider moves with: the nearest one on the object or its parents.
    Rigidbody2D* attachedRigidbody() const;
    // World axis-aligned bounds of the shape (the object's full transform applied).
    Bounds2D bounds() const;
    // Whether the shape contains a world point (ignores the enabled flag).
    bool overlapPoint(Vec2 world) const;
    // Whether the shapes of two colliders overlap now (ignores enabled flags).
    bool overlaps(const Collider2D& other) const;
    // Whether this collider touches the other one as of the last physics step.
    bool isTouching(const Collider2D& other) const;
    WorldShape2D worldShape() const;
    // Shape outline in the object's local units, before offset (box corners, polygon points;
    // for a circle: centre at (0, 0) and the radius in `radius`).
    virtual void localShape(std::vector<Vec2>& pts, float& radius) const = 0;

    void onCreate() override;
    void onEnable() override;

protected:
    // Fill sizes and offset left unset from the object's sprite.
    virtual void resolveDefaults() {}

private:
    // attachedRigidbody() as of a structure version: looked up again only when components or
    // parents have changed anywhere since.
    mutable Rigidbody2D* body_ = nullptr;
    mutable unsigned bodyFor_ = 0;
};

// Rectangle of `size` centred at `offset`. A zero size takes the sprite's extent (and its
// centre as the offset) when the collider first becomes active.
class BoxCollider2D : public Collider2D {
public:
    Vec2 size{0, 0};
    void localShape(std::vector<Vec2>& pts, float& radius) const override;
protected:
    void resolveDefaults() override;
};

// Circle of `radius`; zero takes half the larger side of the sprite.
class CircleCollider2D : public Collider2D {
public:
    float radius = 0;
    void localShape(std::vector<Vec2>& pts, float& radius) const override;
protected:
    void resolveDefaults() override;
};

// Polygon (convex or not, simple); no points take the sprite's polygon or rectangle.
class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vec2> points;
    void localShape(std::vector<Vec2>& pts, float& radius) const override;
protected:
    void resolveDefaults() override;
};

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };
// Bit flags.
enum class RigidbodyConstraints2D {
    None = 0, FreezePositionX = 1, FreezePositionY = 2, FreezePosition = 3, FreezeRotation = 4, FreezeAll = 7
};

// A rigid body moving its object (and the colliders on it and its children). Its fields may
// be changed at any time; the change is taken up at the next physics step. Velocity and
// angular velocity are read back after each step.
class Rigidbody2D : public Component {
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float gravityScale = 1;
    bool simulated = true;       // off: no movement and no contacts for its colliders
    Vec2 velocity{0, 0};         // world units per second
    float angularVelocity = 0;   // degrees per second
    float mass = 1;
    float drag = 0, angularDrag = 0.05f;
    RigidbodyConstraints2D constraints = RigidbodyConstraints2D::None;

    bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
    // Kinematic when true, dynamic when false.
    void setKinematic(bool on) { bodyType = on ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic; }
    bool freezeRotation() const { return (int)constraints & (int)RigidbodyConstraints2D::FreezeRotation; }
    void setFreezeRotation(bool on);
    Vec2 position() const;   // world x, y of the object
    float rotation() const;  // world z angle in degrees

    // Applied at the next step.
    void addForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void addTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    // Moves to the world point over the next step (pushing what is in the way).
    void MovePosition(Vec2 p);
    void MoveRotation(float degrees);

    void onCreate() override;
    void onEnable() override;
    void onCopied() override;

private:
    friend class PhysicsWorld;
    Vec2 force_{0, 0}, impulse_{0, 0};
    float torque_ = 0, angularImpulse_ = 0;
    bool moveTo_ = false, rotateTo_ = false;
    Vec2 moveTarget_{0, 0};
    float rotateTarget_ = 0;
};

// What a component learns of a solid collision. `collider` and `gameObject` are the other
// party's, `otherCollider` the receiver's own collider.
struct Collision2D {
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // the other party's, or none
    SceneObject* gameObject = nullptr;
    Vec2 contactPoint{0, 0};
    Vec2 relativeVelocity{0, 0};       // the other party's velocity minus the receiver's
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point{0, 0};
    Vec2 normal{0, 0};
    float distance = 0;
    float fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
};

// Queries over the enabled colliders of active objects (triggers included), and the world's
// settings. Queries read the scene as it is now, not as of the last step. layerMask: bit
// (1 << layer) per layer taking part.
class Physics2D {
public:
    static constexpr int AllLayers = -1;

    // The collider under a world point nearest the camera: smallest world z; ties go to the
    // higher sprite sorting order of the object, then to the object created later.
    static Collider2D* hitWorld(Vec2 world, int layerMask = AllLayers);
    // The same for a screen point (480 x 800 logical pixels) through the main camera.
    static Collider2D* hitScreen(Vec2 screen, int layerMask = AllLayers);
    static Collider2D* raycastScreen(Vec2 screen, int layerMask = AllLayers) { return hitScreen(screen, layerMask); }
    // Every collider under the point, in hit-test order (nearest first).
    static std::vector<Collider2D*> hitAllWorld(Vec2 world, int layerMask = AllLayers);

    static Collider2D* overlapPoint(Vec2 world, int layerMask = AllLayers) { return hitWorld(world, layerMask); }
    static std::vector<Collider2D*> overlapPointAll(Vec2 world, int layerMask = AllLayers) { return hitAllWorld(world, layerMask); }
    // Colliders overlapping a circle / a box (size, rotated by angle degrees); in hit-test order.
    static Collider2D* overlapCircle(Vec2 center, float radius, int layerMask = AllLayers);
    static std::vector<Collider2D*> overlapCircleAll(Vec2 center, float radius, int layerMask = AllLayers);
    static Collider2D* overlapBox(Vec2 center, Vec2 size, float angle = 0, int layerMask = AllLayers);
    static std::vector<Collider2D*> overlapBoxAll(Vec2 center, Vec2 size, float angle = 0, int layerMask = AllLayers);

    // First collider along the ray (a collider containing the origin is hit at distance 0).
    static RaycastHit2D raycast(Vec2 origin, Vec2 direction,
                                float distance = std::numeric_limits<float>::infinity(), int layerMask = AllLayers);
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit2D> raycastAll(Vec2 origin, Vec2 direction,
                                                float distance = std::numeric_limits<float>::infinity(),
                                                int layerMask = AllLayers);

    static Vec2 gravity();
    static void setGravity(Vec2 g);
    // Layer-collision matrix: pairs of layers whose colliders make no contacts.
    static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool getIgnoreLayerCollision(int layerA, int layerB);
    // Contact pairs touching as of the last step (tests, debug views).
    static int contactCount();
};

}  // namespace lk
