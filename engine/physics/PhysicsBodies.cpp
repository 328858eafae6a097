// Rigid bodies to and from Box2D: fields and moves by code in, placement and velocity out.
#include <algorithm>
#include <cmath>
#include "engine/physics/PhysicsInternal.h"

namespace lk {

// Carries rigid body state into Box2D before a step and out of it afterwards. syncBody creates,
// updates or drops the b2Body and flags the mass, applyMass settles the mass, applyForces hands
// over queued forces and moves, and writeBack copies placement and velocity to the object once the
// world has stepped. They share a BodyRec holding the values last given to or read from Box2D, so
// a field that differs from its copy was changed by code. Changes also wake the body, since a
// sleeping one is not simulated.
BodyRec* PhysicsWorld::Impl::recordOf(const Rigidbody2D* rb) {
    auto it = bodyOf.find(rb);
    return it == bodyOf.end() ? nullptr : it->second;
}

// The lookup is kept in the collider's record, a null result included, and repeated only for
// another rigid body or a new bodiesVer. That counter starts at 1 and rbRecVer at 0, so the first
// call looks up.
BodyRec* PhysicsWorld::Impl::bodyRecOf(ColRec& r, Rigidbody2D* rb) {
    if (r.rbRecFor != rb || r.rbRecVer != bodiesVer) {
        r.rbRec = rb ? recordOf(rb) : nullptr;
        r.rbRecFor = rb;
        r.rbRecVer = bodiesVer;
    }
    return r.rbRec;
}

void PhysicsWorld::Impl::wakeAround(b2Body* b) {
    if (!b) return;
    b->SetAwake(true);  // no effect on a static body
    // After a jump the contact list still names the neighbours at the old place; the box query
    // below finds those at the new one.
    for (b2ContactEdge* e = b->GetContactList(); e; e = e->next) e->other->SetAwake(true);
    struct Waker : b2QueryCallback {
        b2Body* self;
        bool ReportFixture(b2Fixture* f) override {
            if (f->GetBody() != self && f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
            return true;
        }
    } w;
    w.self = b;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) world->QueryAABB(&w, f->GetAABB(i));
}

void PhysicsWorld::Impl::wakeAll() {
    for (auto& br : bodies)
        if (br->body) br->body->SetAwake(true);
}

void PhysicsWorld::Impl::dropBody(BodyRec& br) {
    if (!br.body) return;
    // DestroyBody frees the fixtures too, so every collider on this body must let go of its
    // pointers first.
    for (auto& r : cols)
        if (r->body == br.body) {
            r->fixtures.clear();  // destroyed with the body
            r->key.clear();
            r->body = nullptr;
            r->synced = false;
            // A new fixVer makes refreshStillPairs drop this collider's pairs, even if it gets no
            // fixtures again.
            ++r->fixVer;
        }
    world->DestroyBody(br.body);
    br.body = nullptr;
    changed = true;
}

void PhysicsWorld::Impl::syncBody(BodyRec& br) {
    Rigidbody2D* rb = br.rb;
    SceneObject* o = rb->object();
    // Only the b2Body goes; the record stays, so a body that comes back is built anew in the
    // branch below.
    if (rb->destroyed() || !liveObject(o) || !rb->simulated) { dropBody(br); return; }
    b2BodyType type = rb->bodyType == RigidbodyType2D::Static ? b2_staticBody
                    : rb->bodyType == RigidbodyType2D::Kinematic ? b2_kinematicBody : b2_dynamicBody;
    bool fixedRot = rb->freezeRotation();
    bool wake = false;
    if (!br.body) {
        Vec2 pos(o->position());
        float ang = o->euler().z;
        b2BodyDef def;
        def.type = type;
        def.position = b2(pos);
        def.angle = ang / kDeg;
        def.fixedRotation = fixedRot;
        // Box2D keeps this raw address while the body lives, which works because bodies holds each
        // record by unique_ptr and growing the vector does not move it.
        def.userData.pointer = reinterpret_cast<uintptr_t>(&br);
        br.body = world->CreateBody(&def);
        if (type != b2_staticBody) {
            br.body->SetLinearVelocity(b2(rb->velocity));
            br.body->SetAngularVelocity(rb->angularVelocity / kDeg);
        }
        br.type = rb->bodyType;
        br.fixedRot = fixedRot;
        br.massDirty = true;
        // What was just given to Box2D becomes the baseline, so the next sync does not take it for
        // a change by code.
        br.wrotePos = pos;
        br.wroteAngle = ang;
        br.wroteVersion = o->placementVersion();
        br.readVel = rb->velocity;
        br.readAngVel = rb->angularVelocity;
        br.gravityScale = rb->gravityScale;
        br.drag = std::max(0.0f, rb->drag);
        br.angularDrag = std::max(0.0f, rb->angularDrag);
        br.body->SetGravityScale(br.gravityScale);
        br.body->SetLinearDamping(br.drag);
        br.body->SetAngularDamping(br.angularDrag);
        changed = true;
        wake = true;
    } else {
        if (rb->bodyType != br.type) {
            br.body->SetType(type);
            if (type != b2_dynamicBody) {
                // a body taken out of the simulation's hands stops where it is
                br.body->SetLinearVelocity(b2Vec2(0, 0));
                br.body->SetAngularVelocity(0);
                // Field and copy are cleared together, otherwise the velocity comparison further
                // down would see a difference and set it again.
                rb->velocity = br.readVel = Vec2(0);
                rb->angularVelocity = br.readAngVel = 0;
            }
            br.type = rb->bodyType;
            br.massDirty = true;
            changed = wake = true;
        }
        if (fixedRot != br.fixedRot) {
            br.body->SetFixedRotation(fixedRot);
            br.fixedRot = fixedRot;
            // SetFixedRotation makes Box2D recompute the mass from the fixtures, so applyMass has
            // to put the wanted mass back.
            br.massDirty = true;
            wake = true;
        }
        // moved by code, a tween, an animation or a drag since the last step
        unsigned v = o->placementVersion();
        if (v != br.wroteVersion) {
            // The version is taken over even when the move is too small to pass on, but wrotePos
            // is not. Small moves of a resting body therefore add up: three of 0.000004 make
            // 0.000012, which passes the 0.00001 limit.
            br.wroteVersion = v;
            Vec2 pos(o->position());
            float ang = o->euler().z;
            if (glm::length(pos - br.wrotePos) > 1e-5f || std::fabs(wrapDeg(ang - br.wroteAngle)) > 1e-3f) {
                br.body->SetTransform(b2(pos), ang / kDeg);
                br.wrotePos = pos;
                br.wroteAngle = ang;
                wakeAround(br.body);
                changed = true;
            }
        }
        if (type != b2_staticBody) {
            // writeBack leaves the field equal to readVel, so a difference means code assigned a
            // velocity since.
            if (rb->velocity != br.readVel) {
                br.body->SetLinearVelocity(b2(rb->velocity));
                br.readVel = rb->velocity;
                wake = true;
            }
            if (rb->angularVelocity != br.readAngVel) {
                br.body->SetAngularVelocity(rb->angularVelocity / kDeg);
                br.readAngVel = rb->angularVelocity;
                wake = true;
            }
        }
    }
    if (rb->mass != br.mass) { br.mass = rb->mass; br.massDirty = true; wake = true; }
    if (rb->gravityScale != br.gravityScale) {
        br.gravityScale = rb->gravityScale;
        br.body->SetGravityScale(br.gravityScale);
        wake = true;
    }
    // Clamped before comparing: a drag of -0.5 counts as 0 and does not look like a change at each
    // sync.
    float drag = std::max(0.0f, rb->drag), angularDrag = std::max(0.0f, rb->angularDrag);
    if (drag != br.drag || angularDrag != br.angularDrag) {
        br.drag = drag;
        br.angularDrag = angularDrag;
        br.body->SetLinearDamping(drag);
        br.body->SetAngularDamping(angularDrag);
        wake = true;
    }
    if (wake) br.body->SetAwake(true);
}

// Forces and moves, once the mass is right.
void PhysicsWorld::Impl::applyForces(BodyRec& br, float dt) {
    if (!br.body) return;
    Rigidbody2D* rb = br.rb;
    // The position before the step is what writeBack returns to on a frozen axis.
    br.prePos = lkv(br.body->GetPosition());
    br.restoreVel = br.restoreAngVel = false;
    br.jumped = false;
    b2BodyType type = br.body->GetType();
    if (type == b2_dynamicBody) {
        if (rb->force_ != Vec2(0)) br.body->ApplyForceToCenter(b2(rb->force_), true);
        if (rb->impulse_ != Vec2(0)) br.body->ApplyLinearImpulseToCenter(b2(rb->impulse_), true);
        if (rb->torque_ != 0) br.body->ApplyTorque(rb->torque_, true);
        if (rb->angularImpulse_ != 0) br.body->ApplyAngularImpulse(rb->angularImpulse_, true);
    }
    // Cleared for every body type, so forces on a kinematic or static body are discarded, not
    // saved until it turns dynamic. Without a b2Body the early return leaves them queued.
    rb->force_ = rb->impulse_ = Vec2(0);
    rb->torque_ = rb->angularImpulse_ = 0;
    if (rb->moveTo_ || rb->rotateTo_) {
        Vec2 pos = br.prePos;
        float ang = br.body->GetAngle() * kDeg;
        Vec2 d = rb->moveTo_ ? rb->moveTarget_ - pos : Vec2(0);
        float turn = rb->rotateTo_ && !br.fixedRot ? wrapDeg(rb->rotateTarget_ - ang) : 0.0f;
        // Box2D caps a step's travel: longer moves (and static bodies) jump
        if (type == b2_staticBody || dt <= 0 || glm::length(d) > 0.9f * b2_maxTranslation ||
            std::fabs(turn) / kDeg > 0.9f * b2_maxRotation) {
            br.body->SetTransform(b2(pos + d), (ang + turn) / kDeg);
            // The target becomes the reference position, so a frozen axis is held there and not
            // pulled back to where the jump began.
            br.prePos = pos + d;
            br.jumped = true;
            wakeAround(br.body);
            changed = true;
        } else {
            if (rb->moveTo_) {
                // Saved for writeBack, so the speed of the move does not outlast the step. It
                // already includes an impulse applied above. A move of 0.5 in 0.02 s runs at 25
                // units per second.
                br.savedVel = lkv(br.body->GetLinearVelocity());
                br.body->SetLinearVelocity(b2(d / dt));
                br.restoreVel = true;
            }
            if (turn != 0) {
                br.savedAngVel = br.body->GetAngularVelocity();
                br.body->SetAngularVelocity(turn / kDeg / dt);
                br.restoreAngVel = true;
            }
            br.body->SetAwake(true);
        }
    }
    rb->moveTo_ = rb->rotateTo_ = false;
    // Taken before the solver changes it: contact callbacks report the speed of the impact, not
    // what is left of it.
    br.preVel = lkv(br.body->GetLinearVelocity());
    br.awakeBefore = br.body->IsAwake();
}

// Scales the mass data Box2D derived from the fixtures, so they must be in place by now. Fixtures
// of mass 4 and inertia 2 on a body of mass 1 give a factor of 0.25 and an inertia of 0.5; the
// centre of mass stays.
void PhysicsWorld::Impl::applyMass(BodyRec& br) {
    if (!br.body || !br.massDirty) return;
    br.massDirty = false;
    if (br.body->GetType() != b2_dynamicBody) return;
    b2MassData md;
    br.body->GetMassData(&md);
    // Box2D would turn a mass of zero or less into 1, so it is raised to a tiny positive value.
    float m = std::max(1e-4f, br.rb->mass);
    bool hasShapes = br.body->GetFixtureList() != nullptr;
    if (hasShapes && md.mass > 0) {
        float f = m / md.mass;
        md.I *= f;
    } else {
        // Without shapes there is nothing to derive inertia from; at zero, torque does not turn
        // the body.
        md.center.SetZero();
        md.I = 0;
    }
    md.mass = m;
    if (br.fixedRot) md.I = 0;
    br.body->SetMassData(&md);
}

void PhysicsWorld::Impl::writeBack(BodyRec& br) {
    if (!br.body) return;
    Rigidbody2D* rb = br.rb;
    // asleep through the whole step (or static) and not jumped: nothing moved; the velocity
    // still reads what the body has, as after any step
    if (!br.awakeBefore && !br.body->IsAwake() && !br.jumped) {
        rb->velocity = br.readVel = lkv(br.body->GetLinearVelocity());
        rb->angularVelocity = br.readAngVel = br.body->GetAngularVelocity() * kDeg;
        return;
    }
    SceneObject* o = rb->object();
    int cons = (int)rb->constraints;
    b2Vec2 p = br.body->GetPosition();
    b2Vec2 v = br.body->GetLinearVelocity();
    // The solver knows nothing of a frozen axis, so its result is undone here: from x = 3 to 3.2
    // goes back to 3, with no speed left along x.
    if (cons & (int)RigidbodyConstraints2D::FreezePositionX) { p.x = br.prePos.x; v.x = 0; }
    if (cons & (int)RigidbodyConstraints2D::FreezePositionY) { p.y = br.prePos.y; v.y = 0; }
    // FreezePosition is both axis bits, so either one alone passes this test.
    if (cons & (int)RigidbodyConstraints2D::FreezePosition) br.body->SetTransform(p, br.body->GetAngle());
    if (br.restoreVel) v = b2(br.savedVel);
    // written only when it differs: setting a velocity wakes a body that was falling asleep
    if (v != br.body->GetLinearVelocity()) br.body->SetLinearVelocity(v);
    if (br.restoreAngVel) br.body->SetAngularVelocity(br.savedAngVel);

    Vec3 wp = o->position();
    // Writing only real differences keeps a still object's placement from looking changed; z is
    // not physics' business and is kept.
    if (std::fabs(wp.x - p.x) > 1e-6f || std::fabs(wp.y - p.y) > 1e-6f) o->setPosition(Vec3(p.x, p.y, wp.z));
    if (!br.fixedRot) {
        Vec3 e = o->euler();
        float a = br.body->GetAngle() * kDeg;
        if (std::fabs(wrapDeg(a - e.z)) > 1e-4f) o->setEuler(Vec3(e.x, e.y, a));
    }
    // Read back from the object after both writes, so rounding on the way through its transform is
    // not taken for a move by code at the next sync.
    br.wrotePos = Vec2(o->position());
    br.wroteAngle = o->euler().z;
    br.wroteVersion = o->placementVersion();
    rb->velocity = br.readVel = lkv(br.body->GetLinearVelocity());
    rb->angularVelocity = br.readAngVel = br.body->GetAngularVelocity() * kDeg;
}

}  // namespace lk
