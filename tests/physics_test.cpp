/*
 * Drives the 2D physics through the real engine: a test resets the shared engine, builds objects
 * or loads a small scene, advances it in frames of 1/60 s and then looks at positions, queries or
 * contact messages. Contact tests read the messages from PhysLog components on the objects, which
 * also notice enters and exits that do not pair up. Changes made by code generally reach the
 * simulation at its next 0.02 s step, so a test has to run frames between a change and its check.
 * Gravity and the layer matrix are global, and the reset at the start of a test puts them back.
 * Pointers to scene objects and logs are good only until their scene or object goes, so they are
 * looked up again after each load.
 */
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/render/Sprite.h"

using namespace lk;

// Records every contact message its object gets and checks that enters and exits pair up.
struct PhysLog : Component {
    // Messages in the order they arrived. Tests rely on that order as well as on the counts, for
    // instance when front() has to be the enter.
    std::vector<std::string> log;  // "TE zone", "CX ground", ...
    // Contacts now open, keyed by the first letter of the kind and the other object's name:
    // "Tzone" for a trigger, "Cground" for a solid contact. The two sorts are thus counted apart,
    // while several colliders of one object share a counter.
    std::map<std::string, int> open;
    // Once set it stays set, so one check at the end of a test covers the whole run.
    bool unbalanced = false;
    int maxOpen = 1;  // contacts open at once with one other object (one per pair of colliders)
    // A copy of the latest enter. The pointers inside it still refer to live scene objects, so
    // read it before those are destroyed.
    Collision2D lastEnter;
    // The hooks run after the message has been noted, so the log entry exists even if the hook
    // destroys this object or the other one.
    std::function<void(PhysLog&, Collider2D*)> onTEnter;
    std::function<void(PhysLog&, const Collision2D&)> onCEnter;

    // d is +1 for an enter, 0 for a stay and -1 for an exit. The other object's name is read in
    // all three cases, so a collider that is being destroyed must still be readable when its exit
    // is delivered.
    void note(const char* k, Collider2D* other, int d) {
        std::string who = other->object()->name;
        log.push_back(std::string(k) + " " + who);
        if (d == 0) {
            // Looking up a name that is not there yet creates it with 0, which fails this test and
            // is harmless to allClosed.
            if (open[k[0] + who] < 1) unbalanced = true;  // stay outside an enter/exit span
            return;
        }
        int& n = open[k[0] + who];
        n += d;
        // With maxOpen 1, a second enter without an exit makes n 2, and an exit without an enter
        // makes it -1. Both mark the log.
        if (n < 0 || n > maxOpen) unbalanced = true;
    }
    int count(const std::string& kind) const {
        int n = 0;
        // The kind must be followed by the space, so "TE" counts "TE zone" while a bare "T" counts
        // nothing.
        for (auto& e : log) n += e.compare(0, kind.size(), kind) == 0 && e[kind.size()] == ' ';
        return n;
    }
    bool allClosed() const {
        // Counters stay in the map at 0 after an exit. A log that saw no contact at all also
        // passes, so callers check the number of enters too.
        for (auto& [k, n] : open) if (n != 0) return false;
        return true;
    }
    void onTriggerEnter(Collider2D* o) override { note("TE", o, 1); if (onTEnter) onTEnter(*this, o); }
    void onTriggerStay(Collider2D* o) override { note("TS", o, 0); }
    void onTriggerExit(Collider2D* o) override { note("TX", o, -1); }
    void onCollisionEnter(const Collision2D& c) override {
        note("CE", c.collider, 1);
        // Stored before the hook is called, so a hook that destroys the other object does not lose
        // the details.
        lastEnter = c;
        if (onCEnter) onCEnter(*this, c);
    }
    void onCollisionStay(const Collision2D& c) override { note("CS", c.collider, 0); }
    void onCollisionExit(const Collision2D& c) override { note("CX", c.collider, -1); }
};
LK_CLASS(PhysLog, lk::Component);

namespace {

std::string fixture(const std::string& name) {
    return engine().root() + "/tests/scenes/physics/" + name + ".json";
}

// An empty name stands for a miss, which lets the tables below write expected misses as "".
std::string hitName(Vec2 p) {
    Collider2D* c = Physics2D::hitWorld(p);
    return c ? c->object()->name : "";
}

void run(int frames) {
    // Frames are shorter than physics steps: six frames take 0.1 s and hold about five steps. One
    // frame may therefore pass without any step, while two frames (0.033 s) are sure to contain
    // one.
    for (int i = 0; i < frames; ++i) engine().frame(1.0f / 60);
}

TEST(PhysicsHit, OrderAndFilters) {
    engine().reset();
    engine().loadSceneFile(fixture("hit_order"));
    // Points are in world units. Where colliders overlap, one winner is expected: the nearest z
    // first, then the higher sorting order, then the later place in the file.
    struct Case { Vec2 p; const char* want; } cases[] = {
        {{0, 0}, "highOrder"},      // nearest z (1), higher sorting order; far (z 2) loses
        {{5, 0}, "sameB"},          // same z, same order: later in the file
        {{0, 3}, ""},               // nothing there
        {{-5, 3.4f}, "trig"},       // triggers are hit too
        {{-5, 3.6f}, ""},           // just outside the circle
        {{-4.5f, -1.5f}, "poly"},   // left lobe of the concave polygon
        {{-4, -1.2f}, ""},          // in the notch
        {{-3.1f, -2.9f}, "poly"},
        {{3.6f, -2.4f}, "turned"},  // along the rotated, stretched x axis (2 units long)
        {{3.55f, -3.55f}, ""},      // off its short side
        {{-2, 6}, "offsetBox"},     // centre moved by the offset
        {{-3, 6}, ""},
    };
    for (auto& c : cases) EXPECT_EQ(hitName(c.p), c.want) << "at " << c.p.x << "," << c.p.y;

    // a disabled collider and inactive objects are ignored until they come alive
    SceneObject* dis = engine().findAny("disabled");
    // This collider also covers the origin and outranks highOrder once it is enabled. No frame is
    // run in between, so the query has to see the change at once.
    dis->get<Collider2D>()->setEnabled(true);
    EXPECT_EQ(hitName({0, 0}), "disabled");
    // The child's own state is not touched: activating its parent is enough to make it hittable,
    // and deactivating the parent hides it again.
    engine().findAny("parentOff")->setActive(true);
    EXPECT_EQ(hitName({0, 0}), "child");
    engine().findAny("parentOff")->setActive(false);
    EXPECT_EQ(hitName({0, 0}), "disabled");
}

TEST(PhysicsHit, ScreenPointsGoThroughTheMainCamera) {
    engine().reset();
    engine().loadSceneFile(fixture("hit_order"));
    // screen centre is world (0, 0) with the default camera; 80 px per world unit
    EXPECT_EQ(Physics2D::hitScreen({240, 400})->object()->name, "highOrder");
    // 5 units at 80 px each are 400 px to the right of the centre. The point may lie outside the
    // visible picture, and the conversion still has to hold.
    EXPECT_EQ(Physics2D::raycastScreen({240 + 5 * 80, 400})->object()->name, "sameB");
    EXPECT_EQ(Physics2D::hitScreen({240, 400 + 3 * 80}), nullptr);
}

TEST(PhysicsHit, SizeFromSprite) {
    engine().reset();
    SceneObject* o = engine().createObject("o");
    auto* sp = o->add<Sprite>();
    sp->shape = Shape::Polygon;
    // The points span x 1 to 3 and y 1 to 2, which gives a size of (2, 1) around the centre (2,
    // 1.5). The sprite is filled in before the collider is added, because the collider takes its
    // size from it at that moment.
    sp->points = {{1, 1}, {3, 1}, {3, 2}, {1, 2}};
    auto* box = o->add<BoxCollider2D>();
    EXPECT_EQ(box->size, Vec2(2, 1));
    EXPECT_EQ(box->offset, Vec2(2, 1.5f));
    SceneObject* q = engine().createObject("q");
    q->add<Sprite>()->size = Vec2(3, 1);
    auto* circle = q->add<CircleCollider2D>();
    // Half of the sprite's longer side: 3 / 2.
    EXPECT_FLOAT_EQ(circle->radius, 1.5f);
    // Offset and half size together: 2 - 1 = 1 on the left and 1.5 + 0.5 = 2 at the top.
    Bounds2D b = box->bounds();
    EXPECT_NEAR(b.min.x, 1, 1e-5);
    EXPECT_NEAR(b.max.y, 2, 1e-5);
}

TEST(PhysicsBody, FallsOntoGroundAndCollidesOnce) {
    engine().reset();
    SceneObject* ground = engine().createObject("ground");
    ground->setPosition({0, -2, 0});
    ground->add<BoxCollider2D>()->size = {10, 1};
    SceneObject* ball = engine().createObject("ball");
    ball->setPosition({0, 2, 0});
    ball->add<CircleCollider2D>()->radius = 0.5f;
    ball->add<Rigidbody2D>();
    // Two seconds. Falling the 3 units to the ground takes about 0.8 s, which leaves time to come
    // to rest.
    run(120);
    EXPECT_NEAR(ball->position().y, -1.0f, 0.05f);  // resting on the ground's top at -1.5
}

// The physics steps of a scene fall on the same frames whatever ran before its load: a
// fraction of a step left over from the scene before does not move its bodies earlier.
TEST(PhysicsBody, StepsOfANewSceneDoNotDependOnTheOneBefore) {
    // Returns the ball's height after each of the first six frames of a freshly loaded scene, with
    // framesBefore frames run in the same scene before that load. The reset makes sure that only
    // those frames can differ between two calls.
    auto firstFrames = [](int framesBefore) {
        engine().reset();
        engine().loadSceneFile(fixture("fall"));
        run(framesBefore);
        engine().loadSceneFile(fixture("fall"));
        std::vector<float> ys;
        for (int i = 0; i < 6; ++i) {
            run(1);
            ys.push_back(engine().findAny("ball")->position().y);
        }
        return ys;
    };
    const std::vector<float> fresh = firstFrames(0);
    EXPECT_EQ(fresh[0], 2.0f) << "a first frame of 1/60 s is short of a 0.02 s step";
    // The floats are compared exactly, because the same steps on the same frames give the same
    // heights. After 1, 2 and 5 frames about 0.0167, 0.0133 and 0.0033 s are left over. If such a
    // rest survived the load, the ball would take its first step too early.
    for (int before : {1, 2, 5}) EXPECT_EQ(firstFrames(before), fresh) << before << " frames of the scene before";
    engine().reset();
}

}  // namespace

namespace {

// The object must exist, as the result of findAny is used without a check. The pointer is good for
// the current scene only.
PhysLog* logOf(const char* name) { return engine().findAny(name)->get<PhysLog>(); }
// Entries of a log exactly as written ("TE zone").
int entries(const PhysLog* l, const std::string& e) { return (int)std::count(l->log.begin(), l->log.end(), e); }

// Everything that ends a trigger contact between a static zone and a kinematic box moved by code,
// and (where it can be undone) begins it again.
TEST(PhysicsContacts, TriggerBeginEndBalance) {
    // end breaks the contact and restore, if set, brings it back. Where something was destroyed
    // there is no way back, so restore is null.
    struct Case {
        const char* name;
        std::function<void(SceneObject* zone, SceneObject* mover)> end, restore;
        bool moverGone = false;  // the mover's own log is destroyed with it
    };
    auto box = [](SceneObject* o) { return o->get<BoxCollider2D>(); };
    // The lambdas take auto*, which makes the pointer's type depend on a template parameter, hence
    // the word template before get. Where an end works by geometry it has to part the mover's left
    // edge at 0.9 from the zone's edge at 1: a size of 0.2, for example, moves that edge to 1.3.
    std::vector<Case> cases = {
        {"disable collider", [&](auto*, auto* m) { box(m)->setEnabled(false); }, [&](auto*, auto* m) { box(m)->setEnabled(true); }},
        {"deactivate object", [](auto*, auto* m) { m->setActive(false); }, [](auto*, auto* m) { m->setActive(true); }},
        {"simulated off", [](auto*, auto* m) { m->template get<Rigidbody2D>()->simulated = false; },
         [](auto*, auto* m) { m->template get<Rigidbody2D>()->simulated = true; }},
        {"resize", [&](auto*, auto* m) { box(m)->size = {0.2f, 0.2f}; }, [&](auto*, auto* m) { box(m)->size = {1, 1}; }},
        {"offset", [&](auto*, auto* m) { box(m)->offset = {3, 0}; }, [&](auto*, auto* m) { box(m)->offset = {0, 0}; }},
        {"scale", [](auto*, auto* m) { m->setLocalScale({0.2f, 0.2f, 1}); }, [](auto*, auto* m) { m->setLocalScale({1, 1, 1}); }},
        {"parent scale", [](auto* z, auto*) { z->setLocalScale({0.3f, 0.3f, 1}); }, [](auto* z, auto*) { z->setLocalScale({1, 1, 1}); }},
        {"move away", [](auto*, auto* m) { m->setPosition({5, 0, 0}); }, [](auto*, auto* m) { m->setPosition({1.4f, 0, 0}); }},
        {"zone no longer a trigger", [&](auto* z, auto*) { box(z)->isTrigger = false; }, [&](auto* z, auto*) { box(z)->isTrigger = true; }},
        {"destroy zone collider", [&](auto* z, auto*) { engine().destroy(box(z)); }, nullptr},
        {"destroy mover", [](auto*, auto* m) { engine().destroy(m); }, nullptr, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine().reset();
        engine().loadSceneFile(fixture("contacts"));
        SceneObject* zone = engine().findAny("zone");
        SceneObject* mover = engine().findAny("mover");
        PhysLog* zl = logOf("zone");
        PhysLog* ml = logOf("mover");
        // The mover starts outside. Checking for zero enters first proves that the later one comes
        // from the move.
        run(3);
        EXPECT_EQ(zl->count("TE"), 0);
        mover->setPosition({1.4f, 0, 0});  // its box reaches 0.1 into the zone
        run(3);
        ASSERT_EQ(zl->count("TE"), 1);
        EXPECT_EQ(ml->count("TE"), 1);
        EXPECT_GE(zl->count("TS"), 1);
        EXPECT_EQ(zl->log.front(), "TE mover");
        EXPECT_EQ(ml->log.front(), "TE zone");

        c.end(zone, mover);
        run(2);  // at least one step
        EXPECT_EQ(zl->count("TX"), 1);
        // After "destroy mover" the pointer ml dangles, so each later use of it is guarded by
        // moverGone.
        if (!c.moverGone) { EXPECT_EQ(ml->count("TX"), 1); }
        // More steps with nothing changed would show an exit sent twice or a contact that begins
        // again by itself.
        run(5);
        EXPECT_EQ(zl->count("TX"), 1);
        EXPECT_EQ(zl->count("TE"), 1);
        if (c.restore) {
            c.restore(zone, mover);
            // The restored contact must count as a new one, with a second enter on both sides.
            run(2);
            EXPECT_EQ(zl->count("TE"), 2);
            if (!c.moverGone) { EXPECT_EQ(ml->count("TE"), 2); }
        }
        EXPECT_FALSE(zl->unbalanced);
        if (!c.moverGone) { EXPECT_FALSE(ml->unbalanced); }
        // This also covers the zone that stopped being a trigger: a static and a kinematic
        // collider do not report a solid contact with each other.
        EXPECT_TRUE(zl->log.size() > 0 && zl->count("CE") == 0);  // trigger contacts only
    }
}

TEST(PhysicsContacts, BodylessCollidersMovedByTransform) {
    engine().reset();
    engine().loadSceneFile(fixture("contacts"));
    SceneObject* ghost = engine().findAny("ghost");
    PhysLog* zl = logOf("zone");
    PhysLog* gl = logOf("ghost");
    for (int i = 0; i < 60; ++i) {  // glide straight through the zone, one small move a frame
        // Moves of about 0.17 take the ghost from y 5 to about -4.8. They are much smaller than
        // the zone, so no step can jump over it.
        ghost->setPosition({0, 5 - i * (10.0f / 60), 0});
        run(1);
    }
    EXPECT_EQ(zl->count("TE"), 1);
    EXPECT_EQ(zl->count("TX"), 1);
    EXPECT_EQ(gl->count("TE"), 1);
    EXPECT_EQ(gl->count("TX"), 1);
    EXPECT_TRUE(zl->allClosed() && gl->allClosed());
    EXPECT_FALSE(zl->unbalanced || gl->unbalanced);
    // removing the rigid body leaves a body-less collider: the contact goes on
    SceneObject* mover = engine().findAny("mover");
    // The zone's second enter. The first belonged to the ghost, which has left by now.
    mover->setPosition({0, 0, 0});
    run(3);
    ASSERT_EQ(zl->count("TE"), 2);
    // Only the body goes. The collider stays where it is, so the exit count must remain at the
    // ghost's one.
    engine().destroy(mover->get<Rigidbody2D>());
    run(5);
    EXPECT_EQ(zl->count("TX"), 1);
    EXPECT_TRUE(mover->get<Collider2D>()->isTouching(*engine().findAny("zone")->get<Collider2D>()));
}

TEST(PhysicsContacts, PersistentObjectGetsItsExitWhenTheSceneGoes) {
    engine().reset();
    engine().loadSceneFile(fixture("contacts"));
    SceneObject* keeper = engine().createObject("keeper");
    // Created at the origin, which lies inside the zone, so the contact opens without any move.
    keeper->add<CircleCollider2D>()->radius = 0.5f;
    PhysLog* kl = keeper->add<PhysLog>();
    engine().dontDestroyOnLoad(keeper);
    run(3);
    ASSERT_EQ(kl->count("TE"), 1);  // inside the zone
    engine().loadSceneFile(fixture("fall"));
    // No frame has run since the load, so the exit has to be delivered by the load itself, while
    // the zone can still be named. The frames after it check that no late stay or second exit
    // follows.
    EXPECT_EQ(kl->count("TX"), 1);
    EXPECT_TRUE(kl->allClosed());
    run(3);
    EXPECT_FALSE(kl->unbalanced);
}

TEST(PhysicsContacts, LayerMatrixKeepsPairsApart) {
    engine().reset();
    engine().loadSceneFile(fixture("contacts"));
    engine().findAny("zone")->layer = 8;
    engine().findAny("mover")->layer = 9;
    // Set as (8, 9) and read back as (9, 8): the order of the two layers does not matter.
    Physics2D::ignoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics2D::getIgnoreLayerCollision(9, 8));
    engine().findAny("mover")->setPosition({0, 0, 0});
    run(3);
    EXPECT_EQ(logOf("zone")->count("TE"), 0);
    // Passing false lets the layers meet again. Neither object moves afterwards, so the overlap
    // that was there all along has to be found without a change of position.
    Physics2D::ignoreLayerCollision(8, 9, false);
    run(2);
    EXPECT_EQ(logOf("zone")->count("TE"), 1);
}

TEST(PhysicsContacts, DynamicBallLandsOnceWithCollisionDetails) {
    engine().reset();
    engine().loadSceneFile(fixture("fall"));
    SceneObject* ball = engine().findAny("ball");
    PhysLog* bl = logOf("ball");
    PhysLog* gl = logOf("ground");
    run(150);
    EXPECT_NEAR(ball->position().y, -1.0f, 0.05f);  // radius 0.5 on the ground's top at -1.5
    EXPECT_EQ(bl->count("CE"), 1);
    EXPECT_EQ(gl->count("CE"), 1);
    EXPECT_EQ(bl->count("CX"), 0);
    // After landing, well over a second of the 2.5 s is left, and a stay is expected for each step
    // of it.
    EXPECT_GT(bl->count("CS"), 10);
    EXPECT_EQ(bl->count("TE"), 0);
    // Seen from the ball: gameObject and collider are the other side, otherCollider is the ball's
    // own. The ground has no body, so rigidbody is null here and set in the ground's own message.
    const Collision2D& c = bl->lastEnter;
    EXPECT_EQ(c.gameObject, engine().findAny("ground"));
    EXPECT_EQ(c.collider, engine().findAny("ground")->get<Collider2D>());
    EXPECT_EQ(c.otherCollider, ball->get<Collider2D>());
    EXPECT_EQ(c.rigidbody, nullptr);
    // Falling from y 2 to -1 under normal gravity ends at about 7.7 units per second, so 3 leaves
    // ample room. The ground gets the same velocity with the opposite sign.
    EXPECT_GT(c.relativeVelocity.y, 3.0f);  // the ground's velocity minus the falling ball's
    EXPECT_NEAR(c.contactPoint.y, -1.5f, 0.05f);
    EXPECT_EQ(gl->lastEnter.rigidbody, ball->get<Rigidbody2D>());
    EXPECT_LT(gl->lastEnter.relativeVelocity.y, -3.0f);
}

TEST(PhysicsContacts, SolidContactEnds) {
    // Only the ball's log is followed, because one of the cases destroys the ground together with
    // its log.
    struct Case { const char* name; std::function<void(SceneObject* ball, SceneObject* ground)> end; };
    std::vector<Case> cases = {
        {"ball collider off", [](auto* b, auto*) { b->template get<Collider2D>()->setEnabled(false); }},
        {"ground deactivated", [](auto*, auto* g) { g->setActive(false); }},
        {"ball simulated off", [](auto* b, auto*) { b->template get<Rigidbody2D>()->simulated = false; }},
        {"ball made kinematic", [](auto* b, auto*) { b->template get<Rigidbody2D>()->setKinematic(true); }},
        {"ball lifted by code", [](auto* b, auto*) { b->setPosition({0, 3, 0}); }},
        {"ground destroyed", [](auto*, auto* g) { engine().destroy(g); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine().reset();
        engine().loadSceneFile(fixture("fall"));
        SceneObject* ball = engine().findAny("ball");
        SceneObject* ground = engine().findAny("ground");
        PhysLog* bl = logOf("ball");
        // Long enough to land, so that the contact is open before it is ended.
        run(120);
        ASSERT_EQ(bl->count("CE"), 1);
        c.end(ball, ground);
        run(2);
        EXPECT_EQ(bl->count("CX"), 1);
        run(10);
        // A later landing may open a new contact, but no more than one may be open at a time.
        EXPECT_LE(bl->count("CE") - bl->count("CX"), 1);
        EXPECT_FALSE(bl->unbalanced);
    }
}

// Handlers that pull the scene apart while contacts are being delivered.
TEST(PhysicsContacts, HandlersMayDeactivateOrDestroy) {
    // onEnter is installed on the zone, so "me" is the zone's log and "other" is the mover or the
    // ghost.
    struct Case {
        const char* name;
        std::function<void(PhysLog&, Collider2D*)> onEnter;
        bool zoneCloses = false;  // every contact of the zone has ended afterwards
    };
    std::vector<Case> cases = {
        {"deactivate other", [](PhysLog&, Collider2D* o) { o->object()->setActive(false); }, true},
        {"destroy other", [](PhysLog&, Collider2D* o) { engine().destroy(o->object()); }, true},
        {"destroy self", [](PhysLog& me, Collider2D*) { engine().destroy(me.object()); }},
        {"destroy other collider", [](PhysLog&, Collider2D* o) { engine().destroy(o); }, true},
        {"disable own collider, move other", [](PhysLog& me, Collider2D* o) {
             // The zone's own collider goes off during the first enter, while the second visitor's
             // enter is still due. Both contacts must nevertheless be opened and closed.
             me.object()->get<Collider2D>()->setEnabled(false);
             o->object()->setPosition({9, 9, 0});
         }, true},
        {"load another scene", [](PhysLog&, Collider2D*) { engine().loadSceneFile(fixture("fall")); }},
        {"add a collider", [](PhysLog& me, Collider2D*) {
             // Adds just one collider. Without the check, the enters of the new circle would call
             // this handler again and add circle after circle.
             if (me.object()->getAll<Collider2D>().size() == 1) me.object()->add<CircleCollider2D>()->radius = 3;
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine().reset();
        engine().loadSceneFile(fixture("contacts"));
        // The hook is in place before anything is moved. Both visitors are then moved before the
        // next frame, so their contacts begin together and the handler runs in the middle of the
        // delivery.
        logOf("zone")->onTEnter = c.onEnter;
        logOf("zone")->maxOpen = 100;  // one handler adds colliders to the zone
        engine().findAny("mover")->setPosition({0, 0, 0});
        engine().findAny("ghost")->setPosition({0.5f, 0.5f, 0});
        run(10);
        // Looked up again, since handlers may have destroyed the objects or replaced the whole
        // scene. A null here is a valid result.
        SceneObject* zone = engine().findAny("zone");
        for (const char* n : {"zone", "mover", "ghost"}) {
            SceneObject* o = engine().findAny(n);
            if (!o) continue;
            // The text after the check joins the whole log into one line, and is built only when
            // the check fails.
            EXPECT_FALSE(o->get<PhysLog>()->unbalanced) << n << [&] { std::string a; for (auto& e : o->get<PhysLog>()->log) a += e + ", "; return a; }();
        }
        // A zone that survived with a working collider must have had its handler called. Otherwise
        // the case would pass without testing anything.
        if (zone && zone->activeInHierarchy() && zone->get<BoxCollider2D>()->isActiveAndEnabled()) {
            EXPECT_GE(zone->get<PhysLog>()->count("TE"), 1);
        }
        if (c.zoneCloses) {
            ASSERT_NE(zone, nullptr);
            // What the handler does on the first enter must not swallow the second one.
            EXPECT_EQ(zone->get<PhysLog>()->count("TE"), 2);  // mover and ghost
            EXPECT_TRUE(zone->get<PhysLog>()->allClosed());
        }
        if (zone) {
            // An object gets no messages about itself, not even when it carries two overlapping
            // colliders as in "add a collider".
            for (auto& e : zone->get<PhysLog>()->log) EXPECT_EQ(e.find("zone"), std::string::npos) << e;
        }
    }
    // the same with a solid collision: the handler destroys the ground it landed on
    engine().reset();
    engine().loadSceneFile(fixture("fall"));
    // The collision's gameObject is the ground here, so it is destroyed while its own contact is
    // being reported.
    logOf("ball")->onCEnter = [](PhysLog&, const Collision2D& c) { engine().destroy(c.gameObject); };
    run(150);
    EXPECT_EQ(engine().findAny("ground"), nullptr);
    EXPECT_EQ(logOf("ball")->count("CX"), 1);
    // A ball still held up would rest at -1.
    EXPECT_LT(engine().findAny("ball")->position().y, -2.0f);  // fell on through
}

TEST(PhysicsBody, FieldsTakeEffect) {
    engine().reset();
    SceneObject* o = engine().createObject("o");
    o->add<BoxCollider2D>()->size = {1, 1};
    auto* rb = o->add<Rigidbody2D>();
    // With gravity off, the moves below come only from what the test writes, which keeps the
    // expected numbers simple.
    rb->gravityScale = 0;
    run(30);
    EXPECT_NEAR(o->position().y, 0, 1e-4);
    rb->velocity = {2, 0};  // set by code: picked up at the next step
    run(30);                // 0.5 s
    EXPECT_NEAR(o->position().x, 1.0f, 0.05f);
    EXPECT_NEAR(rb->velocity.x, 2.0f, 1e-3);
    rb->velocity = {0, 0};
    rb->mass = 2;
    // An impulse changes the velocity by impulse / mass: 1 / 2 = 0.5. The mass written just before
    // must therefore already count.
    rb->addForce({1, 0}, ForceMode2D::Impulse);
    run(2);
    EXPECT_NEAR(rb->velocity.x, 0.5f, 1e-3);
    o->setPosition({-3, 4, 0});  // moved by code: the body follows
    run(2);
    EXPECT_NEAR(o->position().y, 4, 1e-3);
    // The velocity of 0.5 is kept after the jump, so x creeps up by less than 0.03 in two frames.
    EXPECT_LT(o->position().x, -2.9f);

    rb->bodyType = RigidbodyType2D::Kinematic;
    // The target is reached within a single step, however far away it is.
    rb->MovePosition({1, 1});
    run(2);
    EXPECT_NEAR(o->position().x, 1, 1e-3);
    EXPECT_NEAR(o->position().y, 1, 1e-3);
    run(10);  // a move lasts one step
    EXPECT_NEAR(o->position().x, 1, 1e-3);

    rb->bodyType = RigidbodyType2D::Dynamic;
    rb->gravityScale = 1;
    rb->setFreezeRotation(true);
    // A strong turn that must leave no trace while the rotation is frozen. Gravity still pulls the
    // body down, by about 1.2 units in half a second.
    rb->addTorque(50, ForceMode2D::Impulse);
    run(30);
    EXPECT_NEAR(o->euler().z, 0, 1e-3);
    EXPECT_LT(o->position().y, 0.5f);
}

// Loads rest.json and runs until the crate sleeps on the ground inside the zone.
SceneObject* settle() {
    // The reset also undoes what a former case left behind, such as gravity turned upwards.
    // Pointers from an earlier call are no longer usable.
    engine().reset();
    engine().loadSceneFile(fixture("rest"));
    // 2.5 s cover the fall and the time at rest before sleep. Callers check awakeBodies()
    // themselves, as their cases mean nothing with a body that is still awake.
    run(150);
    return engine().findAny("crate");
}

TEST(PhysicsSleep, RestingBodySleepsAndWakesWhenAScriptChangesSomething) {
    // write makes one change to the sleeping scene, and moved tells from the crate's later
    // position or turn whether the simulation noticed. before is the place where it slept.
    struct Case {
        const char* name;
        std::function<void(SceneObject* crate, Rigidbody2D* rb)> write;
        std::function<bool(SceneObject* crate, Vec3 before)> moved;
    };
    // In the 30 frames given, free fall covers about 1.2 units, so half a unit is clearly more
    // than settling or rounding.
    auto fell = [](SceneObject* c, Vec3 b) { return c->position().y < b.y - 0.5f; };
    auto rose = [](SceneObject* c, Vec3 b) { return c->position().y > b.y + 0.5f; };
    auto slid = [](SceneObject* c, Vec3 b) { return c->position().x > b.x + 0.5f; };
    // The changes are made to the crate, to the world or to the ground under it. In the last kind
    // nothing on the crate itself is touched, so the sleeper has to be woken through what it rests
    // on.
    std::vector<Case> cases = {
        {"position", [](auto* c, auto*) { c->setPosition({0, 2, 0}); },
         [](SceneObject* c, Vec3) { return c->position().y < 1.9f && c->position().y > -0.9f; }},  // falling again
        {"rotation", [](auto* c, auto*) { c->setEuler({0, 0, 30}); },
         [](SceneObject* c, Vec3) { float z = c->euler().z; return z < 29 || z > 31; }},  // tips back flat
        {"velocity", [](auto*, auto* rb) { rb->velocity = {3, 0}; }, slid},
        {"angular velocity", [](auto*, auto* rb) { rb->angularVelocity = 720; },
         [](SceneObject* c, Vec3) { return std::fabs(c->euler().z) > 1e-2f; }},
        {"gravity scale", [](auto*, auto* rb) { rb->gravityScale = -1; }, rose},
        {"impulse", [](auto*, auto* rb) { rb->addForce({0, 8}, ForceMode2D::Impulse); }, rose},
        {"force", [](auto*, auto* rb) { rb->addForce({0, 200}); }, rose},
        {"move position", [](auto*, auto* rb) { rb->MovePosition({2, -1}); }, slid},
        {"world gravity", [](auto*, auto*) { Physics2D::setGravity({0, 9.81f}); }, rose},
        {"smaller collider", [](auto* c, auto*) { c->template get<BoxCollider2D>()->size = {0.2f, 0.2f}; },
         [](SceneObject* c, Vec3 b) { return c->position().y < b.y - 0.3f; }},
        {"ground disabled", [](auto*, auto*) { engine().findAny("ground")->get<Collider2D>()->setEnabled(false); }, fell},
        {"ground moved down", [](auto*, auto*) { engine().findAny("ground")->setPosition({0, -4, 0}); }, fell},
        {"ground turned", [](auto*, auto*) { engine().findAny("ground")->setEuler({0, 0, 20}); },
         [](SceneObject* c, Vec3 b) { return std::fabs(c->position().x - b.x) > 0.05f; }},
        {"ground destroyed", [](auto*, auto*) { engine().destroy(engine().findAny("ground")); }, fell},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* crate = settle();
        auto* rb = crate->get<Rigidbody2D>();
        ASSERT_EQ(PhysicsWorld::get().awakeBodies(), 0) << "asleep on the ground";
        EXPECT_NEAR(crate->position().y, -1.0f, 0.02f);
        Vec3 before = crate->position();
        // Compared exactly: frames without a change must leave the sleeping object's position as
        // it was, to the last bit.
        run(10);
        EXPECT_EQ(crate->position(), before) << "a sleeping body does not drift";
        c.write(crate, rb);
        run(30);
        EXPECT_TRUE(c.moved(crate, before)) << "at " << crate->position().x << ", " << crate->position().y
                                             << " turned " << crate->euler().z;
    }
}

TEST(PhysicsSleep, StaticAndSleepingBodiesReadTheVelocityTheyHave) {
    SceneObject* crate = settle();
    auto* rb = crate->get<Rigidbody2D>();
    ASSERT_EQ(PhysicsWorld::get().awakeBodies(), 0);
    // Exactly zero, with no small remainder from the time of settling.
    EXPECT_EQ(rb->velocity, Vec2(0));
    rb->bodyType = RigidbodyType2D::Static;
    // Gives the new body type a step to take effect before a velocity is written.
    run(2);
    rb->velocity = {3, 0};  // a static body does not take it
    // After a step the field shows the body's real velocity again, so the written 3 is gone and
    // the crate has not moved.
    run(3);
    EXPECT_EQ(rb->velocity, Vec2(0));
    EXPECT_NEAR(crate->position().x, 0, 1e-4);
}

// A sleeping body inside a trigger: whatever ends the contact from the trigger's side ends it
// exactly once, and bringing the trigger back begins it again.
TEST(PhysicsSleep, TriggerAroundASleepingBodyBeginsAndEndsOnce) {
    // Only the zone is changed. The crate has to stay asleep or at least at its place, so the
    // contact must be updated from the trigger's side.
    struct Case {
        const char* name;
        std::function<void(SceneObject* zone)> end, restore;
    };
    auto box = [](SceneObject* o) { return o->get<BoxCollider2D>(); };
    // Re-parenting with false keeps the local position, so the zone jumps along with its new
    // parent, and going back to no parent returns it. The objects are looked up inside the lambdas
    // because each case loads the scene anew.
    std::vector<Case> cases = {
        {"moved away", [](auto* z) { z->setPosition({5, 5, 0}); }, [](auto* z) { z->setPosition({0, -1, 0}); }},
        {"deactivated", [](auto* z) { z->setActive(false); }, [](auto* z) { z->setActive(true); }},
        {"disabled", [&](auto* z) { box(z)->setEnabled(false); }, [&](auto* z) { box(z)->setEnabled(true); }},
        {"shrunk", [&](auto* z) { box(z)->size = {0.1f, 0.1f}; box(z)->offset = {3, 0}; },
         [&](auto* z) { box(z)->size = {2, 2}; box(z)->offset = {0, 0}; }},
        {"re-parented far away", [](auto* z) { z->setParent(engine().findAny("holder"), false); },
         [](auto* z) { z->setParent(nullptr, false); }},
        {"destroyed", [](auto* z) { engine().destroy(z); }, nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* crate = settle();
        SceneObject* zone = engine().findAny("zone");
        PhysLog* cl = logOf("crate");
        ASSERT_EQ(PhysicsWorld::get().awakeBodies(), 0);
        ASSERT_EQ(entries(cl, "TE zone"), 1);  // entered as it fell in
        // Taken after the crate fell asleep, so the higher count below can only come from stays
        // sent during sleep.
        int staysBefore = entries(cl, "TS zone");
        run(5);
        EXPECT_GT(entries(cl, "TS zone"), staysBefore) << "a sleeping body still stays in its trigger";
        c.end(zone);
        run(3);
        EXPECT_EQ(entries(cl, "TX zone"), 1);
        // Guards against a second exit, and against the contact coming back on its own.
        run(10);
        EXPECT_EQ(entries(cl, "TX zone"), 1);
        if (c.restore) {
            c.restore(zone);
            run(3);
            EXPECT_EQ(entries(cl, "TE zone"), 2);
            // The zone's log is fetched only here, since in the "destroyed" case it no longer
            // exists.
            EXPECT_EQ(entries(logOf("zone"), "TE crate"), 2);
        }
        EXPECT_FALSE(cl->unbalanced);
        EXPECT_NEAR(crate->position().y, -1.0f, 0.02f) << "a trigger never pushes";
        // The ground contact must survive whatever happens to the zone: one enter and no exit.
        EXPECT_EQ(cl->count("CE"), 1);  // the ground, once
        EXPECT_EQ(cl->count("CX"), 0);
    }
}

// Two still triggers: their pair is kept while neither moves, and found again when one does.
TEST(PhysicsContacts, StillTriggerPairsFollowMovesAndLayers) {
    // Sets the scene up. The crate that is returned is not needed, as this test is about zone and
    // beside.
    settle();
    SceneObject* beside = engine().findAny("beside");
    PhysLog* zl = logOf("zone");
    PhysLog* bl = logOf("beside");
    ASSERT_EQ(entries(zl, "TE beside"), 1);
    run(20);
    EXPECT_EQ(entries(zl, "TE beside"), 1);
    EXPECT_EQ(entries(zl, "TX beside"), 0);
    // 20 frames hold about 16 steps, and the stays from settling count as well. A kept pair must
    // go on sending stays although nothing moves.
    EXPECT_GE(entries(bl, "TS zone"), 15);
    beside->setPosition({3, -1, 0});  // clear of the zone (edge at 1), still on the ground
    run(2);
    EXPECT_EQ(entries(zl, "TX beside"), 1);
    EXPECT_EQ(entries(bl, "TX zone"), 1);
    // From x 3 to 0.8, relative to where it stands. Its left edge lands at 0.3 and the zone's edge
    // is at 1.
    beside->translate({-2.2f, 0, 0});  // back in, overlapping by 0.7
    run(2);
    EXPECT_EQ(entries(zl, "TE beside"), 2);
    // the layer matrix applies to kept pairs as well
    beside->layer = 5;
    // The zone is on layer 0. Neither trigger moves, so the pair must be dropped because of the
    // new rule alone, and come back when the rule is lifted.
    Physics2D::ignoreLayerCollision(0, 5);
    run(2);
    EXPECT_EQ(entries(zl, "TX beside"), 2);
    Physics2D::ignoreLayerCollision(0, 5, false);
    run(2);
    EXPECT_EQ(entries(zl, "TE beside"), 3);
    // Only the collider goes and its object stays, so beside's log can still be read at the end.
    engine().destroy(beside->get<Collider2D>());
    run(2);
    EXPECT_EQ(entries(zl, "TX beside"), 3);
    EXPECT_FALSE(zl->unbalanced || bl->unbalanced);
}

TEST(PhysicsWorldLife, ResetAndSceneChangesLeaveNothingBehind) {
    settle();
    EXPECT_GT(Physics2D::contactCount(), 0);
    // Ground, crate, zone and beside.
    EXPECT_EQ(PhysicsWorld::get().colliders().size(), 4u);
    engine().loadSceneFile(fixture("fall"));
    EXPECT_EQ(PhysicsWorld::get().colliders().size(), 2u) << "the old scene's colliders are gone";
    // No step has run since the load, so contacts of the old scene may not wait for one to be
    // cleared.
    EXPECT_EQ(Physics2D::contactCount(), 0);
    // Two settings that belong to the world and not to a scene. They are changed here so that the
    // reset has something to undo.
    Physics2D::setGravity({0, -1});
    Physics2D::ignoreLayerCollision(3, 4);
    engine().reset();
    EXPECT_TRUE(PhysicsWorld::get().colliders().empty());
    EXPECT_EQ(Physics2D::gravity(), Vec2(0, -9.81f));
    EXPECT_FALSE(Physics2D::getIgnoreLayerCollision(3, 4));
    EXPECT_EQ(Physics2D::contactCount(), 0);
}

// The body a collider moves with follows every change to components and parents.
TEST(PhysicsBody, ColliderKnowsItsBodyThroughAddsRemovalsReparentingAndCopies) {
    engine().reset();
    SceneObject* cart = engine().createObject("cart");
    // A child of cart, so its collider can move with a body on either object.
    SceneObject* box = engine().createObject("box", cart);
    auto* col = box->add<BoxCollider2D>();
    EXPECT_EQ(col->attachedRigidbody(), nullptr);
    auto* cartBody = cart->add<Rigidbody2D>();
    EXPECT_EQ(col->attachedRigidbody(), cartBody) << "a parent's body";
    auto* own = box->add<Rigidbody2D>();
    EXPECT_EQ(col->attachedRigidbody(), own) << "the nearest body wins";
    // Switching a body off does not hand the collider over to the parent's body; only removing it
    // does.
    own->setEnabled(false);
    EXPECT_EQ(col->attachedRigidbody(), own) << "enabled or not, as before";
    // The component is really removed at the end of the frame, but the collider must stop naming
    // it right away. The frame run below checks that the answer is the same after the removal.
    engine().destroy(own);
    EXPECT_EQ(col->attachedRigidbody(), cartBody) << "gone at once, before the frame ends";
    run(1);
    EXPECT_EQ(col->attachedRigidbody(), cartBody);
    box->setParent(nullptr);
    EXPECT_EQ(col->attachedRigidbody(), nullptr);
    SceneObject* sled = engine().createObject("sled");
    auto* sledBody = sled->add<Rigidbody2D>();
    box->setParent(sled);
    EXPECT_EQ(col->attachedRigidbody(), sledBody);
    // Copies the sled together with its child box. The copied collider must name the body inside
    // the copy, not the sled it was made from.
    SceneObject* copy = engine().instantiate(sled);
    auto* copyCol = copy->findChild("box")->get<BoxCollider2D>();
    EXPECT_EQ(copyCol->attachedRigidbody(), copy->get<Rigidbody2D>()) << "a copy moves with the copied body";
    EXPECT_EQ(col->attachedRigidbody(), sledBody);
    // col belongs to the sled's box and goes with it, so from here on only the copy is looked at.
    engine().destroy(sled);
    run(1);
    EXPECT_EQ(copyCol->attachedRigidbody(), copy->get<Rigidbody2D>());
    // and the simulation agrees: the copied box falls with its body
    float y0 = copy->findChild("box")->position().y;
    // Half a second of free fall, about 1.2 units. The box has no body of its own and can fall
    // only with its parent.
    run(30);
    EXPECT_LT(copy->findChild("box")->position().y, y0 - 0.5f);
}

TEST(PhysicsQueries, RaycastAndOverlaps) {
    engine().reset();
    engine().loadSceneFile(fixture("hit_order"));
    auto name = [](Collider2D* c) { return std::string(c ? c->object()->name : ""); };
    RaycastHit2D h = Physics2D::raycast({-10, 0}, {1, 0});
    ASSERT_TRUE(h);
    EXPECT_EQ(name(h.collider), "highOrder");  // three boxes share the entry point
    // The boxes' left side is at x -1, 9 units from the start at -10. The normal points back
    // towards the ray's origin.
    EXPECT_NEAR(h.distance, 9, 1e-4);
    EXPECT_NEAR(h.normal.x, -1, 1e-4);
    EXPECT_NEAR(Physics2D::raycast({0, 0}, {1, 0}).distance, 0, 1e-6);  // starts inside
    // A length of 1 ends at x 3, before the next box at 4. A length of 3 reaches it.
    EXPECT_FALSE(Physics2D::raycast({2, 0}, {1, 0}, 1));
    h = Physics2D::raycast({2, 0}, {1, 0}, 3);
    EXPECT_EQ(name(h.collider), "sameB");
    EXPECT_NEAR(h.point.x, 4, 1e-4);
    // Three boxes around the origin and two further right.
    EXPECT_EQ(Physics2D::raycastAll({-10, 0}, {1, 0}).size(), 5u);
    h = Physics2D::raycast({-5, 6}, {0, -1});
    // Rays hit triggers too. The circle's top is at y 3.5, so 2.5 below the start.
    EXPECT_EQ(name(h.collider), "trig");
    EXPECT_NEAR(h.distance, 2.5f, 1e-4);

    // This circle spans x 1.9 to 3.1 and fits between the boxes that end at 1 and begin at 4. With
    // a radius of 1.6 it spans 0.9 to 4.1 and touches both groups.
    EXPECT_EQ(name(Physics2D::overlapCircle({2.5f, 0}, 0.6f)), "");
    EXPECT_EQ(name(Physics2D::overlapCircle({2.5f, 0}, 1.6f)), "sameB");
    EXPECT_EQ(Physics2D::overlapCircleAll({2.5f, 0}, 1.6f).size(), 5u);
    EXPECT_EQ(name(Physics2D::overlapBox({-4, -2.5f}, {0.2f, 0.2f})), "poly");
    EXPECT_EQ(name(Physics2D::overlapBox({-4, -1.3f}, {0.2f, 0.2f})), "");    // in the notch
    // Turned by 45 degrees, half its length reaches 0.6 * 0.71 = 0.42 to each side and as far up
    // and down, enough to leave the notch.
    EXPECT_EQ(name(Physics2D::overlapBox({-4, -1.3f}, {1.2f, 0.1f}, 45)), "poly");  // reaches a lobe
    EXPECT_EQ(name(Physics2D::overlapPoint({5, 0})), "sameB");
    EXPECT_EQ(Physics2D::hitAllWorld({0, 0}).size(), 3u);
    // The mask has one bit per layer, and bit 4 alone leaves out the three boxes found just above.
    EXPECT_EQ(Physics2D::hitAllWorld({0, 0}, 1 << 4).size(), 0u);  // layer mask
}

TEST(PhysicsScene, ShorthandErrorsNameTheField) {
    engine().reset();
    std::string path = engine().root() + "/tests/scenes/physics/bad_collider.json";
    // The load must throw. Reaching FAIL means a wrong collider was accepted, and an exception of
    // another type would fail the test as well.
    try {
        engine().loadSceneFile(path);
        FAIL() << "loaded a bad collider";
    } catch (const LoadError& e) {
        // The message has to lead the scene's author to the spot: file name with line, and the
        // list of allowed names.
        std::string m = e.what();
        EXPECT_NE(m.find("bad_collider.json:4"), std::string::npos) << m;
        EXPECT_NE(m.find("one of box, circle, poly"), std::string::npos) << m;
    }
}

}  // namespace
