#pragma once
// Internal to engine/physics: what PhysicsWorld keeps per collider and body, and the Box2D
// world. The work is split by seam: PhysicsBodies.cpp (rigid bodies to and from Box2D),
// PhysicsShapes.cpp (collider shapes to fixtures), PhysicsContacts.cpp (touching pairs and
// their callbacks), PhysicsWorld.cpp (the step and the public side).
//
// A step costs what changed since the last one: bodies and colliders whose object did not
// move and whose fields did not change are skipped, resting bodies sleep (and are woken by
// whatever a script changes), and trigger pairs between colliders that do not move are
// kept from one step to the next.
#include <box2d/box2d.h>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace lk {

constexpr float kDeg = 180.0f / 3.14159265358979f;

inline b2Vec2 b2(Vec2 v) { return b2Vec2(v.x, v.y); }
inline Vec2 lkv(b2Vec2 v) { return Vec2(v.x, v.y); }
float wrapDeg(float d);
// Box2D replaces a degenerate polygon by a 2 x 2 box; refuse those instead.
bool makePolygon(const std::vector<Vec2>& in, b2PolygonShape& out);

struct BodyRec;

enum class ShapeKind { Box, Circle, Polygon, Other };

struct ColRec {
    Collider2D* c = nullptr;
    unsigned serial = 0;
    ShapeKind kind = ShapeKind::Other;
    b2Body* own = nullptr;   // static body of a collider without a rigid body
    b2Body* body = nullptr;  // the body holding the fixtures
    std::vector<b2Fixture*> fixtures;
    std::vector<float> key;  // the fixtures' shapes in body space, to spot changes
    unsigned fixVer = 0;     // bumped whenever the fixtures are made or dropped
    // What the last sync saw: with the same placement, shape and body nothing needs redoing.
    bool synced = false;
    unsigned lastPlacement = 0;  // the object's placement version
    Rigidbody2D* lastRb = nullptr;
    b2Body* lastTarget = nullptr;
    Vec2 lastSize{0, 0};
    float lastRadius = 0;
    std::vector<Vec2> lastPts;
    Vec2 lastOffset{0, 0};
    bool lastTrigger = false;
    // The record of the collider's rigid body, looked up again when bodies come or go.
    BodyRec* rbRec = nullptr;
    const Rigidbody2D* rbRecFor = nullptr;
    unsigned rbRecVer = 0;
    // Trigger pairs Box2D leaves out (no dynamic body on either side), as last queried.
    bool queried = false;
    bool queriedStill = false;  // had fixtures on a static or kinematic body then
    unsigned queriedFixVer = 0;
    b2Transform queriedXf;
    bool requery = false;  // moved since: its pairs are queried again this step
    // Set while a body writes back: the collider moved only with its body.
    bool followsBody = false;
};

struct BodyRec {
    Rigidbody2D* rb = nullptr;
    b2Body* body = nullptr;
    Vec2 wrotePos{0, 0};
    float wroteAngle = 0;        // degrees
    unsigned wroteVersion = 0;   // the object's placement version after the last write
    Vec2 readVel{0, 0};
    float readAngVel = 0;
    RigidbodyType2D type = RigidbodyType2D::Dynamic;
    bool fixedRot = false;
    float mass = 1;
    bool massDirty = true;
    float gravityScale = 1, drag = 0, angularDrag = 0;  // as given to Box2D
    Vec2 preVel{0, 0};
    Vec2 prePos{0, 0};
    bool restoreVel = false, restoreAngVel = false;
    Vec2 savedVel{0, 0};
    float savedAngVel = 0;
    bool awakeBefore = false;  // awake when the step began
    bool jumped = false;       // moved by SetTransform in this step (static bodies too)
};

struct PairKey {
    unsigned a, b;  // serials, a < b
    bool trigger;
    bool operator<(const PairKey& o) const {
        if (a != o.a) return a < o.a;
        if (b != o.b) return b < o.b;
        return trigger < o.trigger;
    }
};

struct PairState {
    Collider2D* a = nullptr;  // the collider of the lower serial
    Collider2D* b = nullptr;
    bool enteredA = false, enteredB = false;  // whether each side got its enter
    Vec2 point{0, 0};
    unsigned born = 0, seen = 0;  // steps it began and was last found touching in
};

enum class Phase { Enter, Stay, Exit };
struct Event {
    Phase phase;
    PairKey key;
    PairState st;
};

struct StillPair {
    ColRec* a;  // lower serial
    ColRec* b;
};

struct PhysicsWorld::Impl : b2ContactFilter {
    PhysicsWorld* owner = nullptr;
    std::unique_ptr<b2World> world;
    std::vector<std::unique_ptr<ColRec>> cols;  // in serial order
    std::unordered_map<const Collider2D*, ColRec*> colOf;
    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::unordered_map<const Rigidbody2D*, BodyRec*> bodyOf;
    unsigned bodiesVer = 1;  // bumped when a body record comes or goes
    std::map<PairKey, PairState> pairs;
    std::vector<StillPair> stillPairs;  // touching trigger pairs of static/kinematic colliders
    unsigned nextSerial = 1;
    unsigned epoch = 0;  // bumped when objects go away, to stop a delivery in progress
    unsigned stepNo = 0;
    float lastDt = Engine::fixedDeltaTime;
    Vec2 worldGravity{0, 0};
    bool changed = false;  // the sync touched the Box2D world this step
    std::vector<Vec2> shapeScratch;
    std::vector<Event> exits, enters, stays;
    bool delivering = false;

    ~Impl() override;
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override;
    void ensureWorld();
    void step(float dt);

    // bodies (PhysicsBodies.cpp)
    BodyRec* recordOf(const Rigidbody2D* rb);
    BodyRec* bodyRecOf(ColRec& r, Rigidbody2D* rb);
    void syncBody(BodyRec& br);
    void applyMass(BodyRec& br);
    void applyForces(BodyRec& br, float dt);
    void writeBack(BodyRec& br);
    void dropBody(BodyRec& br);
    // Wakes what a change to this body may concern: itself and every body touching or
    // overlapping it (a sleeping body is not simulated, so it would not notice).
    void wakeAround(b2Body* b);
    void wakeAll();

    // shapes (PhysicsShapes.cpp)
    void syncCollider(ColRec& r);
    bool sameShape(const ColRec& r, const Collider2D* c);
    void clearFixtures(ColRec& r);
    void dropCollider(ColRec& r);

    // contacts (PhysicsContacts.cpp)
    void refreshStillPairs();
    void collectContacts();
    Vec2 velocityOf(Collider2D* c);
    void deliverSide(Phase ph, bool trigger, Collider2D* self, Collider2D* other, bool& entered, Vec2 point,
                     Vec2 relVel);
    // ep: the epoch the events were collected in; a scene unloaded since makes them stale.
    void deliver(std::vector<Event>& events, unsigned ep);
    // Ends every contact of a collider at once (it is about to be freed).
    void endContactsOf(Collider2D* c);

    void forgetCollider(const Collider2D* c);
    void forgetBody(const Rigidbody2D* rb);

    static bool liveObject(SceneObject* o) { return o && !o->destroyed() && o->activeInHierarchy(); }
};

}  // namespace lk
