// The engine's contract with game code: messages, delayed calls, sequences, lifecycle order,
// scene changes, copies and transforms.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

using namespace lk;

namespace {
// Drives a real engine instance through its public calls and compares what happened with a list of
// text events. Small components append a line to this shared list from their hooks and operations;
// a test builds objects, advances the engine by frames of a chosen length, then checks the order,
// count or absence of lines. Warnings are checked through the captured log in the same way. The
// list, the engine and the log are shared by all tests in the process, so the fixtures reset them
// around each test. Many tests also clear the list after setup, because adding a component to an
// active object already records events.
std::vector<std::string> g_ev;
void ev(const std::string& s) { g_ev.push_back(s); }
int countOf(const std::string& s) { return (int)std::count(g_ev.begin(), g_ev.end(), s); }
bool has(const std::string& s) { return countOf(s) > 0; }
// Position of the first matching event, or -1 if there is none. Since -1 sorts before any real
// position, a less-than comparison says something about order only when the earlier event is also
// known to exist.
int indexOf(const std::string& s) {
    auto it = std::find(g_ev.begin(), g_ev.end(), s);
    return it == g_ev.end() ? -1 : (int)(it - g_ev.begin());
}
// The environment variable wins when it is set and not empty; otherwise the source directory given
// at build time is used.
std::string root() {
    const char* r = std::getenv("LATCHKEY_ROOT");
    return r && *r ? r : LK_SOURCE_DIR;
}
}  // namespace

// Records every lifecycle hook and operation call, tagged with its id.
struct T_Probe : Component {
    // Adding a probe to an active object runs onCreate and onEnable inside add, before the caller
    // can set an id, so those two events carry this default: "p:create", "p:enable".
    std::string id = "p";
    // Off by default, so that tests comparing the whole list do not have to account for one line
    // per frame.
    bool recordUpdates = false;
    bool recordFixed = false;
    void onCreate() override { ev(id + ":create"); }
    void onEnable() override { ev(id + ":enable"); }
    void onDisable() override { ev(id + ":disable"); }
    void start() override { ev(id + ":start"); }
    void update() override { if (recordUpdates) ev(id + ":update"); }
    void fixedUpdate() override { if (recordFixed) ev(id + ":fixed"); }
    void onDestroy() override { ev(id + ":destroy"); }
    void Ping() { ev(id + ":Ping"); }
    // The value is appended without a separator, so Take(7) on probe "a" records "a:Take7".
    void Take(int v) { ev(id + ":Take" + std::to_string(v)); }
    void Say(std::string s) { ev(id + ":Say" + s); }
    void A() { ev(id + ":A"); }
    void B() { ev(id + ":B"); }
};
LK_CLASS(T_Probe, lk::Component);
// Fields named here are filled from scene files before onCreate runs and are carried over to
// copies, which is why a loaded or copied probe records its create event under its own id.
LK_FIELDS(T_Probe, id, recordUpdates);
// Makes these methods callable by their name as text, which send, broadcast, invokeLater and
// invokeRepeating depend on.
LK_OPS(T_Probe, Ping, Take, Say, A, B);

// A different class that shares one operation name with T_Probe.
struct T_Other : Component {
    void Ping() { ev("other:Ping"); }
};
LK_CLASS(T_Other, lk::Component);
LK_OPS(T_Other, Ping);

// References of every kind, to check copies re-point them.
struct T_Ref : Component {
    SceneObject* target = nullptr;
    // Refers to something outside the copied tree, so a copy must keep exactly the same pointer,
    // while target and probe move to their counterparts in the copy.
    SceneObject* outside = nullptr;
    T_Probe* probe = nullptr;
    std::vector<SceneObject*> list;
    CallbackList events;
};
LK_CLASS(T_Ref, lk::Component);
LK_FIELDS(T_Ref, target, outside, probe, list, events);

// Timed sequences started by operation.
struct T_Seq : Component {
    // The text before the first wait runs inside startSequence. Each later step runs in the frame
    // whose game time reaches the end of the wait, so the events fall at 0, about 0.5 and about 1
    // second.
    Seq timed() {
        ev("seq:begin");
        co_await wait(0.5f);
        ev("seq:half");
        co_await wait(0.5f);
        ev("seq:end");
    }
    Seq frames() {
        for (int i = 0; i < 3; ++i) {
            // Number 0 is recorded when the sequence starts, numbers 1 and 2 in the two frames
            // after it.
            ev("seq:frame" + std::to_string(i));
            co_await nextFrame();
        }
    }
    Seq realtime() {
        // Counts unscaled time, so this wait ends even while timeScale is 0.
        co_await waitRealtime(0.5f);
        ev("seq:real");
    }
    // Deactivates its own object while running.
    Seq selfStop() {
        ev("self:1");
        co_await wait(0.1f);
        // Ends this very sequence from within. The code up to the next co_await still runs, so
        // "self:2" is recorded, but the wait after it is never resumed.
        object()->setActive(false);
        ev("self:2");
        co_await wait(0.1f);
        ev("self:3");
    }
    // Removes its own component while running.
    Seq selfDestroy() {
        co_await wait(0.1f);
        // The component is removed at the end of the frame, not here, so the coroutine can still
        // run on to its next wait.
        engine().destroy(this);
        ev("selfd:2");
        co_await wait(0.1f);
        ev("selfd:3");
    }
    // The coroutine body does not begin when timed() is called but inside startSequence. That is
    // why a start refused on an inactive object leaves no "seq:begin".
    void Timed() { startSequence(timed()); }
    void Frames() { startSequence(frames()); }
    void Realtime() { startSequence(realtime()); }
    void SelfStop() { startSequence(selfStop()); }
    void SelfDestroy() { startSequence(selfDestroy()); }
};
LK_CLASS(T_Seq, lk::Component);
LK_OPS(T_Seq, Timed, Frames, Realtime, SelfStop, SelfDestroy);

// Adds a probe to its object during its first update.
struct T_Adder : Component {
    bool done = false;
    void update() override {
        if (done) return;
        // Set before the add so that one probe is added in total, not one per frame.
        done = true;
        auto* p = object()->add<T_Probe>();
        p->id = "late";
        p->recordUpdates = true;
        // Recorded after add returns, so its place in the list shows that the new probe's create
        // and enable ran inside add.
        ev("adder:added");
    }
};
LK_CLASS(T_Adder, lk::Component);

// Asks for a scene change in its first update and reports which scene is active afterwards.
struct T_Switch : Component {
    std::string to;
    bool asked = false;
    void update() override {
        if (asked) return;
        asked = true;
        // Only files a request: the name read on the next line is still that of the old scene.
        engine().requestScene(to);
        ev("switch:asked in " + engine().activeSceneName());
    }
    void lateUpdate() override {
        // Runs later in the same frame as the request, and so shows whether the old scene is still
        // active between the request and the end of the frame.
        if (asked && !engine().activeSceneName().empty()) ev("switch:late in " + engine().activeSceneName());
    }
    // Serves as a delayed call that must disappear together with its scene.
    void Later() { ev("switch:Later"); }
};
LK_CLASS(T_Switch, lk::Component);
LK_FIELDS(T_Switch, to);
LK_OPS(T_Switch, Later);

// Records its per-frame hooks; in its update it may enable another component or activate an
// object that comes later in the scene.
struct T_Order : Component {
    std::string id = "o";
    Component* enableInUpdate = nullptr;
    SceneObject* activateInUpdate = nullptr;
    void update() override {
        // Recorded before anything is switched on, so this event comes ahead of those of the
        // components it brings back. The one-letter endings u, f and l tell the hooks apart, and
        // the order test filters on the last letter.
        ev(id + ":u");
        if (enableInUpdate) enableInUpdate->setEnabled(true);
        if (activateInUpdate) activateInUpdate->setActive(true);
        // Both pointers are cleared so the switch happens once and later frames do not touch a
        // component or object that may have been destroyed since.
        enableInUpdate = nullptr;
        activateInUpdate = nullptr;
    }
    void fixedUpdate() override { ev(id + ":f"); }
    void lateUpdate() override { ev(id + ":l"); }
};
LK_CLASS(T_Order, lk::Component);

// Overrides only a contact hook: no per-frame hook.
struct T_Quiet : Component {
    // An empty body is enough: what counts for the class's recorded hooks is that the method is
    // overridden, not what it does.
    void onTriggerEnter(Collider2D*) override {}
};
LK_CLASS(T_Quiet, lk::Component);

class Core : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the two clears, so whatever events or log lines it causes are
        // dropped as well.
        engine().reset();
        g_ev.clear();
        log::setCapture(true);
        log::clearCaptured();
    }
    void TearDown() override {
        engine().reset();
        log::setCapture(false);
    }
    // With the default step 60 frames make one second. Sums of 1/60 are not exact, so tests stay a
    // frame clear of a due time: 29 frames (0.483 s) and 31 frames (0.517 s) on either side of 0.5
    // s.
    static void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) engine().frame(dt);
    }
    // The id is set after add returns. On an active object the create and enable events are
    // therefore tagged "p"; deactivate the object first if they must carry the id.
    static T_Probe* probe(SceneObject* o, const std::string& id) {
        auto* p = o->add<T_Probe>();
        p->id = id;
        return p;
    }
    // Looks for a part of a line, so tests depend on the name or key word in a message and not on
    // its full wording.
    static bool logged(const std::string& part) {
        for (auto& l : log::captured())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

// ---------------------------------------------------------------------------------------------
// named messages

TEST_F(Core, MessageReachesEveryComponentWithTheOperationEnabledOrNot) {
    SceneObject* o = engine().createObject("o");
    probe(o, "a");
    // Disabled after it was woken. A disabled component on an active object still receives
    // messages; only an inactive object blocks them.
    probe(o, "b")->setEnabled(false);
    o->add<T_Other>();
    o->add<T_Seq>();  // has no Ping
    g_ev.clear();
    EXPECT_TRUE(o->send("Ping"));
    // Receivers are called in the order in which they were added, and the class without the
    // operation is passed over in silence.
    EXPECT_EQ(g_ev, (std::vector<std::string>{"a:Ping", "b:Ping", "other:Ping"}));
}

TEST_F(Core, MessageTable) {
    // One row per situation: the message and its argument, whether the object and its parent are
    // active, then the result of send and the exact events expected.
    struct Case {
        const char* name;
        const char* msg;
        Arg arg;
        bool objectActive;
        bool parentActive;
        bool expectReturn;
        std::vector<std::string> expect;
    };
    // The argument is converted to the parameter type of the operation, so 3.0 reaches Take as 3.
    // In the last two rows the probe does have Ping, yet send returns false because the object is
    // inactive itself or through its parent.
    const std::vector<Case> cases = {
        {"no argument", "Ping", {}, true, true, true, {"a:Ping"}},
        {"int argument", "Take", Arg(7), true, true, true, {"a:Take7"}},
        {"float to int", "Take", Arg(3.0f), true, true, true, {"a:Take3"}},
        {"text argument", "Say", Arg(std::string("hi")), true, true, true, {"a:Sayhi"}},
        // an operation of some class (the animator's), but of no component here
        {"no receiver", "setTrigger", {}, true, true, false, {}},
        {"inactive object", "Ping", {}, false, true, false, {}},
        {"inactive parent", "Ping", {}, true, false, false, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine for each row keeps objects of earlier rows out of the next one.
        engine().reset();
        SceneObject* parent = engine().createObject("parent");
        SceneObject* o = engine().createObject("o", parent);
        probe(o, "a");
        o->setActive(c.objectActive);
        parent->setActive(c.parentActive);
        // Drops the events from waking and deactivating, leaving only what send causes.
        g_ev.clear();
        log::clearCaptured();
        EXPECT_EQ(o->send(c.msg, c.arg), c.expectReturn);
        EXPECT_EQ(g_ev, c.expect);
        EXPECT_TRUE(log::captured().empty()) << "a plain message never logs";
    }
}

// A name that no registered class has as an operation is a misspelling in C++ code: debug
// builds say so, once a name; release builds stay silent. Either way nothing receives it.
TEST_F(Core, MessageNoClassDefinesIsLoggedOnceInDebugBuilds) {
    SceneObject* o = engine().createObject("o");
    probe(o, "a");
    g_ev.clear();
    log::clearCaptured();
    EXPECT_FALSE(o->send("Pnig"));
    EXPECT_FALSE(o->send("Pnig"));
    // A broadcast shares the once-per-name rule with send: three attempts in total, a single log
    // line.
    o->broadcast("Pnig");
    EXPECT_TRUE(g_ev.empty());
#ifdef NDEBUG
    EXPECT_TRUE(log::captured().empty());
#else
    // Stops the test on a wrong count, because the next line reads the first entry.
    ASSERT_EQ(log::captured().size(), 1u);
    EXPECT_NE(log::captured()[0].find("'Pnig'"), std::string::npos) << log::captured()[0];
#endif
}

TEST_F(Core, RequiredMessageLogsWhenNobodyReceivesIt) {
    SceneObject* o = engine().createObject("holder");
    probe(o, "a");
    // With a receiver present it behaves like a plain send and logs nothing.
    EXPECT_TRUE(o->sendRequired("Ping"));
    EXPECT_FALSE(logged("Ping"));
    EXPECT_FALSE(o->sendRequired("Missing"));
    EXPECT_TRUE(logged("Missing"));
    // The line names the object as well as the message, so the place of the failed call can be
    // found.
    EXPECT_TRUE(logged("holder"));
}

TEST_F(Core, BroadcastSkipsInactiveChildren) {
    SceneObject* r = engine().createObject("r");
    SceneObject* a = engine().createObject("a", r);
    SceneObject* b = engine().createObject("b", r);
    probe(r, "r");
    probe(a, "a");
    probe(b, "b");
    b->setActive(false);
    g_ev.clear();
    r->broadcast("Ping");
    // The object itself receives first, then its children in order; b is left out although it has
    // the operation.
    EXPECT_EQ(g_ev, (std::vector<std::string>{"r:Ping", "a:Ping"}));
}

// ---------------------------------------------------------------------------------------------
// delayed calls

TEST_F(Core, DelayedCallRunsWhenDueInGameTime) {
    SceneObject* o = engine().createObject("o");
    auto* p = probe(o, "p");
    p->invokeLater("Ping", 0.5f);
    EXPECT_TRUE(p->isInvoking("Ping"));
    // Due at 0.5 s. After 29 frames the call must not have run, after 31 frames (0.517 s) it must
    // have; frame 30 lands on the due time within rounding and is stepped over.
    frames(29);  // 0.483 s
    EXPECT_FALSE(has("p:Ping"));
    frames(2);
    EXPECT_EQ(countOf("p:Ping"), 1);
    EXPECT_FALSE(p->isInvoking("Ping"));
    // Another full second shows that the call was a single one and is not repeated.
    frames(60);
    EXPECT_EQ(countOf("p:Ping"), 1);
}

TEST_F(Core, CallsDueTogetherRunInSchedulingOrderEarliestFirst) {
    SceneObject* o = engine().createObject("o");
    auto* p1 = probe(o, "p1");
    auto* p2 = probe(engine().createObject("o2"), "p2");
    frames(1);  // past the start calls
    p2->invokeLater("B", 0.5f);
    p1->invokeLater("A", 0.5f);
    p2->invokeLater("A", 0.5f);
    p1->invokeLater("B", 0.3f);  // scheduled last but due earlier
    g_ev.clear();
    // The clock jumps past all four due times at once. The 0.3 s call goes first, then the three
    // equal ones in the order they were scheduled; p2:B precedes p1:A although p1 is the older
    // component.
    engine().frame(1.0f);  // all due within one frame
    EXPECT_EQ(g_ev, (std::vector<std::string>{"p1:B", "p2:B", "p1:A", "p2:A"}));
}

TEST_F(Core, CancelAllStopsOnlyThatComponentsCalls) {
    SceneObject* o = engine().createObject("o");
    auto* p1 = probe(o, "p1");
    auto* p2 = probe(o, "p2");
    p1->invokeLater("A", 0.1f);
    p1->invokeRepeating("B", 0.1f, 0.1f);
    p2->invokeLater("A", 0.1f);
    // Removes single and repeating calls alike, but only those of p1: p2 waits for an operation of
    // the same name on the same object and keeps its call.
    p1->cancelInvokes();
    EXPECT_FALSE(p1->isInvoking("A"));
    EXPECT_FALSE(p1->isInvoking("B"));
    frames(30);
    EXPECT_EQ(g_ev.back(), "p2:A");
    EXPECT_FALSE(has("p1:A"));
    EXPECT_FALSE(has("p1:B"));
}

TEST_F(Core, CancelOneOperationKeepsTheOthers) {
    auto* p = probe(engine().createObject("o"), "p");
    p->invokeLater("A", 0.1f);
    p->invokeLater("B", 0.1f);
    p->cancelInvoke("A");
    frames(10);
    EXPECT_FALSE(has("p:A"));
    EXPECT_TRUE(has("p:B"));
}

TEST_F(Core, RepeatingCallRunsAtItsRate) {
    auto* p = probe(engine().createObject("o"), "p");
    // The first number is the delay before the first call, the second the interval after it: 0.1
    // plus a multiple of 0.25. The fifth call would be due at 1.1 s, after the test ends.
    p->invokeRepeating("Ping", 0.1f, 0.25f);
    frames(60);  // 1 s: due at 0.1, 0.35, 0.6, 0.85
    EXPECT_EQ(countOf("p:Ping"), 4);
}

TEST_F(Core, TimeScaleZeroHoldsDelayedCallsEvenZeroDelayOnes) {
    auto* p = probe(engine().createObject("o"), "p");
    p->invokeLater("A", 0.5f);
    engine().timeScale = 0;
    // Due immediately, yet still held: with timeScale 0 game time stands still and no delayed call
    // runs, however many frames pass.
    p->invokeLater("B", 0.0f);
    frames(120);
    EXPECT_FALSE(has("p:A"));
    EXPECT_FALSE(has("p:B"));
    engine().timeScale = 1;
    // One frame moves game time to 0.017 s, enough for B but not for A, which is due at 0.5 s.
    frames(1);
    EXPECT_TRUE(has("p:B"));
    EXPECT_FALSE(has("p:A"));
    // 32 frames of running game time in all, 0.533 s; the 120 held frames do not count towards the
    // delay.
    frames(31);
    EXPECT_TRUE(has("p:A"));
}

TEST_F(Core, DelayedCallsKeepRunningWhileTheObjectIsInactive) {
    SceneObject* o = engine().createObject("o");
    auto* p = probe(o, "p");
    p->invokeLater("A", 0.1f);
    // Unlike a sequence, which ends when its object is deactivated, a delayed call stays scheduled
    // and runs on the inactive object.
    o->setActive(false);
    frames(10);
    EXPECT_TRUE(has("p:A"));
}

TEST_F(Core, DelayedCallsEndWithTheirComponentOrObject) {
    SceneObject* o1 = engine().createObject("o1");
    SceneObject* o2 = engine().createObject("o2");
    auto* p1 = probe(o1, "p1");
    auto* p2 = probe(o2, "p2");
    p1->invokeLater("A", 0.5f);
    p2->invokeLater("A", 0.5f);
    frames(1);
    engine().destroy(p1);
    engine().destroy(o2);
    frames(1);
    // The entries are gone from the queue soon after the destruction, half a second before they
    // would have been due, and not merely skipped at that time.
    EXPECT_EQ(engine().pendingInvokes(), 0u);
    frames(60);
    EXPECT_FALSE(has("p1:A"));
    EXPECT_FALSE(has("p2:A"));
}

TEST_F(Core, CallsOfAnObjectDestroyedThisFrameDoNotRun) {
    SceneObject* o = engine().createObject("o");
    auto* p = probe(o, "p");
    p->invokeLater("A", 0.0f);
    engine().destroy(o);  // removed at the end of this frame; its calls end now
    // The call had no delay and would have run in this frame.
    frames(1);
    EXPECT_FALSE(has("p:A"));
}

TEST_F(Core, DelayedCallToAnUnknownOperationIsRefusedWithALogLine) {
    auto* p = probe(engine().createObject("o"), "p");
    p->invokeLater("NoSuchOp", 0.1f);
    // The name is checked when the call is scheduled, so nothing enters the queue and the log line
    // appears at the point of the mistake.
    EXPECT_EQ(engine().pendingInvokes(), 0u);
    EXPECT_TRUE(logged("NoSuchOp"));
}

// ---------------------------------------------------------------------------------------------
// sequences

TEST_F(Core, SequenceWaitsInGameTime) {
    SceneObject* o = engine().createObject("o");
    auto* s = o->add<T_Seq>();
    s->Timed();
    EXPECT_EQ(g_ev, (std::vector<std::string>{"seq:begin"}));  // runs to its first wait at once
    frames(29);
    EXPECT_FALSE(has("seq:half"));
    frames(2);
    EXPECT_TRUE(has("seq:half"));
    // 61 frames in all, 1.017 s, which covers both half-second waits even if the first ended a
    // frame late.
    frames(30);
    EXPECT_TRUE(has("seq:end"));
}

// A sequence still waiting when the engine is reset is freed, its locals with it.
struct T_Held : Component {
    // Counts live copies of a local variable: up when the sequence creates it, down when the
    // sequence's stored state is freed. The count lives in the test, so it can be read after the
    // component is gone.
    struct Guard {
        int* alive;
        explicit Guard(int* a) : alive(a) { ++*alive; }
        ~Guard() { --*alive; }
    };
    // Must be set before the sequence starts, since the guard writes through it at once.
    int* alive = nullptr;
    Seq held() {
        Guard g(alive);
        // Far longer than the test runs, so the sequence is certain to be waiting at the reset.
        co_await wait(100);
    }
};
LK_CLASS(T_Held, lk::Component);

TEST_F(Core, SequencePendingAtResetIsFreed) {
    int alive = 0;
    auto* h = engine().createObject("o")->add<T_Held>();
    h->alive = &alive;
    h->startSequence(h->held());
    engine().frame(0.1f);
    EXPECT_EQ(alive, 1);
    // Done inside the test and not left to TearDown: freeing the guard writes to the local
    // counter, which must still exist then.
    engine().reset();
    EXPECT_EQ(alive, 0);
}

TEST_F(Core, SequenceNextFrameResumesOncePerFrame) {
    auto* s = engine().createObject("o")->add<T_Seq>();
    s->Frames();
    EXPECT_EQ(g_ev, (std::vector<std::string>{"seq:frame0"}));
    frames(1);
    EXPECT_EQ(g_ev.back(), "seq:frame1");
    frames(1);
    EXPECT_EQ(g_ev.back(), "seq:frame2");
}

TEST_F(Core, SequenceStopsOnDeactivateAndDoesNotResume) {
    SceneObject* parent = engine().createObject("parent");
    SceneObject* o = engine().createObject("o", parent);
    auto* s = o->add<T_Seq>();
    s->Timed();
    parent->setActive(false);  // deactivating a parent stops it too
    // The object is active again at once, before any frame has run, and still the sequence does
    // not come back: deactivation ends it rather than pausing it.
    parent->setActive(true);
    frames(120);
    EXPECT_FALSE(has("seq:half"));
}

TEST_F(Core, SequenceEndsWithItsComponent) {
    SceneObject* o = engine().createObject("o");
    auto* s = o->add<T_Seq>();
    s->Timed();
    engine().destroy(s);
    frames(120);
    EXPECT_FALSE(has("seq:half"));
}

TEST_F(Core, SequenceStartedOnInactiveObjectDoesNotRun) {
    SceneObject* o = engine().createObject("o");
    auto* s = o->add<T_Seq>();
    o->setActive(false);
    s->Timed();
    EXPECT_FALSE(has("seq:begin"));
    // The refusal is logged, since the caller gets no "seq:begin" or other sign that nothing
    // started.
    EXPECT_TRUE(logged("inactive"));
}

TEST_F(Core, TimeScaleZeroHoldsSequencesButNotRealtimeWaits) {
    SceneObject* o = engine().createObject("o");
    auto* s = o->add<T_Seq>();
    s->Timed();
    s->Frames();
    s->Realtime();
    engine().timeScale = 0;
    // Frames keep running for a second of unscaled time. Waits in game time and nextFrame are both
    // held, while the half-second realtime wait ends.
    frames(60);
    EXPECT_FALSE(has("seq:half"));
    EXPECT_FALSE(has("seq:frame1"));
    EXPECT_TRUE(has("seq:real"));
    engine().timeScale = 1;
    frames(31);
    EXPECT_TRUE(has("seq:half"));
    EXPECT_TRUE(has("seq:frame2"));
}

TEST_F(Core, SequenceThatDeactivatesItsOwnObjectStopsCleanly) {
    SceneObject* o = engine().createObject("o");
    auto* s = o->add<T_Seq>();
    s->SelfStop();
    frames(30);
    EXPECT_TRUE(has("self:2"));   // the running step finishes
    EXPECT_FALSE(has("self:3"));  // then it is over
    // Activating the object again must not revive the stopped sequence.
    o->setActive(true);
    frames(30);
    EXPECT_FALSE(has("self:3"));
}

TEST_F(Core, SequenceThatRemovesItsOwnComponentStopsCleanly) {
    SceneObject* o = engine().createObject("o");
    o->add<T_Seq>()->SelfDestroy();
    frames(30);
    EXPECT_TRUE(has("selfd:2"));
    EXPECT_FALSE(has("selfd:3"));
    EXPECT_EQ(o->get<T_Seq>(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// creation and start order

TEST_F(Core, CreateWhenFirstActiveStartOnceBeforeFirstFrame) {
    SceneObject* o = engine().createObject("o");
    // Deactivated before the probes are added, so creation is put off until activation and their
    // ids are already set by then.
    o->setActive(false);
    auto* a = probe(o, "a");
    a->recordUpdates = true;
    probe(o, "b");
    EXPECT_TRUE(g_ev.empty()) << "nothing runs on an inactive object";
    o->setActive(true);
    // Each component gets its create and enable together before the next one is touched, not all
    // creates first.
    EXPECT_EQ(g_ev, (std::vector<std::string>{"a:create", "a:enable", "b:create", "b:enable"}));
    g_ev.clear();
    frames(1);
    ASSERT_GE(g_ev.size(), 3u);
    EXPECT_LT(indexOf("a:start"), indexOf("a:update"));
    EXPECT_TRUE(has("b:start"));
    // A second round of off and on repeats disable and enable but not create or start. The list
    // was cleared before the first frame, hence no create and exactly one start in the counts.
    o->setActive(false);
    o->setActive(true);
    frames(2);
    EXPECT_EQ(countOf("a:create"), 0);
    EXPECT_EQ(countOf("a:start"), 1);
    EXPECT_EQ(countOf("a:disable"), 1);
    EXPECT_EQ(countOf("a:enable"), 1);
}

TEST_F(Core, DisabledComponentGetsCreateButNoStartOrUpdateUntilEnabled) {
    SceneObject* o = engine().createObject("o");
    o->setActive(false);
    auto* a = probe(o, "a");
    a->recordUpdates = true;
    // Disabled before its object was ever active. Activation then gives it onCreate alone; enable
    // comes with setEnabled, start and update with the next frame.
    a->setEnabled(false);
    o->setActive(true);
    frames(2);
    EXPECT_EQ(g_ev, (std::vector<std::string>{"a:create"}));
    a->setEnabled(true);
    frames(1);
    EXPECT_EQ(g_ev, (std::vector<std::string>{"a:create", "a:enable", "a:start", "a:update"}));
}

TEST_F(Core, ComponentAddedDuringUpdateStartsBeforeItsFirstUpdate) {
    SceneObject* o = engine().createObject("o");
    o->add<T_Adder>();
    frames(1);
    // it wakes at once (with its default id), but is not updated in the frame it was added
    EXPECT_EQ(g_ev, (std::vector<std::string>{"p:create", "p:enable", "adder:added"}));
    frames(1);
    EXPECT_EQ(g_ev, (std::vector<std::string>{"p:create", "p:enable", "adder:added", "late:start", "late:update"}));
}

TEST_F(Core, SceneLoadCreatesInFileOrderAndStartsOnFirstFrame) {
    engine().loadSceneFile(root() + "/tests/scenes/core/order.json");
    // "later" is inactive in the file: it wakes only when activated.
    EXPECT_EQ(g_ev, (std::vector<std::string>{"first:create", "first:enable", "kid:create", "kid:enable",
                                              "second:create", "second:enable"}));
    EXPECT_EQ(engine().activeSceneName(), "order");
    g_ev.clear();
    // The first frame starts the woken components in the same order: a parent, its children, then
    // the next root. The inactive object gets no start.
    frames(1);
    EXPECT_EQ(g_ev, (std::vector<std::string>{"first:start", "kid:start", "second:start"}));
    // findAny is needed here, because find passes over inactive objects.
    engine().findAny("later")->setActive(true);
    EXPECT_EQ(g_ev.back(), "later:enable");
}

// ---------------------------------------------------------------------------------------------
// scene change and persistence

class SceneFlow : public Core {
protected:
    std::string saved;
    void SetUp() override {
        // The base setup resets the engine before the root is changed. On the next lines
        // engine().root() is the engine's current folder, while root() is the helper that finds
        // the project.
        Core::SetUp();
        saved = engine().root();
        engine().setRoot(root() + "/tests/scenes/core");
        engine().scanScenes();
    }
    void TearDown() override {
        Core::TearDown();
        // The old root and its catalog are put back, so later tests in the same process do not see
        // these scenes.
        engine().setRoot(saved);
        engine().scanScenes();
    }
};

TEST_F(SceneFlow, SceneChangeHappensAtTheEndOfTheFrame) {
    // Switches immediately, unlike requestScene, which waits for the end of the frame.
    engine().loadSceneNow("CoreA");
    frames(1);
    EXPECT_TRUE(has("switch:asked in CoreA"));
    EXPECT_TRUE(has("switch:late in CoreA")) << "the rest of the frame still runs in the old scene";
    EXPECT_EQ(engine().activeSceneName(), "CoreB");
    EXPECT_NE(engine().find("onlyInB"), nullptr);
    EXPECT_EQ(engine().find("switcher"), nullptr);
    EXPECT_TRUE(has("a1:destroy"));
}

TEST_F(SceneFlow, PersistentObjectsSurviveAndOldSceneCallsAreGone) {
    engine().loadSceneNow("CoreA");
    SceneObject* keeper = engine().createObject("keeper");
    SceneObject* keeperKid = engine().createObject("kid", keeper);
    // Marking the root covers the whole tree under it, so the child survives as well.
    engine().dontDestroyOnLoad(keeper);
    auto* kp = probe(keeperKid, "kp");
    // Three calls share the same delay: one on a persistent object and two on scene objects. Only
    // the first may outlive the scene change.
    kp->invokeLater("A", 0.5f);
    auto* sceneProbe = engine().find("a1")->get<T_Probe>();
    ASSERT_NE(sceneProbe, nullptr);
    sceneProbe->invokeLater("A", 0.5f);
    engine().find("switcher")->get<T_Switch>()->invokeLater("Later", 0.5f);
    frames(1);  // switches to CoreB
    ASSERT_EQ(engine().activeSceneName(), "CoreB");
    // The same pointer is expected: the object is carried over, not rebuilt in the new scene.
    EXPECT_EQ(engine().find("keeper"), keeper);
    EXPECT_EQ(engine().find("keeper/kid"), keeperKid);
    EXPECT_TRUE(keeper->persistent());
    EXPECT_TRUE(keeperKid->persistent());
    EXPECT_FALSE(has("kp:destroy"));
    // 41 frames with the one above, 0.68 s, so all three calls would be due by now. An empty queue
    // at the end shows that the two scene calls were dropped rather than left waiting.
    frames(40);
    EXPECT_TRUE(has("kp:A"));
    EXPECT_FALSE(has("a1:A"));
    EXPECT_FALSE(has("switch:Later"));
    EXPECT_EQ(engine().pendingInvokes(), 0u);
}

TEST_F(SceneFlow, SceneObjectParentedUnderPersistentOneEndsWithItsScene) {
    engine().loadSceneNow("CoreB");
    SceneObject* keeper = engine().createObject("keeper");
    engine().dontDestroyOnLoad(keeper);
    SceneObject* visitor = engine().find("onlyInB");
    probe(visitor, "visitor");
    // Moving a scene object under a persistent parent does not make it persistent; it still
    // belongs to the scene it came from.
    visitor->setParent(keeper);
    // Asking for the scene that is already active reloads it: its old objects are destroyed and
    // new ones are created.
    engine().requestScene("CoreB");
    frames(1);
    EXPECT_TRUE(has("visitor:destroy"));
    EXPECT_EQ(keeper->childCount(), 0);
    EXPECT_NE(engine().find("onlyInB"), nullptr) << "the reloaded scene has a fresh one";
}

TEST_F(SceneFlow, PersistentObjectParentedUnderSceneObjectSurvives) {
    engine().loadSceneNow("CoreB");
    SceneObject* keeper = engine().createObject("keeper");
    engine().dontDestroyOnLoad(keeper);
    probe(keeper, "k");
    keeper->setParent(engine().find("onlyInB"));
    engine().requestScene("CoreB");
    frames(1);
    EXPECT_FALSE(has("k:destroy"));
    // Its parent goes away with the old scene, so the persistent object is detached first and ends
    // up as a root.
    EXPECT_EQ(keeper->parent(), nullptr);
    EXPECT_EQ(engine().find("keeper"), keeper);
}

TEST_F(SceneFlow, FailedSceneChangeKeepsTheCurrentScene) {
    engine().loadSceneNow("CoreB");
    std::string err;
    // A requested change fails inside frame, where the caller cannot catch anything, so the error
    // arrives through this callback. loadSceneNow throws LoadError instead.
    engine().onLoadError = [&](const std::string& e) { err = e; };
    engine().requestScene("NoSuchScene");
    frames(1);
    EXPECT_EQ(engine().activeSceneName(), "CoreB");
    EXPECT_NE(err.find("NoSuchScene"), std::string::npos);
}

// Scenes are found by name at their usual places without reading every folder; what is
// found that way must be what the full catalog finds, and the rest must come from the catalog.
class SceneLookup : public Core {
protected:
    std::string saved;
    std::filesystem::path dir;
    // Builds a small tree of scene files in a temporary folder, covering direct, nested, duplicate
    // and excluded places. No scan is made here, so each test starts with lookups that have to
    // find files by themselves.
    void SetUp() override {
        Core::SetUp();
        saved = engine().root();
        // the test's name too: under node every process has the same pid, and ctest runs these side by side
        dir = std::filesystem::temp_directory_path() /
              ("lk_lookup_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run with the same name may have left behind.
        std::filesystem::remove_all(dir);
        for (const char* f : {"Alpha/Alpha.json", "007/Level007.json", "Top.json", "deep/er/Nested.json",
                              "Level009/Level009.json", "009/Level009.json", "prefabs/prefabs.json",
                              "prefabs/Kit.json", "007/hint.json", "hint/hint.json", "Gamma/Other.json", "Gamma/Gamma.txt"}) {
            auto p = dir / "scenes" / f;
            // Opening an output file does not create missing folders.
            std::filesystem::create_directories(p.parent_path());
            std::string tag = f;
            std::replace(tag.begin(), tag.end(), '/', '.');  // an object name has no slashes
            // Each file holds one object named after the file's own path, so a test can tell from
            // the loaded object which file was read. The stream is a temporary and is closed at
            // the end of the statement.
            std::ofstream(p) << "{ \"objects\": [ { \"name\": \"in " << tag << "\" } ] }\n";
        }
        std::filesystem::create_directories(dir / "scenes/Dir/Dir.json");  // a folder, not a scene
        engine().setRoot(dir.string());
    }
    void TearDown() override {
        Core::TearDown();
        engine().setRoot(saved);
        std::filesystem::remove_all(dir);
    }
};

TEST_F(SceneLookup, ByNameAsTheCatalogFindsIt) {
    const std::string s = (dir / "scenes").string() + "/";
    // An empty path means the name must not be found. Names with slashes are refused even where
    // they would lead to a file: "../scenes/Top" joined to the scenes folder is Top.json again.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Alpha", s + "Alpha/Alpha.json"},
        {"Level007", s + "007/Level007.json"},
        {"Top", s + "Top.json"},
        {"Nested", s + "deep/er/Nested.json"},  // not at a usual place: from the catalog
        {"Other", s + "Gamma/Other.json"},
        {"prefabs", ""}, {"Kit", ""}, {"hint", ""}, {"Gamma", ""}, {"Dir", ""}, {"Nope", ""},
        {"", ""}, {"../scenes/Top", ""}, {"Alpha/Alpha", ""},
    };
    // Runs the same table without and with an explicit scan, so the quick lookup and the catalog
    // must agree on hits as well as misses.
    for (bool scannedFirst : {false, true}) {
        engine().setRoot(dir.string());
        if (scannedFirst) engine().scanScenes();
        for (auto& [name, file] : cases) {
            const SceneInfo* info = engine().sceneInfo(name);
            if (file.empty()) {
                EXPECT_EQ(info, nullptr) << name << (scannedFirst ? " after a scan" : "");
            } else {
                // Ends the test on a miss, because the next lines read through the pointer.
                ASSERT_NE(info, nullptr) << name << (scannedFirst ? " after a scan" : "");
                EXPECT_EQ(info->name, name);
                EXPECT_EQ(info->file, file);
            }
        }
    }
    // Level009 is written twice (--validate says so): its level folder is the usual place
    engine().setRoot(dir.string());
    const SceneInfo* direct = engine().sceneInfo("Level009");
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(direct->file, s + "009/Level009.json");
}

TEST_F(SceneLookup, CatalogListsEverySceneWithoutAnExplicitScan) {
    std::vector<std::string> names;
    // Asking for the catalog makes the engine scan when needed. The result is sorted by name,
    // lists both Level009 files, and leaves out prefabs, hint files, the text file and the folder
    // whose name ends in .json.
    for (auto& i : engine().catalog()) names.push_back(i.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Level007", "Level009", "Level009", "Nested", "Other", "Top"}));
}

TEST_F(SceneLookup, LoadsByNameAndNamesAnUnknownScene) {
    engine().loadSceneNow("Level007");
    EXPECT_NE(engine().find("in 007.Level007.json"), nullptr);
    engine().loadSceneNow("Nested");
    EXPECT_EQ(engine().activeSceneName(), "Nested");
    EXPECT_NE(engine().find("in deep.er.Nested.json"), nullptr);
    try {
        // The name is looked up before the current scene is given up, so after the exception
        // Nested is still loaded.
        engine().loadSceneNow("Nope");
        // Reached only if nothing was thrown.
        ADD_FAILURE() << "an unknown scene loaded";
    } catch (const LoadError& e) {
        EXPECT_EQ(std::string(e.what()), "no scene named 'Nope' in the build");
    }
    EXPECT_EQ(engine().activeSceneName(), "Nested") << "the scene before stays";
}

TEST_F(SceneFlow, PersistentObjectsKeepTheirIdsAcrossSceneChangesSceneObjectsDoNot) {
    engine().loadSceneNow("CoreB");
    SceneObject* keeper = engine().createObject("keeper");
    SceneObject* kid = engine().createObject("kid", keeper);
    engine().dontDestroyOnLoad(keeper);
    // The ids are noted before the change, so that the lookups after it go through numbers and not
    // through pointers that may have been freed.
    const ObjectId keeperId = keeper->id(), kidId = kid->id();
    const ObjectId oldB = engine().find("onlyInB")->id();
    engine().requestScene("CoreB");
    frames(1);
    EXPECT_EQ(engine().object(keeperId), keeper);
    EXPECT_EQ(engine().object(kidId), kid);
    EXPECT_FALSE(engine().alive(oldB));
    SceneObject* newB = engine().find("onlyInB");
    ASSERT_NE(newB, nullptr);
    // Same name, same scene file, but a different id: whoever kept the old id must not reach the
    // new object by accident.
    EXPECT_NE(newB->id(), oldB);
    EXPECT_TRUE(engine().alive(newB->id()));
    engine().reset();  // persistent objects go too
    EXPECT_FALSE(engine().alive(keeperId));
    EXPECT_FALSE(engine().alive(kidId));
}

// ---------------------------------------------------------------------------------------------
// object ids

TEST_F(Core, AnIdIsAliveUntilItsObjectIsDestroyedAndNeverAfter) {
    // Zero serves as "no object", and an id with all bits set must be rejected too rather than
    // looked up.
    EXPECT_FALSE(engine().alive(0));
    EXPECT_FALSE(engine().alive(~ObjectId{0}));
    SceneObject* a = engine().createObject("a");
    const ObjectId id = a->id();
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(engine().alive(id));
    EXPECT_EQ(engine().object(id), a);
    engine().destroy(a);
    EXPECT_FALSE(engine().alive(id)) << "gone for scripts at once, freed at the end of the frame";
    EXPECT_EQ(engine().object(id), nullptr);
    // Ends the frame so the destroyed object is really freed and its place becomes available.
    frames(1);
    // the freed slot is the next one used: same slot, another generation
    SceneObject* b = engine().createObject("b");
    // The low 32 bits are the slot and the rest tells its successive users apart. A stale id thus
    // names a slot in use again and is still reported as dead.
    EXPECT_EQ(b->id() & 0xffffffffu, id & 0xffffffffu);
    EXPECT_NE(b->id(), id);
    EXPECT_FALSE(engine().alive(id));
    EXPECT_EQ(engine().object(b->id()), b);
    // a copy is an object of its own
    SceneObject* c = engine().instantiate(b);
    EXPECT_NE(c->id(), b->id());
    EXPECT_EQ(engine().object(c->id()), c);
    // an object the engine does not own still has an id, for as long as it lives
    ObjectId standalone;
    {
        // Gets its id when constructed and gives it up when destroyed; the inner braces end its
        // life before the last check.
        SceneObject local("local");
        standalone = local.id();
        EXPECT_EQ(engine().object(standalone), &local);
    }
    EXPECT_FALSE(engine().alive(standalone));
}

// ---------------------------------------------------------------------------------------------
// copies

TEST_F(Core, CopyRedirectsReferencesInsideTheTreeAndKeepsOutsideOnes) {
    engine().loadSceneFile(root() + "/tests/scenes/core/copy.json");
    SceneObject* src = engine().find("machine");
    SceneObject* outside = engine().find("elsewhere");
    ASSERT_NE(src, nullptr);
    // Drops the events of loading, so a "lever:create" found later must come from the copy.
    g_ev.clear();
    SceneObject* cp = engine().instantiate(src);
    ASSERT_NE(cp, nullptr);
    ASSERT_NE(cp, src);
    auto* r = cp->get<T_Ref>();
    ASSERT_NE(r, nullptr);
    SceneObject* cpLever = cp->findChild("lever");
    ASSERT_NE(cpLever, nullptr);
    EXPECT_NE(cpLever, src->findChild("lever"));
    EXPECT_EQ(r->target, cpLever);
    EXPECT_EQ(r->probe, cpLever->get<T_Probe>());
    EXPECT_EQ(r->outside, outside);
    ASSERT_EQ(r->list.size(), 2u);
    // A reference to the copied root itself is re-pointed as well, not only references to
    // children.
    EXPECT_EQ(r->list[0], cp);
    EXPECT_EQ(r->list[1], outside);
    ASSERT_EQ(r->events.size(), 2u);
    EXPECT_EQ(r->events[0].component, cpLever->get<T_Probe>());
    EXPECT_EQ(r->events[1].component, outside->get<T_Probe>());
    // state is copied, lifecycle starts fresh; the inactive child stays inactive
    EXPECT_EQ(cpLever->get<T_Probe>()->id, "lever");
    EXPECT_TRUE(has("lever:create"));
    EXPECT_FALSE(cp->findChild("spare")->activeSelf());
    EXPECT_FALSE(has("spare:create"));
    // the original is untouched
    EXPECT_EQ(src->get<T_Ref>()->target, src->findChild("lever"));
    g_ev.clear();
    // Both levers have the same id, so this event alone does not show which one was called; the
    // component check above does. What it adds is that the copied callback still works.
    r->events[0].invoke();
    EXPECT_EQ(g_ev, (std::vector<std::string>{"lever:Ping"}));
}

TEST_F(Core, CopyKeepsLocalPlacementUnderTheNewParent) {
    SceneObject* a = engine().createObject("a");
    a->setLocalPosition({1, 2, 0});
    a->setLocalEuler({0, 0, 30});
    SceneObject* holder = engine().createObject("holder");
    holder->setLocalPosition({10, 0, 0});
    // With false the local values are kept, so x becomes 10 + 1 = 11. With true, further down, the
    // world position is kept and x stays 1.
    SceneObject* cp = engine().instantiate(a, holder, false);
    EXPECT_EQ(cp->parent(), holder);
    EXPECT_NEAR(cp->position().x, 11, 1e-5);
    EXPECT_NEAR(cp->localEuler().z, 30, 1e-3);
    SceneObject* cpw = engine().instantiate(a, holder, true);
    EXPECT_NEAR(cpw->position().x, 1, 1e-5);
}

// ---------------------------------------------------------------------------------------------
// transforms

TEST_F(Core, ReparentKeepsWorldPlacement) {
    SceneObject* p = engine().createObject("p");
    p->setLocalPosition({2, 3, 0});
    p->setLocalEuler({0, 0, 90});
    p->setLocalScale({2, 2, 1});
    SceneObject* c = engine().createObject("c");
    c->setLocalPosition({1, 1, 0});
    c->setLocalEuler({0, 0, 10});
    // To stay in place under a parent turned by 90 and scaled by 2, the child's local turn becomes
    // -80 degrees and its local scale 0.5.
    c->setParent(p, true);
    EXPECT_NEAR(c->position().x, 1, 1e-5);
    EXPECT_NEAR(c->position().y, 1, 1e-5);
    EXPECT_NEAR(c->euler().z, 10, 1e-3);
    EXPECT_NEAR(c->lossyScale().x, 1, 1e-5);
    // local: (1,1) - (2,3) = (-1,-2), unrotated by -90 degrees = (-2, 1), halved
    EXPECT_NEAR(c->localPosition().x, -1, 1e-5);
    EXPECT_NEAR(c->localPosition().y, 0.5f, 1e-5);
    c->setParent(nullptr, true);
    EXPECT_NEAR(c->localPosition().x, 1, 1e-5);
    EXPECT_NEAR(c->localPosition().y, 1, 1e-5);
    EXPECT_NEAR(c->localEuler().z, 10, 1e-3);
    // Now the local values stay and the world placement changes, the opposite of the call with
    // true.
    c->setParent(p, false);  // local values kept
    EXPECT_NEAR(c->localPosition().x, 1, 1e-5);
    EXPECT_NEAR(c->position().x, 2 - 2, 1e-5);  // (1,1) scaled 2, turned 90: (-2, 2) + (2, 3)
    EXPECT_NEAR(c->position().y, 5, 1e-5);
}

TEST_F(Core, WorldPositionFollowsParentMoves) {
    SceneObject* p = engine().createObject("p");
    SceneObject* c = engine().createObject("c", p);
    c->setLocalPosition({1, 0, 0});
    EXPECT_NEAR(c->position().x, 1, 1e-6);
    // The child's world position was read just before this move, so a stored result must be
    // refreshed: 5 + 1 = 6.
    p->setLocalPosition({5, 0, 0});
    EXPECT_NEAR(c->position().x, 6, 1e-6);
    // Setting a world position writes the local one: 0 minus the parent's 5 gives -5.
    c->setPosition({0, 0, 0});
    EXPECT_NEAR(c->localPosition().x, -5, 1e-6);
}

TEST_F(Core, ClassesRecordTheHooksTheyOverride) {
    EXPECT_EQ(Registry::get().find("T_Quiet")->hooks, (unsigned)HookTriggerEnter);
    EXPECT_EQ(Registry::get().find("T_Order")->hooks, (unsigned)(HookUpdate | HookFixedUpdate | HookLateUpdate));
    // Operations are not hooks: a class that only has Ping is called for none of them.
    EXPECT_EQ(Registry::get().find("T_Other")->hooks, 0u);
    // an unregistered class may override anything: it is called for every hook
    struct Unlisted : Component {};
    EXPECT_EQ(engine().createObject("u")->add<Unlisted>()->hooks(), (unsigned)HookAll);
}

TEST_F(Core, PerFrameHooksRunInSceneOrderAndOnlyWhereOverridden) {
    auto order = [](SceneObject* o, const std::string& id) {
        auto* t = o->add<T_Order>();
        t->id = id;
        return t;
    };
    // Returns the update events since the last call and empties the whole list, late and fixed
    // events included, so each check sees only the frames run in between.
    auto updates = [] {
        std::vector<std::string> u;
        for (auto& x : g_ev)
            if (x.back() == 'u') u.push_back(x);
        g_ev.clear();
        return u;
    };
    SceneObject* a = engine().createObject("a");
    SceneObject* b = engine().createObject("b");
    SceneObject* c = engine().createObject("c", b);
    order(a, "a1");
    a->add<T_Quiet>();
    order(a, "a2");
    // Added before the probe of its parent b on purpose: the order follows the object tree, not
    // the time of adding.
    order(c, "c");
    order(b, "b");
    engine().dontDestroyOnLoad(a);  // persistent objects come after the scene's
    SceneObject* d = engine().createObject("d");
    T_Order* d1 = order(d, "d");
    T_Order* d2 = order(d, "d2");
    SceneObject* e = engine().createObject("e");
    order(e, "e");
    frames(1);
    EXPECT_EQ(updates(), (std::vector<std::string>{"b:u", "c:u", "d:u", "d2:u", "e:u", "a1:u", "a2:u"}));
    // The late update did run, but the call above has just emptied the list.
    EXPECT_EQ(indexOf("a1:l"), -1);
    // Brings game time to 0.033 s, past a full fixed step of 0.02 s, so fixed events are present
    // as well.
    frames(1);
    EXPECT_GT(countOf("a1:l"), 0);
    EXPECT_GT(countOf("a2:f"), 0);
    g_ev.clear();
    d2->setEnabled(false);
    e->setActive(false);
    frames(1);
    EXPECT_EQ(updates(), (std::vector<std::string>{"b:u", "c:u", "d:u", "a1:u", "a2:u"}));
    // brought back by an earlier update in the same pass: called in that pass
    d1->enableInUpdate = d2;
    d1->activateInUpdate = e;
    frames(1);
    EXPECT_EQ(updates(), (std::vector<std::string>{"b:u", "c:u", "d:u", "d2:u", "e:u", "a1:u", "a2:u"}));
    // a component removed, one added: the lists follow
    engine().destroy(d1);
    // Goes directly after b's other component and ahead of its child c, although it was added
    // last.
    order(b, "b2");
    frames(2);
    EXPECT_EQ(updates(), (std::vector<std::string>{"b:u", "b2:u", "c:u", "d2:u", "e:u", "a1:u", "a2:u",
                                                   "b:u", "b2:u", "c:u", "d2:u", "e:u", "a1:u", "a2:u"}));
}

TEST_F(Core, WorldMatricesFollowMovesAndReparentingOfTheirSubtree) {
    SceneObject* p1 = engine().createObject("p1");
    SceneObject* p2 = engine().createObject("p2");
    SceneObject* c = engine().createObject("c", p1);
    SceneObject* g = engine().createObject("g", c);
    SceneObject* other = engine().createObject("other");
    p1->setLocalPosition({5, 0, 0});
    p2->setLocalPosition({0, 3, 0});
    p2->setLocalEuler({0, 0, 90});
    c->setLocalPosition({1, 0, 0});
    g->setLocalPosition({0, 1, 0});
    // The fourth column of the matrix holds the translation, which is the object's world position.
    auto at = [](SceneObject* o) { return Vec3(o->localToWorld()[3]); };
    EXPECT_NEAR(at(g).x, 6, 1e-5);
    EXPECT_NEAR(at(g).y, 1, 1e-5);
    // These numbers change when the world placement changes, so comparing them tells whether an
    // object moved without comparing matrices.
    unsigned vg = g->placementVersion(), vo = other->placementVersion(), vp2 = p2->placementVersion();
    EXPECT_EQ(g->placementVersion(), vg) << "reading does not move it";

    p1->translate({1, 0, 0});  // the subtree moves, nothing else
    EXPECT_NE(g->placementVersion(), vg);
    EXPECT_EQ(other->placementVersion(), vo);
    EXPECT_EQ(p2->placementVersion(), vp2);
    EXPECT_NEAR(at(g).x, 7, 1e-5);

    vg = g->placementVersion();
    c->setParent(p2, false);  // local placement kept: the world matrix of the subtree moves
    EXPECT_NE(g->placementVersion(), vg);
    // c at (1, 0) turned 90 about p2: (0, 1) + (0, 3); g one more up in c's frame: (-1, 0) more
    EXPECT_NEAR(at(c).x, 0, 1e-5);
    EXPECT_NEAR(at(c).y, 4, 1e-5);
    EXPECT_NEAR(at(g).x, -1, 1e-5);
    EXPECT_NEAR(at(g).y, 4, 1e-5);
    EXPECT_NEAR(g->euler().z, 90, 1e-3);
    vg = g->placementVersion();
    p1->translate({1, 0, 0});  // the old parent no longer moves it
    EXPECT_EQ(g->placementVersion(), vg);
    // In the frame of p2, g sits at (1, 1). Scaled by 2 that is (2, 2), turned by 90 degrees (-2,
    // 2), and moved by (0, 3) it is (-2, 5).
    p2->setLocalScale({2, 2, 1});
    EXPECT_NEAR(at(g).x, -2, 1e-5);
    EXPECT_NEAR(at(g).y, 5, 1e-5);
    g->setParent(nullptr, true);  // world placement kept
    EXPECT_NEAR(at(g).x, -2, 1e-5);
    EXPECT_NEAR(at(g).y, 5, 1e-5);
}

TEST_F(Core, ReparentRefusesCycles) {
    SceneObject* a = engine().createObject("a");
    SceneObject* b = engine().createObject("b", a);
    // b has to be detached first, since a cannot go under its own child.
    b->setParent(nullptr);
    a->setParent(b);
    EXPECT_EQ(a->parent(), b);
    // Refused because a is below b by now: b keeps no parent, and the attempt is logged.
    b->setParent(a);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_TRUE(logged("descendant"));
}

TEST_F(Core, PersistentChildDetachedBecomesAPersistentRoot) {
    SceneObject* keeper = engine().createObject("keeper");
    engine().dontDestroyOnLoad(keeper);
    SceneObject* kid = engine().createObject("kid", keeper);
    // Without a parent the object would normally be a root of the scene. Its persistence decides
    // instead, so it joins the persistent roots and survives the load below.
    kid->setParent(nullptr);
    auto& roots = engine().persistentRoots();
    EXPECT_NE(std::find(roots.begin(), roots.end(), kid), roots.end());
    engine().loadSceneFile(root() + "/tests/scenes/core/order.json");
    EXPECT_EQ(engine().find("kid"), kid);
}

TEST_F(Core, EulerQuaternionRoundTrips) {
    const std::vector<Vec3> angles = {
        {0, 0, 0}, {0, 0, 90}, {0, 0, 180}, {0, 0, 270}, {0, 0, 359}, {30, 0, 0}, {0, 45, 0},
        {10, 20, 30}, {80, 200, 310}, {350, 10, 5}, {0, 180, 0},
    };
    for (auto& a : angles) {
        SCOPED_TRACE(testing::Message() << a.x << "," << a.y << "," << a.z);
        Quat q = eulerToQuat(a);
        Vec3 back = quatToEuler(q);
        // Angles read back lie from 0 up to but not including 360.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Several angle triples can describe one rotation, so the test compares the rotations and
        // not the angles.
        Quat q2 = eulerToQuat(back);
        // A quaternion and its negative are the same rotation, so a dot product of either 1 or -1
        // is a match.
        EXPECT_NEAR(std::fabs(glm::dot(q, q2)), 1.0f, 1e-5) << "the same rotation";
    }
    // plain 2D turns read back as the same angle, negative ones wrapped
    for (float z : {0.0f, 15.0f, 90.0f, 179.0f, 181.0f, 300.0f}) EXPECT_NEAR(quatToEuler(eulerToQuat({0, 0, z})).z, z, 1e-3);
    EXPECT_NEAR(quatToEuler(eulerToQuat({0, 0, -45})).z, 315, 1e-3);
    EXPECT_NEAR(quatToEuler(eulerToQuat({0, 0, 720 + 30})).z, 30, 1e-3);
    // a z turn moves the x axis onto y (counter-clockwise, as a 2D game expects)
    Vec3 v = eulerToQuat({0, 0, 90}) * Vec3(1, 0, 0);
    EXPECT_NEAR(v.y, 1, 1e-6);
}

TEST_F(Core, FindByNamePathAndTag) {
    SceneObject* a = engine().createObject("a");
    SceneObject* b = engine().createObject("b", a);
    SceneObject* c = engine().createObject("c", b);
    c->tag = "Key";
    SceneObject* hidden = engine().createObject("hidden");
    hidden->setActive(false);
    EXPECT_EQ(engine().find("a/b/c"), c);
    // A path may begin at any object, not only at a root.
    EXPECT_EQ(engine().find("b/c"), c);
    EXPECT_EQ(engine().find("a/x"), nullptr);
    EXPECT_EQ(engine().findWithTag("Key"), c);
    EXPECT_EQ(engine().find("hidden"), nullptr);
    EXPECT_EQ(engine().findAny("hidden"), hidden);
    EXPECT_EQ(c->getInParent<T_Probe>(), nullptr);
    probe(a, "a");
    // The search goes up through as many parents as needed: b has no probe, a has one.
    EXPECT_EQ(c->getInParent<T_Probe>(), a->get<T_Probe>());
    EXPECT_EQ(engine().findComponent<T_Probe>(), a->get<T_Probe>());
}

TEST_F(Core, DestroyedObjectIsInactiveAtOnceAndGoneAtFrameEnd) {
    SceneObject* a = engine().createObject("a");
    SceneObject* b = engine().createObject("b", a);
    probe(a, "a");
    probe(b, "b");
    engine().destroy(b);
    engine().destroy(a);  // parent after child, same frame
    EXPECT_FALSE(a->activeInHierarchy());
    // Disable runs inside destroy, while the destroy event waits for the end of the frame.
    EXPECT_TRUE(has("b:disable"));
    EXPECT_EQ(engine().find("a"), nullptr);
    frames(1);
    EXPECT_EQ(countOf("a:destroy"), 1);
    // Exactly one, although b is due for removal twice: by its own call and as a child of a.
    EXPECT_EQ(countOf("b:destroy"), 1);
    EXPECT_TRUE(engine().scene()->objects.empty());
}

TEST_F(Core, RandomRangesAndSeeding) {
    auto& r = engine().random();
    r.seed(42);
    std::vector<int> first;
    bool sawLo = false;
    for (int i = 0; i < 500; ++i) {
        int v = r.range(3, 6);
        EXPECT_GE(v, 3);
        // For whole numbers the upper bound is excluded, so 3 to 6 yields 3, 4 or 5. For floats
        // the test allows the upper bound itself.
        EXPECT_LT(v, 6);
        sawLo |= v == 3;
        first.push_back(v);
        float f = r.range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawLo);
    r.seed(42);
    for (int i = 0; i < 500; ++i) {
        EXPECT_EQ(r.range(3, 6), first[i]);
        // The result is not needed, but the draw is: both loops must make the same calls in the
        // same order, or the second series of whole numbers would drift from the first.
        r.range(-1.0f, 1.0f);
    }
    // An empty range returns its lower bound.
    EXPECT_EQ(r.range(5, 5), 5);
}

TEST_F(Core, FixedStepsFollowGameTime) {
    SceneObject* o = engine().createObject("o");
    auto* p = probe(o, "p");
    p->recordFixed = true;
    frames(60);  // 1 s of game time: 50 steps of 0.02 s
    EXPECT_EQ(countOf("p:fixed"), 50);
    // At half speed the next 60 frames add 0.5 s of game time, 25 more steps, while unscaled time
    // still advances by a full second.
    engine().timeScale = 0.5f;
    frames(60);
    EXPECT_EQ(countOf("p:fixed"), 75);
    EXPECT_NEAR(engine().time(), 1.5, 1e-4);
    EXPECT_NEAR(engine().unscaledTime(), 2.0, 1e-4);
}
