// Collider shapes to Box2D fixtures: on the collider's rigid body, or on a static body of its
// own for a collider without one.
#include <cmath>
#include "engine/physics/PhysicsInternal.h"

namespace lk {

// Points closer than b2_linearSlop to one already kept are dropped before the count, so a triangle
// with a repeated corner is refused. On false, out is left untouched. Set builds a convex hull, so
// either winding will do.
bool makePolygon(const std::vector<Vec2>& in, b2PolygonShape& out) {
    std::vector<b2Vec2> pts;
    for (auto& p : in) {
        bool dup = false;
        for (auto& q : pts)
            if (b2DistanceSquared(q, b2(p)) < b2_linearSlop * b2_linearSlop) dup = true;
        if (!dup) pts.push_back(b2(p));
    }
    if (pts.size() < 3 || pts.size() > b2_maxPolygonVertices) return false;
    // Twice the signed area by the shoelace sum; the sign only tells the winding, so it is
    // dropped. A 1 by 1 square sums to 2 and halves to 1, while points on one line sum to 0 and
    // must not reach Set.
    float area = 0;
    for (size_t i = 0; i < pts.size(); ++i) area += b2Cross(pts[i], pts[(i + 1) % pts.size()]);
    if (std::fabs(area) * 0.5f < b2_linearSlop * b2_linearSlop) return false;
    out.Set(pts.data(), (int32)pts.size());
    return true;
}

// Takes the fixtures off the body that holds them, which must still exist, as they are destroyed
// through it. With the body reset to null, the comparison in syncCollider cannot take the old
// fixtures for current ones.
void PhysicsWorld::Impl::clearFixtures(ColRec& r) {
    if (r.body && !r.fixtures.empty()) {
        for (auto* f : r.fixtures) r.body->DestroyFixture(f);
        if (r.body->GetType() == b2_dynamicBody)
            if (auto* br = reinterpret_cast<BodyRec*>(r.body->GetUserData().pointer)) br->massDirty = true;
        r.body->SetAwake(true);  // what rested on or in the shape no longer does
        changed = true;
    }
    if (!r.fixtures.empty() || r.body) ++r.fixVer;
    r.fixtures.clear();
    r.key.clear();
    r.body = nullptr;
}

// The fixtures go first: they may sit on r.own, and destroying that body would free them while
// r.fixtures still pointed at them. Clearing synced makes the next live sync run in full.
void PhysicsWorld::Impl::dropCollider(ColRec& r) {
    r.synced = false;
    clearFixtures(r);
    if (r.own) {
        world->DestroyBody(r.own);
        changed = true;
    }
    r.own = nullptr;
}

// Whether the collider's shape is what the last sync saw. The plain fields are compared as
// they are; a shape that follows the sprite (no size given) is worked out again.
bool PhysicsWorld::Impl::sameShape(const ColRec& r, const Collider2D* c) {
    if (r.lastOffset != c->offset || r.lastTrigger != c->isTrigger) return false;
    switch (r.kind) {
        case ShapeKind::Box: {
            Vec2 s = static_cast<const BoxCollider2D*>(c)->size;
            if (s.x != 0 || s.y != 0) return s == r.lastSize;
            break;
        }
        case ShapeKind::Circle: {
            float rad = static_cast<const CircleCollider2D*>(c)->radius;
            if (rad != 0) return rad == r.lastSize.x;
            break;
        }
        case ShapeKind::Polygon: {
            auto& pts = static_cast<const PolygonCollider2D*>(c)->points;
            if (!pts.empty()) return pts == r.lastPts;
            break;
        }
        case ShapeKind::Other: break;
    }
    shapeScratch.clear();
    float radius = 0;
    c->localShape(shapeScratch, radius);
    return shapeScratch == r.lastPts && radius == r.lastRadius;
}

// Works in two stages. Placement version, body and shape fields are checked first, at little cost;
// if one differs, the world shape is turned into a key in body space, and only a changed key or
// body replaces the fixtures.
void PhysicsWorld::Impl::syncCollider(ColRec& r) {
    Collider2D* c = r.c;
    bool live = !c->destroyed() && c->isActiveAndEnabled();
    b2Body* target = nullptr;
    Rigidbody2D* rb = live ? c->attachedRigidbody() : nullptr;
    if (rb) {
        BodyRec* br = bodyRecOf(r, rb);
        if (!br || !br->body) live = false;  // not simulated
        else target = br->body;
    }
    if (!live) { dropCollider(r); return; }
    SceneObject* o = c->object();
    // most colliders sit still: skip the shape work when nothing about them changed
    unsigned placement = o->placementVersion();
    b2Body* expected = rb ? target : r.own;
    if (r.synced && expected && r.lastTarget == expected && r.lastRb == rb && r.lastPlacement == placement &&
        sameShape(r, c))
        return;
    if (!rb) {
        Vec2 pos(o->position());
        float ang = o->euler().z / kDeg;
        if (!r.own) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = b2(pos);
            def.angle = ang;
            r.own = world->CreateBody(&def);
            changed = true;
        } else if (b2DistanceSquared(r.own->GetPosition(), b2(pos)) > 1e-12f ||
                   std::fabs(r.own->GetAngle() - ang) > 1e-6f) {
            r.own->SetTransform(b2(pos), ang);
            wakeAround(r.own);
            changed = true;
        }
        target = r.own;
    } else if (r.own) {
        clearFixtures(r);
        world->DestroyBody(r.own);
        r.own = nullptr;
        changed = true;
    }

    // Recorded before the key is compared, so the early return for an unchanged key also leaves
    // the quick check up to date.
    r.synced = true;
    r.lastPlacement = placement;
    r.lastRb = rb;
    r.lastTarget = target;
    shapeScratch.clear();
    r.lastRadius = 0;
    c->localShape(shapeScratch, r.lastRadius);
    r.lastPts = shapeScratch;
    r.lastOffset = c->offset;
    r.lastTrigger = c->isTrigger;
    if (r.kind == ShapeKind::Box) r.lastSize = static_cast<const BoxCollider2D*>(c)->size;
    else if (r.kind == ShapeKind::Circle) r.lastSize = Vec2(static_cast<const CircleCollider2D*>(c)->radius, 0);
    WorldShape2D ws = c->worldShape();
    const b2Transform& xf = target->GetTransform();
    // Circle flag, trigger flag, then the geometry: 5 numbers for a circle, 11 for a single
    // four-cornered piece (2 + 1 + 8). Body space keeps the key steady while the body carries the
    // collider along.
    std::vector<float> key{ws.circle ? 1.0f : 0.0f, c->isTrigger ? 1.0f : 0.0f};
    if (ws.circle) {
        b2Vec2 p = b2MulT(xf, b2(ws.center));
        key.insert(key.end(), {p.x, p.y, ws.radius});
    } else {
        for (auto& piece : ws.pieces) {
            key.push_back((float)piece.size());
            for (auto& v : piece) {
                b2Vec2 p = b2MulT(xf, b2(v));
                key.insert(key.end(), {p.x, p.y});
            }
        }
    }
    bool same = r.body == target && key.size() == r.key.size();
    // Measured against the key the fixtures were built from, not the last one computed, so small
    // drifts add up until they pass 1e-5.
    for (size_t i = 0; same && i < key.size(); ++i)
        if (std::fabs(key[i] - r.key[i]) > 1e-5f) same = false;
    if (same) return;

    clearFixtures(r);
    r.body = target;
    r.key = key;
    changed = true;
    b2FixtureDef fd;
    fd.density = 1;
    fd.friction = 0.4f;
    fd.isSensor = c->isTrigger;
    // ShouldCollide reads this back, so the record must stay at one address for as long as the
    // fixtures live.
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&r);
    if (ws.circle) {
        if (ws.radius < 1e-4f) return;  // shrunk to nothing: no contacts
        b2CircleShape cs;
        cs.m_p = b2MulT(xf, b2(ws.center));
        cs.m_radius = ws.radius;
        fd.shape = &cs;
        r.fixtures.push_back(target->CreateFixture(&fd));
    } else {
        // CreateFixture copies the shape, so ps may be a local. A piece that makePolygon refuses
        // is left out and the others are still made.
        for (auto& piece : ws.pieces) {
            std::vector<Vec2> local;
            for (auto& v : piece) local.push_back(lkv(b2MulT(xf, b2(v))));
            b2PolygonShape ps;
            if (!makePolygon(local, ps)) continue;
            fd.shape = &ps;
            r.fixtures.push_back(target->CreateFixture(&fd));
        }
    }
    ++r.fixVer;
    if (target->GetType() == b2_dynamicBody)
        if (auto* br = reinterpret_cast<BodyRec*>(target->GetUserData().pointer)) br->massDirty = true;
    wakeAround(target);  // a sleeping body would not notice the new shape
}

}  // namespace lk
