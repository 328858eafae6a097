/*
 * Runs the Box2D world in fixed steps and keeps a record for each tracked collider and rigid body.
 * Objects enter through track; step then brings bodies and colliders up to date, applies mass and
 * forces, simulates if needed, writes the results back and delivers contact events. Destroyed
 * components and objects must be reported, as the records hold plain pointers to them. The lists
 * in Impl own the records, while its maps and the fixtures only point at them.
 */
#include "engine/physics/PhysicsWorld.h"
#include <algorithm>
#include <cmath>
#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"

namespace lk {

// fmod keeps the sign, so one correction is enough: 190 gives -170, 540 gives 180. Both 180 and
// -180 come back unchanged.
float wrapDeg(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// Tests the parts of a against the parts of b, with identity transforms as the points are already
// in world space. The pointer lists are filled only once pa and pb are complete, since a growing
// vector would move the shapes. A shape with no usable piece overlaps nothing.
bool shapesOverlap(const WorldShape2D& a, const WorldShape2D& b) {
    b2Transform id;
    id.SetIdentity();
    auto shapes = [](const WorldShape2D& s, std::vector<b2PolygonShape>& polys, b2CircleShape& circle) {
        if (s.circle) {
            circle.m_p = b2(s.center);
            circle.m_radius = s.radius;
            return;
        }
        for (auto& piece : s.pieces) {
            b2PolygonShape p;
            if (!makePolygon(piece, p)) continue;
            p.m_radius = 0;  // exact shapes, no collision skin
            polys.push_back(p);
        }
    };
    std::vector<b2PolygonShape> pa, pb;
    b2CircleShape ca, cb;
    shapes(a, pa, ca);
    shapes(b, pb, cb);
    std::vector<const b2Shape*> la, lb;
    if (a.circle) la.push_back(&ca); else for (auto& p : pa) la.push_back(&p);
    if (b.circle) lb.push_back(&cb); else for (auto& p : pb) lb.push_back(&p);
    for (auto* x : la)
        for (auto* y : lb)
            if (b2TestOverlap(x, 0, y, 0, id, id)) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------

PhysicsWorld::Impl::~Impl() = default;

bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    auto* ra = reinterpret_cast<ColRec*>(fa->GetUserData().pointer);
    auto* rb = reinterpret_cast<ColRec*>(fb->GetUserData().pointer);
    if (!ra || !rb) return true;
    return owner->layersCollide(ra->c->object()->layer, rb->c->object()->layer);
}

void PhysicsWorld::Impl::ensureWorld() {
    if (world) return;
    worldGravity = owner->gravity;
    world = std::make_unique<b2World>(b2(worldGravity));
    world->SetContactFilter(this);
}

void PhysicsWorld::Impl::step(float dt) {
    ensureWorld();
    if (owner->gravity != worldGravity) {
        worldGravity = owner->gravity;
        world->SetGravity(b2(worldGravity));
        wakeAll();  // resting bodies feel it at once
        changed = true;
    }
    lastDt = dt;
    // Bodies first, because syncCollider drops a collider whose rigid body has no Box2D body; mass
    // last, once the fixtures are settled. Reading size() on each turn lets a record appended
    // during a sync be handled too.
    for (size_t i = 0; i < bodies.size(); ++i) syncBody(*bodies[i]);
    for (size_t i = 0; i < cols.size(); ++i) syncCollider(*cols[i]);
    for (auto& br : bodies) applyMass(*br);
    bool awake = false;
    for (auto& br : bodies) {
        applyForces(*br, dt);
        awake |= br->awakeBefore;
    }
    // With every body asleep and nothing changed, Box2D's step would do nothing.
    if (awake || changed) {
        // colliders on a body move with it: what was in sync stays so through the write-back
        for (auto& r : cols)
            r->followsBody = r->synced && r->lastRb && r->c->object()->placementVersion() == r->lastPlacement;
        // The write-back can change the placement versions of the objects it moves. Taking over
        // the new version for colliders that were in sync spares them a full sync in the next
        // step.
        world->Step(dt, 8, 3);
        for (auto& br : bodies) writeBack(*br);
        for (auto& r : cols)
            if (r->followsBody) r->lastPlacement = r->c->object()->placementVersion();
    } else {
        for (auto& br : bodies) writeBack(*br);
    }
    // Cleared before the handlers run, so a change they make still counts for the next step.
    changed = false;

    collectContacts();
    std::vector<Event> ex = std::move(exits), en = std::move(enters), st = std::move(stays);
    // objectDestroyed and sceneUnloaded raise epoch, so a value differing from ep tells that
    // something went away after these events were gathered.
    unsigned ep = epoch;
    deliver(ex, ep);
    deliver(en, ep);
    deliver(st, ep);
    // keep the buffers for the next step (unless a step ran inside a handler and took them)
    if (exits.empty()) exits = std::move(ex);
    if (enters.empty()) enters = std::move(en);
    if (stays.empty()) stays = std::move(st);
}

// Erases the contacts without events; callers run endContactsOf first. The record is freed last,
// at cols.erase, since stillPairs and the fixtures point at it until then.
void PhysicsWorld::Impl::forgetCollider(const Collider2D* c) {
    auto it = colOf.find(c);
    if (it == colOf.end()) return;
    ColRec* r = it->second;
    for (auto p = pairs.begin(); p != pairs.end();)
        p = (p->second.a == c || p->second.b == c) ? pairs.erase(p) : std::next(p);
    stillPairs.erase(std::remove_if(stillPairs.begin(), stillPairs.end(),
                                    [r](const StillPair& p) { return p.a == r || p.b == r; }),
                     stillPairs.end());
    if (world) dropCollider(*r);
    colOf.erase(it);
    cols.erase(std::find_if(cols.begin(), cols.end(), [&](auto& u) { return u.get() == r; }));
    auto& list = owner->colliderList_;
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
}

void PhysicsWorld::Impl::forgetBody(const Rigidbody2D* rb) {
    auto it = bodyOf.find(rb);
    if (it == bodyOf.end()) return;
    BodyRec* br = it->second;
    if (world) dropBody(*br);
    bodyOf.erase(it);
    ++bodiesVer;
    bodies.erase(std::find_if(bodies.begin(), bodies.end(), [&](auto& u) { return u.get() == br; }));
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) { impl_->owner = this; }
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::get() {
    PhysicsWorld& w = engine().service<PhysicsWorld>();
    if (!w.registered_) {
        engine().addSubsystem(&w);
        w.registered_ = true;
    }
    return w;
}

// A new Impl drops the world and all records at once. registered_ stays set, so get does not add
// the subsystem a second time.
void PhysicsWorld::engineReset() {
    impl_ = std::make_unique<Impl>();
    impl_->owner = this;
    colliderList_.clear();
    gravity = Vec2(0, -9.81f);
    for (auto& m : ignore_) m = 0;
}

// Null and known colliders are ignored. No fixture is made here; that is left to syncCollider. The
// kind found now is what lets sameShape use static_cast, and the rising serial gives contact pairs
// a fixed order.
void PhysicsWorld::track(Collider2D* c) {
    if (!c || impl_->colOf.count(c)) return;
    impl_->ensureWorld();
    auto r = std::make_unique<ColRec>();
    r->c = c;
    r->serial = impl_->nextSerial++;
    r->kind = dynamic_cast<BoxCollider2D*>(c) ? ShapeKind::Box
            : dynamic_cast<CircleCollider2D*>(c) ? ShapeKind::Circle
            : dynamic_cast<PolygonCollider2D*>(c) ? ShapeKind::Polygon : ShapeKind::Other;
    impl_->colOf[c] = r.get();
    impl_->cols.push_back(std::move(r));
    colliderList_.push_back(c);
}

void PhysicsWorld::track(Rigidbody2D* rb) {
    if (!rb || impl_->bodyOf.count(rb)) return;
    impl_->ensureWorld();
    auto r = std::make_unique<BodyRec>();
    r->rb = rb;
    impl_->bodyOf[rb] = r.get();
    ++impl_->bodiesVer;
    impl_->bodies.push_back(std::move(r));
}

// Pairs are looked up with the lower serial first, so the argument order does not matter: serials
// 7 and 3 become {3, 7}, tried with both values of the flag.
bool PhysicsWorld::touching(const Collider2D* a, const Collider2D* b) const {
    auto ia = impl_->colOf.find(a), ib = impl_->colOf.find(b);
    if (ia == impl_->colOf.end() || ib == impl_->colOf.end()) return false;
    unsigned sa = std::min(ia->second->serial, ib->second->serial), sb = std::max(ia->second->serial, ib->second->serial);
    return impl_->pairs.count({sa, sb, false}) || impl_->pairs.count({sa, sb, true});
}

int PhysicsWorld::contactCount() const { return (int)impl_->pairs.size(); }

int PhysicsWorld::awakeBodies() const {
    int n = 0;
    for (auto& br : impl_->bodies) n += br->body && br->body->IsAwake();
    return n;
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return !(ignore_[a] & (1u << b));
}
// Sets both directions, so layersCollide gives the same answer in either order. Turning off 2 and
// 5 sets bit 5 (32) in ignore_[2] and bit 2 (4) in ignore_[5].
void PhysicsWorld::setLayersCollide(int a, int b, bool on) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        log::error("Physics2D: layers are 0 to 31 (got " + std::to_string(a) + ", " + std::to_string(b) + ")");
        return;
    }
    if (on) { ignore_[a] &= ~(1u << b); ignore_[b] &= ~(1u << a); }
    else { ignore_[a] |= 1u << b; ignore_[b] |= 1u << a; }
}

void PhysicsWorld::fixedStep(float dt) { impl_->step(dt); }

void PhysicsWorld::componentDestroyed(Component* c) {
    if (auto* col = dynamic_cast<Collider2D*>(c)) {
        if (!impl_->colOf.count(col)) return;
        impl_->endContactsOf(col);
        impl_->forgetCollider(col);
    } else if (auto* rb = dynamic_cast<Rigidbody2D*>(c)) {
        impl_->forgetBody(rb);
    }
}

void PhysicsWorld::objectDestroyed(SceneObject* o) {
    ++impl_->epoch;
    // Left over when a scene unloads: objects that survive it (persistent ones) get their exits.
    std::vector<Collider2D*> cs;
    // Collected before anything is forgotten, as forgetCollider erases from cols and would upset
    // this loop.
    for (auto& r : impl_->cols)
        if (r->c->object() == o) cs.push_back(r->c);
    for (auto* c : cs) {
        impl_->endContactsOf(c);
        impl_->forgetCollider(c);
    }
    std::vector<const Rigidbody2D*> bs;
    for (auto& b : impl_->bodies)
        if (b->rb->object() == o) bs.push_back(b->rb);
    for (auto* b : bs) impl_->forgetBody(b);
}

void PhysicsWorld::sceneUnloaded() { ++impl_->epoch; }

}  // namespace lk
