#include "engine/physics/PhysicsWorld.h"
#include <box2d/box2d.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include "engine/core/Log.h"

namespace lk {

namespace {

constexpr float kDeg = 180.0f / 3.14159265358979f;

b2Vec2 b2(Vec2 v) { return b2Vec2(v.x, v.y); }
Vec2 lkv(b2Vec2 v) { return Vec2(v.x, v.y); }

// Box2D replaces a degenerate polygon by a 2 x 2 box; refuse those instead.
bool makePolygon(const std::vector<Vec2>& in, b2PolygonShape& out) {
    std::vector<b2Vec2> pts;
    for (auto& p : in) {
        bool dup = false;
        for (auto& q : pts)
            if (b2DistanceSquared(q, b2(p)) < b2_linearSlop * b2_linearSlop) dup = true;
        if (!dup) pts.push_back(b2(p));
    }
    if (pts.size() < 3 || pts.size() > b2_maxPolygonVertices) return false;
    float area = 0;
    for (size_t i = 0; i < pts.size(); ++i) area += b2Cross(pts[i], pts[(i + 1) % pts.size()]);
    if (std::fabs(area) * 0.5f < b2_linearSlop * b2_linearSlop) return false;
    out.Set(pts.data(), (int32)pts.size());
    return true;
}

float wrapDeg(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

}  // namespace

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

struct ColRec {
    Collider2D* c = nullptr;
    unsigned serial = 0;
    b2Body* own = nullptr;   // static body of a collider without a rigid body
    b2Body* body = nullptr;  // the body holding the fixtures
    std::vector<b2Fixture*> fixtures;
    std::vector<float> key;  // the fixtures' shapes in body space, to spot changes
    // What the last sync saw: with the same placement, shape and body nothing needs redoing.
    bool synced = false;
    glm::mat4 lastXf{1.0f};
    Rigidbody2D* lastRb = nullptr;
    b2Body* lastTarget = nullptr;
    std::vector<Vec2> lastPts;
    float lastRadius = 0;
    Vec2 lastOffset{0, 0};
    bool lastTrigger = false;
};

struct BodyRec {
    Rigidbody2D* rb = nullptr;
    b2Body* body = nullptr;
    Vec2 wrotePos{0, 0};
    float wroteAngle = 0;    // degrees
    Vec2 readVel{0, 0};
    float readAngVel = 0;
    RigidbodyType2D type = RigidbodyType2D::Dynamic;
    bool fixedRot = false;
    float mass = 1;
    bool massDirty = true;
    Vec2 preVel{0, 0};
    Vec2 prePos{0, 0};
    bool restoreVel = false, restoreAngVel = false;
    Vec2 savedVel{0, 0};
    float savedAngVel = 0;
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
};

enum class Phase { Enter, Stay, Exit };
struct Event {
    Phase phase;
    PairKey key;
    PairState st;
};

struct PhysicsWorld::Impl : b2ContactFilter {
    PhysicsWorld* owner = nullptr;
    std::unique_ptr<b2World> world;
    std::vector<std::unique_ptr<ColRec>> cols;  // in serial order
    std::unordered_map<const Collider2D*, ColRec*> colOf;
    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::unordered_map<const Rigidbody2D*, BodyRec*> bodyOf;
    std::map<PairKey, PairState> pairs;
    unsigned nextSerial = 1;
    unsigned epoch = 0;  // bumped when objects go away, to stop a delivery in progress
    float lastDt = Engine::fixedDeltaTime;

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        auto* ra = reinterpret_cast<ColRec*>(fa->GetUserData().pointer);
        auto* rb = reinterpret_cast<ColRec*>(fb->GetUserData().pointer);
        if (!ra || !rb) return true;
        return owner->layersCollide(ra->c->object()->layer, rb->c->object()->layer);
    }

    void ensureWorld() {
        if (world) return;
        world = std::make_unique<b2World>(b2(owner->gravity));
        // Bodies never sleep: colliders moved by transforms must meet resting bodies.
        world->SetAllowSleeping(false);
        world->SetContactFilter(this);
    }

    void clearFixtures(ColRec& r) {
        if (r.body)
            for (auto* f : r.fixtures) r.body->DestroyFixture(f);
        if (r.body && r.body->GetType() == b2_dynamicBody)
            if (auto* br = bodyFor(r.body)) br->massDirty = true;
        r.fixtures.clear();
        r.key.clear();
        r.body = nullptr;
    }
    void dropCollider(ColRec& r) {
        r.synced = false;
        clearFixtures(r);
        if (r.own) world->DestroyBody(r.own);
        r.own = nullptr;
    }
    BodyRec* bodyFor(b2Body* b) {
        for (auto& br : bodies)
            if (br->body == b) return br.get();
        return nullptr;
    }
    void dropBody(BodyRec& br) {
        if (!br.body) return;
        for (auto& r : cols)
            if (r->body == br.body) {
                r->fixtures.clear();  // destroyed with the body
                r->key.clear();
                r->body = nullptr;
            }
        world->DestroyBody(br.body);
        br.body = nullptr;
    }

    static bool liveObject(SceneObject* o) { return o && !o->destroyed() && o->activeInHierarchy(); }

    void syncBody(BodyRec& br) {
        Rigidbody2D* rb = br.rb;
        SceneObject* o = rb->object();
        if (rb->destroyed() || !liveObject(o) || !rb->simulated) { dropBody(br); return; }
        Vec2 pos(o->position());
        float ang = o->euler().z;
        b2BodyType type = rb->bodyType == RigidbodyType2D::Static ? b2_staticBody
                        : rb->bodyType == RigidbodyType2D::Kinematic ? b2_kinematicBody : b2_dynamicBody;
        bool fixedRot = rb->freezeRotation();
        if (!br.body) {
            b2BodyDef def;
            def.type = type;
            def.position = b2(pos);
            def.angle = ang / kDeg;
            def.fixedRotation = fixedRot;
            br.body = world->CreateBody(&def);
            if (type != b2_staticBody) {
                br.body->SetLinearVelocity(b2(rb->velocity));
                br.body->SetAngularVelocity(rb->angularVelocity / kDeg);
            }
            br.type = rb->bodyType;
            br.fixedRot = fixedRot;
            br.massDirty = true;
            br.wrotePos = pos;
            br.wroteAngle = ang;
            br.readVel = rb->velocity;
            br.readAngVel = rb->angularVelocity;
        } else {
            if (rb->bodyType != br.type) {
                br.body->SetType(type);
                if (type != b2_dynamicBody) {
                    // a body taken out of the simulation's hands stops where it is
                    br.body->SetLinearVelocity(b2Vec2(0, 0));
                    br.body->SetAngularVelocity(0);
                    rb->velocity = br.readVel = Vec2(0);
                    rb->angularVelocity = br.readAngVel = 0;
                }
                br.type = rb->bodyType;
                br.massDirty = true;
            }
            if (fixedRot != br.fixedRot) {
                br.body->SetFixedRotation(fixedRot);
                br.fixedRot = fixedRot;
                br.massDirty = true;
            }
            // moved by code, a tween, an animation or a drag since the last step
            if (glm::length(pos - br.wrotePos) > 1e-5f || std::fabs(wrapDeg(ang - br.wroteAngle)) > 1e-3f) {
                br.body->SetTransform(b2(pos), ang / kDeg);
                br.wrotePos = pos;
                br.wroteAngle = ang;
            }
            if (type != b2_staticBody) {
                if (rb->velocity != br.readVel) br.body->SetLinearVelocity(b2(rb->velocity));
                if (rb->angularVelocity != br.readAngVel) br.body->SetAngularVelocity(rb->angularVelocity / kDeg);
            }
        }
        if (rb->mass != br.mass) { br.mass = rb->mass; br.massDirty = true; }
        br.body->SetGravityScale(rb->gravityScale);
        br.body->SetLinearDamping(std::max(0.0f, rb->drag));
        br.body->SetAngularDamping(std::max(0.0f, rb->angularDrag));
        br.body->SetAwake(true);
    }

    // Forces and moves, once the mass is right.
    void applyForces(BodyRec& br, float dt) {
        if (!br.body) return;
        Rigidbody2D* rb = br.rb;
        b2BodyType type = br.body->GetType();
        Vec2 pos = lkv(br.body->GetPosition());
        float ang = br.body->GetAngle() * kDeg;
        br.prePos = pos;
        br.restoreVel = br.restoreAngVel = false;
        if (type == b2_dynamicBody) {
            if (rb->force_ != Vec2(0)) br.body->ApplyForceToCenter(b2(rb->force_), true);
            if (rb->impulse_ != Vec2(0)) br.body->ApplyLinearImpulseToCenter(b2(rb->impulse_), true);
            if (rb->torque_ != 0) br.body->ApplyTorque(rb->torque_, true);
            if (rb->angularImpulse_ != 0) br.body->ApplyAngularImpulse(rb->angularImpulse_, true);
        }
        rb->force_ = rb->impulse_ = Vec2(0);
        rb->torque_ = rb->angularImpulse_ = 0;
        if (rb->moveTo_ || rb->rotateTo_) {
            Vec2 d = rb->moveTo_ ? rb->moveTarget_ - pos : Vec2(0);
            float turn = rb->rotateTo_ && !br.fixedRot ? wrapDeg(rb->rotateTarget_ - ang) : 0.0f;
            // Box2D caps a step's travel: longer moves (and static bodies) jump
            if (type == b2_staticBody || dt <= 0 || glm::length(d) > 0.9f * b2_maxTranslation ||
                std::fabs(turn) / kDeg > 0.9f * b2_maxRotation) {
                br.body->SetTransform(b2(pos + d), (ang + turn) / kDeg);
                br.prePos = pos + d;
            } else {
                if (rb->moveTo_) {
                    br.savedVel = lkv(br.body->GetLinearVelocity());
                    br.body->SetLinearVelocity(b2(d / dt));
                    br.restoreVel = true;
                }
                if (turn != 0) {
                    br.savedAngVel = br.body->GetAngularVelocity();
                    br.body->SetAngularVelocity(turn / kDeg / dt);
                    br.restoreAngVel = true;
                }
            }
        }
        rb->moveTo_ = rb->rotateTo_ = false;
        br.preVel = lkv(br.body->GetLinearVelocity());
    }

    std::vector<Vec2> shapeScratch;
    void syncCollider(ColRec& r) {
        Collider2D* c = r.c;
        bool live = !c->destroyed() && c->isActiveAndEnabled();
        b2Body* target = nullptr;
        Rigidbody2D* rb = live ? c->attachedRigidbody() : nullptr;
        if (rb) {
            auto it = bodyOf.find(rb);
            if (it == bodyOf.end() || !it->second->body) live = false;  // not simulated
            else target = it->second->body;
        }
        if (!live) { dropCollider(r); return; }
        SceneObject* o = c->object();
        // most colliders sit still: skip the shape work when nothing about them changed
        glm::mat4 xfNow = o->localToWorld();
        shapeScratch.clear();
        float radiusNow = 0;
        c->localShape(shapeScratch, radiusNow);
        b2Body* expected = rb ? target : r.own;
        if (r.synced && expected && r.lastTarget == expected && r.lastRb == rb && r.lastXf == xfNow &&
            r.lastRadius == radiusNow && r.lastOffset == c->offset && r.lastTrigger == c->isTrigger &&
            r.lastPts == shapeScratch)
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
            } else if (b2DistanceSquared(r.own->GetPosition(), b2(pos)) > 1e-12f ||
                       std::fabs(r.own->GetAngle() - ang) > 1e-6f) {
                r.own->SetTransform(b2(pos), ang);
            }
            target = r.own;
        } else if (r.own) {
            clearFixtures(r);
            world->DestroyBody(r.own);
            r.own = nullptr;
        }

        r.synced = true;
        r.lastXf = xfNow;
        r.lastRb = rb;
        r.lastTarget = target;
        r.lastPts = shapeScratch;
        r.lastRadius = radiusNow;
        r.lastOffset = c->offset;
        r.lastTrigger = c->isTrigger;
        WorldShape2D ws = c->worldShape();
        const b2Transform& xf = target->GetTransform();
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
        for (size_t i = 0; same && i < key.size(); ++i)
            if (std::fabs(key[i] - r.key[i]) > 1e-5f) same = false;
        if (same) return;

        clearFixtures(r);
        r.body = target;
        r.key = key;
        b2FixtureDef fd;
        fd.density = 1;
        fd.friction = 0.4f;
        fd.isSensor = c->isTrigger;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(&r);
        if (ws.circle) {
            if (ws.radius < 1e-4f) return;  // shrunk to nothing: no contacts
            b2CircleShape cs;
            cs.m_p = b2MulT(xf, b2(ws.center));
            cs.m_radius = ws.radius;
            fd.shape = &cs;
            r.fixtures.push_back(target->CreateFixture(&fd));
        } else {
            for (auto& piece : ws.pieces) {
                std::vector<Vec2> local;
                for (auto& v : piece) local.push_back(lkv(b2MulT(xf, b2(v))));
                b2PolygonShape ps;
                if (!makePolygon(local, ps)) continue;
                fd.shape = &ps;
                r.fixtures.push_back(target->CreateFixture(&fd));
            }
        }
        if (target->GetType() == b2_dynamicBody)
            if (auto* br = bodyFor(target)) br->massDirty = true;
    }

    void applyMass(BodyRec& br) {
        if (!br.body || !br.massDirty) return;
        br.massDirty = false;
        if (br.body->GetType() != b2_dynamicBody) return;
        b2MassData md;
        br.body->GetMassData(&md);
        float m = std::max(1e-4f, br.rb->mass);
        bool hasShapes = br.body->GetFixtureList() != nullptr;
        if (hasShapes && md.mass > 0) {
            float f = m / md.mass;
            md.I *= f;
        } else {
            md.center.SetZero();
            md.I = 0;
        }
        md.mass = m;
        if (br.fixedRot) md.I = 0;
        br.body->SetMassData(&md);
    }

    void writeBack(BodyRec& br) {
        if (!br.body) return;  // static ones too: MovePosition may have jumped them
        Rigidbody2D* rb = br.rb;
        SceneObject* o = rb->object();
        int cons = (int)rb->constraints;
        b2Vec2 p = br.body->GetPosition();
        b2Vec2 v = br.body->GetLinearVelocity();
        if (cons & (int)RigidbodyConstraints2D::FreezePositionX) { p.x = br.prePos.x; v.x = 0; }
        if (cons & (int)RigidbodyConstraints2D::FreezePositionY) { p.y = br.prePos.y; v.y = 0; }
        if (cons & (int)RigidbodyConstraints2D::FreezePosition) br.body->SetTransform(p, br.body->GetAngle());
        if (br.restoreVel) v = b2(br.savedVel);
        br.body->SetLinearVelocity(v);
        if (br.restoreAngVel) br.body->SetAngularVelocity(br.savedAngVel);

        Vec3 wp = o->position();
        if (std::fabs(wp.x - p.x) > 1e-6f || std::fabs(wp.y - p.y) > 1e-6f) o->setPosition(Vec3(p.x, p.y, wp.z));
        if (!br.fixedRot) {
            Vec3 e = o->euler();
            float a = br.body->GetAngle() * kDeg;
            if (std::fabs(wrapDeg(a - e.z)) > 1e-4f) o->setEuler(Vec3(e.x, e.y, a));
        }
        br.wrotePos = Vec2(o->position());
        br.wroteAngle = o->euler().z;
        rb->velocity = br.readVel = lkv(br.body->GetLinearVelocity());
        rb->angularVelocity = br.readAngVel = br.body->GetAngularVelocity() * kDeg;
    }

    // Contact pairs touching now.
    std::map<PairKey, PairState> touchingNow() {
        std::map<PairKey, PairState> now;
        auto add = [&](ColRec* ra, ColRec* rb, bool trigger, Vec2 point) {
            if (ra->c->object() == rb->c->object()) return;  // an object's colliders never meet
            if (ra->serial > rb->serial) std::swap(ra, rb);
            if (!owner->layersCollide(ra->c->object()->layer, rb->c->object()->layer)) return;
            PairKey k{ra->serial, rb->serial, trigger};
            if (now.count(k)) return;
            PairState s;
            s.a = ra->c;
            s.b = rb->c;
            s.point = point;
            now[k] = s;
        };
        // pairs Box2D handles: a dynamic body on one side
        for (b2Contact* ct = world->GetContactList(); ct; ct = ct->GetNext()) {
            if (!ct->IsTouching()) continue;
            auto* ra = reinterpret_cast<ColRec*>(ct->GetFixtureA()->GetUserData().pointer);
            auto* rb = reinterpret_cast<ColRec*>(ct->GetFixtureB()->GetUserData().pointer);
            if (!ra || !rb) continue;
            bool trigger = ct->GetFixtureA()->IsSensor() || ct->GetFixtureB()->IsSensor();
            Vec2 point(0);
            int n = ct->GetManifold()->pointCount;
            if (n > 0) {
                b2WorldManifold wm;
                ct->GetWorldManifold(&wm);
                for (int i = 0; i < n; ++i) point += lkv(wm.points[i]);
                point /= (float)n;
            } else {
                b2AABB ia = ct->GetFixtureA()->GetAABB(0), ib = ct->GetFixtureB()->GetAABB(0);
                point = (Vec2(std::max(ia.lowerBound.x, ib.lowerBound.x), std::max(ia.lowerBound.y, ib.lowerBound.y)) +
                         Vec2(std::min(ia.upperBound.x, ib.upperBound.x), std::min(ia.upperBound.y, ib.upperBound.y))) * 0.5f;
            }
            add(ra, rb, trigger, point);
        }
        // pairs Box2D leaves out: static and kinematic colliders, one of them a trigger
        struct Query : b2QueryCallback {
            ColRec* self;
            b2Fixture* fix;
            std::vector<std::pair<ColRec*, b2Fixture*>> found;
            bool ReportFixture(b2Fixture* f) override {
                auto* q = reinterpret_cast<ColRec*>(f->GetUserData().pointer);
                if (q && q != self && q->serial > self->serial && f->GetBody() != fix->GetBody() &&
                    f->GetBody()->GetType() != b2_dynamicBody && (f->IsSensor() || fix->IsSensor()))
                    found.push_back({q, f});
                return true;
            }
        };
        for (auto& r : cols) {
            if (!r->body || r->body->GetType() == b2_dynamicBody) continue;
            for (b2Fixture* f : r->fixtures) {
                Query q;
                q.self = r.get();
                q.fix = f;
                world->QueryAABB(&q, f->GetAABB(0));
                for (auto& [other, g] : q.found) {
                    if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, f->GetBody()->GetTransform(),
                                       g->GetBody()->GetTransform()))
                        continue;
                    b2AABB ia = f->GetAABB(0), ib = g->GetAABB(0);
                    Vec2 point = (Vec2(std::max(ia.lowerBound.x, ib.lowerBound.x), std::max(ia.lowerBound.y, ib.lowerBound.y)) +
                                  Vec2(std::min(ia.upperBound.x, ib.upperBound.x), std::min(ia.upperBound.y, ib.upperBound.y))) * 0.5f;
                    add(r.get(), other, true, point);
                }
            }
        }
        return now;
    }

    Vec2 velocityOf(Collider2D* c) {
        Rigidbody2D* rb = c->attachedRigidbody();
        if (!rb) return Vec2(0);
        auto it = bodyOf.find(rb);
        return it != bodyOf.end() && it->second->body ? it->second->preVel : rb->velocity;
    }

    // Calls one side's handlers: every component of the receiving object, enabled or not.
    void deliverSide(Phase ph, bool trigger, Collider2D* self, Collider2D* other, bool& entered, Vec2 point,
                     Vec2 relVel) {
        SceneObject* so = self->object();
        if (!so || so->destroyed()) { entered = false; return; }
        if (ph == Phase::Enter) {
            if (!so->activeInHierarchy()) return;
            entered = true;
        } else if (ph == Phase::Stay) {
            if (!entered || !so->activeInHierarchy()) return;
        } else {
            if (!entered) return;
            entered = false;
        }
        Collision2D col;
        if (!trigger) {
            col.collider = other;
            col.otherCollider = self;
            col.rigidbody = other->attachedRigidbody();
            col.gameObject = other->object();
            col.contactPoint = point;
            col.relativeVelocity = relVel;
        }
        unsigned ep = epoch;
        for (size_t i = 0; i < so->components().size(); ++i) {
            Component* k = so->components()[i].get();
            if (k->destroyed()) continue;
            if (trigger) {
                if (ph == Phase::Enter) k->onTriggerEnter(other);
                else if (ph == Phase::Stay) k->onTriggerStay(other);
                else k->onTriggerExit(other);
            } else {
                if (ph == Phase::Enter) k->onCollisionEnter(col);
                else if (ph == Phase::Stay) k->onCollisionStay(col);
                else k->onCollisionExit(col);
            }
            if (epoch != ep) return;  // the scene went away under us
        }
    }

    // ep: the epoch the events were collected in; a scene unloaded since makes them stale.
    void deliver(std::vector<Event>& events, unsigned ep) {
        for (auto& ev : events) {
            if (epoch != ep) return;
            PairState& s = ev.st;
            Vec2 va = velocityOf(s.a), vb = velocityOf(s.b);
            deliverSide(ev.phase, ev.key.trigger, s.a, s.b, s.enteredA, s.point, vb - va);
            if (epoch != ep) return;
            deliverSide(ev.phase, ev.key.trigger, s.b, s.a, s.enteredB, s.point, va - vb);
            if (ev.phase != Phase::Exit) {
                auto it = pairs.find(ev.key);
                if (it != pairs.end()) {
                    it->second.enteredA = s.enteredA;
                    it->second.enteredB = s.enteredB;
                }
            }
        }
    }

    void step(float dt) {
        ensureWorld();
        world->SetGravity(b2(owner->gravity));
        lastDt = dt;
        for (size_t i = 0; i < bodies.size(); ++i) syncBody(*bodies[i]);
        for (size_t i = 0; i < cols.size(); ++i) syncCollider(*cols[i]);
        for (auto& br : bodies) applyMass(*br);
        for (auto& br : bodies) applyForces(*br, dt);
        world->Step(dt, 8, 3);
        for (auto& br : bodies) writeBack(*br);

        auto now = touchingNow();
        std::vector<Event> exits, enters, stays;
        for (auto it = pairs.begin(); it != pairs.end();) {
            if (!now.count(it->first)) {
                exits.push_back({Phase::Exit, it->first, it->second});
                it = pairs.erase(it);
            } else ++it;
        }
        for (auto& [k, s] : now) {
            auto it = pairs.find(k);
            if (it == pairs.end()) {
                pairs[k] = s;
                enters.push_back({Phase::Enter, k, s});
            } else {
                it->second.point = s.point;
                stays.push_back({Phase::Stay, k, it->second});
            }
        }
        unsigned ep = epoch;
        deliver(exits, ep);
        deliver(enters, ep);
        deliver(stays, ep);
    }

    // Ends every contact of a collider at once (it is about to be freed).
    void endContactsOf(Collider2D* c) {
        std::vector<Event> exits;
        for (auto it = pairs.begin(); it != pairs.end();) {
            if (it->second.a == c || it->second.b == c) {
                exits.push_back({Phase::Exit, it->first, it->second});
                it = pairs.erase(it);
            } else ++it;
        }
        deliver(exits, epoch);
    }

    void forgetCollider(const Collider2D* c) {
        auto it = colOf.find(c);
        if (it == colOf.end()) return;
        ColRec* r = it->second;
        for (auto p = pairs.begin(); p != pairs.end();)
            p = (p->second.a == c || p->second.b == c) ? pairs.erase(p) : std::next(p);
        if (world) dropCollider(*r);
        colOf.erase(it);
        cols.erase(std::find_if(cols.begin(), cols.end(), [&](auto& u) { return u.get() == r; }));
        auto& list = owner->colliderList_;
        list.erase(std::remove(list.begin(), list.end(), c), list.end());
    }
    void forgetBody(const Rigidbody2D* rb) {
        auto it = bodyOf.find(rb);
        if (it == bodyOf.end()) return;
        BodyRec* br = it->second;
        if (world) dropBody(*br);
        bodyOf.erase(it);
        bodies.erase(std::find_if(bodies.begin(), bodies.end(), [&](auto& u) { return u.get() == br; }));
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) { impl_->owner = this; }
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::get() {
    static PhysicsWorld* w = [] {
        auto* p = new PhysicsWorld();  // lives as long as the program, like the engine
        engine().addSubsystem(p);
        return p;
    }();
    return *w;
}

void PhysicsWorld::track(Collider2D* c) {
    if (!c || impl_->colOf.count(c)) return;
    impl_->ensureWorld();
    auto r = std::make_unique<ColRec>();
    r->c = c;
    r->serial = impl_->nextSerial++;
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
    impl_->bodies.push_back(std::move(r));
}

bool PhysicsWorld::touching(const Collider2D* a, const Collider2D* b) const {
    auto ia = impl_->colOf.find(a), ib = impl_->colOf.find(b);
    if (ia == impl_->colOf.end() || ib == impl_->colOf.end()) return false;
    unsigned sa = std::min(ia->second->serial, ib->second->serial), sb = std::max(ia->second->serial, ib->second->serial);
    return impl_->pairs.count({sa, sb, false}) || impl_->pairs.count({sa, sb, true});
}

int PhysicsWorld::contactCount() const { return (int)impl_->pairs.size(); }

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return !(ignore_[a] & (1u << b));
}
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
