// Touching pairs after each step and the callbacks they make: enter once, stay while they
// touch, exit once.
#include <algorithm>
#include "engine/physics/PhysicsInternal.h"

namespace lk {

namespace {

// Finds which colliders touch after a step and turns the changes into callbacks. collectContacts
// marks the pairs from Box2D's contact list and from refreshStillPairs with the step number, then
// sorts the pairs map into exits, enters and stays. deliver passes each event to deliverSide, once
// per party. A pair remembers whether each side got its enter, and only such a side gets stays and
// an exit. Handlers may tear the scene down, so the epoch is compared after each call.
bool sameXf(const b2Transform& a, const b2Transform& b) {
    return a.p.x == b.p.x && a.p.y == b.p.y && a.q.s == b.q.s && a.q.c == b.q.c;
}

// Still means not dynamic: a kinematic body counts even while it moves.
bool isStill(const ColRec& r) { return r.body && !r.fixtures.empty() && r.body->GetType() != b2_dynamicBody; }

}  // namespace

// Box2D makes no contacts between two bodies that are not dynamic, so trigger pairs of static
// and kinematic colliders are found by query. A pair is queried again only when one of its
// colliders moved, changed shape or body since the last step.
void PhysicsWorld::Impl::refreshStillPairs() {
    bool any = false;
    for (auto& up : cols) {
        ColRec& r = *up;
        bool still = isStill(r);
        // Movement matters only for still colliders, since Box2D itself follows the pairs of
        // dynamic ones.
        r.requery = !r.queried || r.queriedStill != still || r.queriedFixVer != r.fixVer ||
                    (still && !sameXf(r.queriedXf, r.body->GetTransform()));
        if (!r.requery) continue;
        any = true;
        r.queried = true;
        r.queriedStill = still;
        r.queriedFixVer = r.fixVer;
        if (still) r.queriedXf = r.body->GetTransform();
    }
    // With nothing changed, the pairs found earlier still hold.
    if (!any) return;
    stillPairs.erase(std::remove_if(stillPairs.begin(), stillPairs.end(),
                                    [](const StillPair& p) { return p.a->requery || p.b->requery; }),
                     stillPairs.end());
    struct Query : b2QueryCallback {
        ColRec* self;
        b2Fixture* fix;
        std::vector<std::pair<ColRec*, b2Fixture*>> found;
        bool ReportFixture(b2Fixture* f) override {
            // With serials 3 and 7 both moved, the query of 3 takes 7 and the query of 7 skips 3.
            // If only 7 moved, its own query takes 3.
            auto* q = reinterpret_cast<ColRec*>(f->GetUserData().pointer);
            // a pair of two moved colliders is taken from the side of the lower serial
            if (q && q != self && (!q->requery || q->serial > self->serial) && f->GetBody() != fix->GetBody() &&
                f->GetBody()->GetType() != b2_dynamicBody && (f->IsSensor() || fix->IsSensor()))
                found.push_back({q, f});
            return true;
        }
    };
    Query q;
    for (auto& up : cols) {
        ColRec& r = *up;
        // A collider that is no longer still was flagged only to have its old pairs removed above.
        if (!r.requery || !r.queriedStill) continue;
        for (b2Fixture* f : r.fixtures) {
            q.self = &r;
            q.fix = f;
            q.found.clear();
            // The query compares bounding boxes only, so its finds are candidates until
            // b2TestOverlap has tested the shapes.
            world->QueryAABB(&q, f->GetAABB(0));
            for (auto& [other, g] : q.found) {
                if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, f->GetBody()->GetTransform(),
                                   g->GetBody()->GetTransform()))
                    continue;
                StillPair p = r.serial < other->serial ? StillPair{&r, other} : StillPair{other, &r};
                // A concave collider has several fixtures, so the same two colliders can turn up
                // more than once.
                bool dup = false;
                for (auto& e : stillPairs) dup |= e.a == p.a && e.b == p.b;
                if (!dup) stillPairs.push_back(p);
            }
        }
    }
}

void PhysicsWorld::Impl::collectContacts() {
    ++stepNo;
    auto mark = [&](ColRec* ra, ColRec* rb, bool trigger, b2Contact* ct) {
        if (ra->c->object() == rb->c->object()) return;  // an object's colliders never meet
        // Ordered by serial, a pair has the same key whichever fixture Box2D lists first.
        if (ra->serial > rb->serial) std::swap(ra, rb);
        // Still pairs come from a query, which does not go through Box2D's contact filter, so
        // layers are checked here. A pair whose layers stop colliding goes unmarked and ends this
        // step.
        if (!owner->layersCollide(ra->c->object()->layer, rb->c->object()->layer)) return;
        // The trigger flag is part of the key, so a collider switched to trigger while touching
        // ends a solid pair and starts a trigger pair.
        auto [it, fresh] = pairs.try_emplace(PairKey{ra->serial, rb->serial, trigger});
        PairState& s = it->second;
        if (fresh) {
            s.a = ra->c;
            s.b = rb->c;
            s.born = stepNo;
        } else if (s.seen == stepNo) {
            return;  // the first contact found of a pair of shapes speaks for it
        }
        s.seen = stepNo;
        // only solid collisions report where they touch
        if (trigger || !ct) return;
        Vec2 point(0);
        int n = ct->GetManifold()->pointCount;
        if (n > 0) {
            b2WorldManifold wm;
            ct->GetWorldManifold(&wm);
            // The middle of the contact points: (1, 0) and (3, 0) report (2, 0).
            for (int i = 0; i < n; ++i) point += lkv(wm.points[i]);
            point /= (float)n;
        } else {
            // Without contact points, the centre of the overlap of both bounding boxes stands in:
            // spans 0 to 2 and 1 to 4 in x give 1.5.
            b2AABB ia = ct->GetFixtureA()->GetAABB(0), ib = ct->GetFixtureB()->GetAABB(0);
            point = (Vec2(std::max(ia.lowerBound.x, ib.lowerBound.x), std::max(ia.lowerBound.y, ib.lowerBound.y)) +
                     Vec2(std::min(ia.upperBound.x, ib.upperBound.x), std::min(ia.upperBound.y, ib.upperBound.y))) * 0.5f;
        }
        // An ended pair is not marked, so its exit carries the point from the last step it
        // touched.
        s.point = point;
    };
    // pairs Box2D handles: a dynamic body on one side
    for (b2Contact* ct = world->GetContactList(); ct; ct = ct->GetNext()) {
        if (!ct->IsTouching()) continue;
        auto* ra = reinterpret_cast<ColRec*>(ct->GetFixtureA()->GetUserData().pointer);
        auto* rb = reinterpret_cast<ColRec*>(ct->GetFixtureB()->GetUserData().pointer);
        if (!ra || !rb) continue;
        mark(ra, rb, ct->GetFixtureA()->IsSensor() || ct->GetFixtureB()->IsSensor(), ct);
    }
    // pairs Box2D leaves out: static and kinematic colliders, one of them a trigger
    refreshStillPairs();
    for (auto& p : stillPairs) mark(p.a, p.b, true, nullptr);

    exits.clear();
    enters.clear();
    stays.clear();
    // Events carry copies of the state, because handlers can end contacts and so erase from pairs
    // during delivery.
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->second.seen != stepNo) {
            exits.push_back({Phase::Exit, it->first, it->second});
            it = pairs.erase(it);
            continue;
        }
        if (it->second.born == stepNo) enters.push_back({Phase::Enter, it->first, it->second});
        else stays.push_back({Phase::Stay, it->first, it->second});
        ++it;
    }
}

// Prefers the speed from before the step, as the solver has already changed the current one. A
// collider without a rigid body counts as at rest.
Vec2 PhysicsWorld::Impl::velocityOf(Collider2D* c) {
    Rigidbody2D* rb = c->attachedRigidbody();
    if (!rb) return Vec2(0);
    BodyRec* br = recordOf(rb);
    return br && br->body ? br->preVel : rb->velocity;
}

// Calls one side's handlers: every component of the receiving object, enabled or not, whose
// class has the hook.
void PhysicsWorld::Impl::deliverSide(Phase ph, bool trigger, Collider2D* self, Collider2D* other, bool& entered,
                                     Vec2 point, Vec2 relVel) {
    SceneObject* so = self->object();
    if (!so || so->destroyed()) { entered = false; return; }
    if (ph == Phase::Enter) {
        // An inactive object gets no enter, and as entered stays false it gets no exit for it
        // either.
        if (!so->activeInHierarchy()) return;
        entered = true;
    } else if (ph == Phase::Stay) {
        if (!entered || !so->activeInHierarchy()) return;
    } else {
        if (!entered) return;
        entered = false;
    }
    unsigned hook = trigger ? (ph == Phase::Enter ? HookTriggerEnter : ph == Phase::Stay ? HookTriggerStay : HookTriggerExit)
                            : (ph == Phase::Enter ? HookCollisionEnter : ph == Phase::Stay ? HookCollisionStay
                                                                                           : HookCollisionExit);
    Collision2D col;
    bool colReady = false;
    unsigned ep = epoch;
    // Indexed, with the size read anew each round, because a handler may add components and so
    // move the vector's storage.
    for (size_t i = 0; i < so->components().size(); ++i) {
        Component* k = so->components()[i].get();
        if (k->destroyed() || !(k->hooks() & hook)) continue;
        if (trigger) {
            if (ph == Phase::Enter) k->onTriggerEnter(other);
            else if (ph == Phase::Stay) k->onTriggerStay(other);
            else k->onTriggerExit(other);
        } else {
            // Filled at the first component that has the hook, so a collision nobody listens to
            // costs no lookup.
            if (!colReady) {
                col.collider = other;
                col.otherCollider = self;
                col.rigidbody = other->attachedRigidbody();
                col.gameObject = other->object();
                col.contactPoint = point;
                col.relativeVelocity = relVel;
                colReady = true;
            }
            if (ph == Phase::Enter) k->onCollisionEnter(col);
            else if (ph == Phase::Stay) k->onCollisionStay(col);
            else k->onCollisionExit(col);
        }
        if (epoch != ep) return;  // the scene went away under us
    }
}

void PhysicsWorld::Impl::deliver(std::vector<Event>& events, unsigned ep) {
    for (auto& ev : events) {
        if (epoch != ep) return;
        PairState& s = ev.st;
        // Trigger callbacks carry no velocity, so none is looked up. In a solid hit, a falling at
        // (0, -5) onto a resting b is told (0, 5), and b is told (0, -5).
        Vec2 va = ev.key.trigger ? Vec2(0) : velocityOf(s.a), vb = ev.key.trigger ? Vec2(0) : velocityOf(s.b);
        deliverSide(ev.phase, ev.key.trigger, s.a, s.b, s.enteredA, s.point, vb - va);
        if (epoch != ep) return;
        deliverSide(ev.phase, ev.key.trigger, s.b, s.a, s.enteredB, s.point, va - vb);
        if (ev.phase != Phase::Exit) {
            // The flags were set on the event's copy and must reach the stored pair for later
            // stays and the exit. It is looked up again because a handler may have ended it.
            auto it = pairs.find(ev.key);
            if (it != pairs.end()) {
                it->second.enteredA = s.enteredA;
                it->second.enteredB = s.enteredB;
            }
        }
    }
}

void PhysicsWorld::Impl::endContactsOf(Collider2D* c) {
    // The pairs leave the map before any handler runs, so a nested call does not find them again.
    // The local list leaves the exits of a delivery in progress alone.
    std::vector<Event> out;
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->second.a == c || it->second.b == c) {
            out.push_back({Phase::Exit, it->first, it->second});
            it = pairs.erase(it);
        } else ++it;
    }
    deliver(out, epoch);
}

}  // namespace lk
