// The field codecs: every field type read from a scene-file value, references rewritten when an
// object tree is copied, and the errors bad values give. Also operations by interned name.
#include <gtest/gtest.h>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"

using namespace lk;

// Two sits second in the list but has value 7, so a codec that stored list positions would give 1
// and fail the checks on mode and lmode.
enum class F_Mode { One = 0, Two = 7 };  // names map to values, not to places
LK_ENUM_NAMES(F_Mode, {"One", 0}, {"Two", 7})
enum class F_Small : std::uint8_t { A, B };
LK_ENUM_NAMES(F_Small, {"A", 0}, {"B", 1})

struct F_All : Component {
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;
    Vec2 v2{0, 0};
    Vec3 v3{0, 0, 0};
    Color c;
    SceneObject* o = nullptr;
    // Written in a scene file as the path of an object, like o, but it ends up pointing at the
    // F_All on that object. An object without one is an error.
    F_All* peer = nullptr;
    F_Mode mode = F_Mode::One;
    F_Small small = F_Small::A;
    // A write of small that was wider than one byte would put a zero here, so any value but zero
    // shows the damage.
    std::uint8_t guard = 0x5a;  // the byte after an 8-bit enum
    Callback one;
    CallbackList events;
    std::vector<bool> lb;
    std::vector<int> li;
    std::vector<float> lf;
    std::vector<std::string> ls;
    std::vector<Vec2> lv2;
    std::vector<Vec3> lv3;
    std::vector<Color> lc;
    std::vector<SceneObject*> lo;
    std::vector<F_All*> lpeer;
    std::vector<F_Mode> lmode;
    // hits and last are left out of LK_FIELDS, so no scene value sets them. They only record
    // calls: hits counts them, while last keeps just the newest argument.
    int hits = 0;
    int last = 0;
    void hit() { ++hits; }
    void add(int k) { last = k; }
};
LK_CLASS(F_All, lk::Component);
LK_FIELDS(F_All, b, i, f, s, v2, v3, c, o, peer, mode, small, one, events, lb, li, lf, ls, lv2, lv3, lc, lo, lpeer,
          lmode);
// A second name for the same member: reading "count" as 9 leaves 9 in i.
LK_FIELD_AS(F_All, "count", i);
LK_OPS(F_All, hit, add);

// Fields of a base class are found and written through a derived one whose own members come
// first in memory.
struct F_Extra {
    // Stays zero unless a field write goes to the wrong address;
    // BaseFieldsAreWrittenThroughADerivedClass checks the first element after writing i, own and
    // peer.
    double pad[3] = {0, 0, 0};
};
struct F_Derived : F_Extra, F_All {
    int own = 0;
};
// Only F_All is named as the base. F_Extra has no fields of its own to look up.
LK_CLASS(F_Derived, F_All);
LK_FIELDS(F_Derived, own);

namespace {

// Resolves object paths against a fixed map, right after the values are read.
struct TestCtx : FieldCtx {
    std::map<std::string, SceneObject*> objects;
    // Paths read but not yet looked up, each with the function that stores the object found, in
    // reading order.
    std::vector<std::pair<std::string, std::function<void(SceneObject*)>>> later;
    // Only queues the reference; nothing is stored until resolve() runs. get<std::string>() throws
    // the JSON library's own error for a value that is not a string, so codecs have to turn down
    // something like 5 before calling this to give their own message.
    void deferObject(const json& path, std::function<void(SceneObject*)> assign) override {
        later.emplace_back(path.get<std::string>(), std::move(assign));
    }
    // An unknown path gives null rather than an error, which leaves the caller to decide whether
    // that is a failure.
    SceneObject* tryResolve(const std::string& path) override {
        auto it = objects.find(path);
        return it == objects.end() ? nullptr : it->second;
    }
    [[noreturn]] void fail(const std::string& what) override { throw LoadError(what); }
    void resolve() {
        // The queue is moved out before the loop, so an assign function that defers another path
        // adds to a fresh list instead of disturbing the one being walked. Such a late entry waits
        // for the next resolve().
        auto todo = std::move(later);
        later.clear();
        for (auto& [p, assign] : todo) {
            SceneObject* o = tryResolve(p);
            // fail() throws, so assign never receives null and the entries after the missing one
            // are dropped with the local list.
            if (!o) fail("no object '" + p + "'");
            assign(o);
        }
    }
};

// Builds box with children a and b, plus far and plain outside it. a, b and far carry an F_All;
// plain has none, which gives the errors about a missing component something to name. far serves
// as the reference that leaves box's tree.
class Fields : public ::testing::Test {
protected:
    SceneObject *box = nullptr, *a = nullptr, *b = nullptr, *far = nullptr, *plain = nullptr;
    TestCtx ctx;
    void SetUp() override {
        engine().reset();
        box = engine().createObject("box");
        a = engine().createObject("a", box);
        b = engine().createObject("b", box);
        far = engine().createObject("far");
        plain = engine().createObject("plain");
        a->add<F_All>();
        b->add<F_All>();
        far->add<F_All>();
        // Children are keyed by their full path, so "box/b" is found but "b" alone is not. The map
        // holds raw pointers, so it is filled anew after each reset.
        ctx.objects = {{"box/a", a}, {"box/b", b}, {"far", far}, {"plain", plain}};
    }
    void TearDown() override { engine().reset(); }
    // Takes the value as JSON text, so a string needs its own inner quotes. References are
    // resolved before it returns, so callers can check pointers at once. A failed ASSERT_NE leaves
    // only this function, and the calling test carries on.
    void set(Component* c, const std::string& field, const std::string& value) {
        const FieldInfo* fi = c->cls()->field(field);
        ASSERT_NE(fi, nullptr) << field;
        setField(*fi, c, json::parse(value), ctx);
        ctx.resolve();
    }
    // The error a value gives, or "" when it is read.
    std::string error(Component* c, const std::string& field, const std::string& value) {
        // Only LoadError is turned into text. Any other exception, such as a JSON syntax error in
        // the value, escapes and fails the test.
        try {
            set(c, field, value);
        } catch (const LoadError& e) {
            return e.what();
        }
        return "";
    }
};

}  // namespace

TEST_F(Fields, EveryTypeIsRead) {
    F_All* t = a->get<F_All>();
    struct Case {
        const char* field;
        const char* value;
        std::function<bool()> holds;
    };
    // Rows run in order on the same component, and some rely on the row before: null for o clears
    // the pointer that "box/b" set, and [] for li empties [1, 2, 3]. Short forms are covered too:
    // 3 fills both parts of a Vec2, [1, 2] leaves z of a Vec3 at 0, and the alpha 80 in
    // "#ff000080" is hex for 128, so 128 / 255.
    const std::vector<Case> cases = {
        {"b", "true", [&] { return t->b; }},
        {"b", "0", [&] { return !t->b; }},
        {"i", "-4", [&] { return t->i == -4; }},
        {"count", "9", [&] { return t->i == 9; }},
        {"f", "2", [&] { return t->f == 2.0f; }},
        {"f", "0.25", [&] { return t->f == 0.25f; }},
        {"s", "\"hello\"", [&] { return t->s == "hello"; }},
        {"v2", "[1, 2]", [&] { return t->v2 == Vec2(1, 2); }},
        {"v2", "3", [&] { return t->v2 == Vec2(3, 3); }},
        {"v3", "[1, 2]", [&] { return t->v3 == Vec3(1, 2, 0); }},
        {"v3", "[1, 2, 3]", [&] { return t->v3 == Vec3(1, 2, 3); }},
        {"c", "\"#ff000080\"", [&] { return t->c.r == 1 && t->c.g == 0 && std::abs(t->c.a - 128 / 255.0f) < 1e-6f; }},
        {"c", "[0.5, 0.25, 1]", [&] { return t->c == Color{0.5f, 0.25f, 1, 1}; }},
        {"o", "\"box/b\"", [&] { return t->o == b; }},
        {"o", "null", [&] { return t->o == nullptr; }},
        {"peer", "\"far\"", [&] { return t->peer == far->get<F_All>(); }},
        {"peer", "null", [&] { return t->peer == nullptr; }},
        {"mode", "\"Two\"", [&] { return t->mode == F_Mode::Two; }},
        {"mode", "0", [&] { return t->mode == F_Mode::One; }},
        {"small", "\"B\"", [&] { return t->small == F_Small::B; }},
        {"one", "\"box/b:F_All.add(5)\"", [&] { return t->one.target == b && t->one.fn && t->one.fn->name == std::string("add"); }},
        {"events", "[\"box/b:F_All.hit\", \"far:F_All.add(2)\"]", [&] { return t->events.size() == 2 && t->events[1].target == far; }},
        {"lb", "[true, false, 1]", [&] { return t->lb == std::vector<bool>{true, false, true}; }},
        {"li", "[1, 2, 3]", [&] { return t->li == std::vector<int>{1, 2, 3}; }},
        {"li", "[]", [&] { return t->li.empty(); }},
        {"lf", "[0.5, 1]", [&] { return t->lf == std::vector<float>{0.5f, 1}; }},
        {"ls", "[\"x\", \"y\"]", [&] { return t->ls == std::vector<std::string>{"x", "y"}; }},
        {"lv2", "[[1, 2], 3]", [&] { return t->lv2 == std::vector<Vec2>{{1, 2}, {3, 3}}; }},
        {"lv3", "[[1, 2, 3]]", [&] { return t->lv3 == std::vector<Vec3>{{1, 2, 3}}; }},
        {"lc", "[\"#000000\", [1, 1, 1, 0]]", [&] { return t->lc.size() == 2 && t->lc[0] == Color{0, 0, 0, 1} && t->lc[1].a == 0; }},
        {"lo", "[\"far\", null, \"box/a\"]", [&] { return t->lo == std::vector<SceneObject*>{far, nullptr, a}; }},
        {"lpeer", "[\"box/b\", \"far\"]", [&] { return t->lpeer == std::vector<F_All*>{b->get<F_All>(), far->get<F_All>()}; }},
        {"lmode", "[\"Two\", \"One\", 7]", [&] { return t->lmode == std::vector<F_Mode>{F_Mode::Two, F_Mode::One, F_Mode::Two}; }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value);
        set(t, c.field, c.value);
        // EXPECT rather than ASSERT, so one wrong value does not hide the rows after it; the trace
        // names the field and value.
        EXPECT_TRUE(c.holds());
    }
    // a list read again replaces what it held
    set(t, "li", "[4]");
    EXPECT_EQ(t->li, std::vector<int>{4});
    // writing an 8-bit enum leaves the byte after it alone
    set(t, "small", "\"B\"");
    EXPECT_EQ(t->guard, 0x5a);
}

TEST_F(Fields, CallbacksCallTheOperationResolvedAtLoad) {
    F_All* t = a->get<F_All>();
    set(t, "events", "[\"box/b:F_All.hit\", \"box/b:F_All.add(5)\", \"far:F_All.add\"]");
    // The callbacks belong to a's component but act on the objects their text names: b gets one
    // hit and add(5). The third gives no argument, and far's last ends at 0.
    for (auto& cb : t->events) cb.invoke();
    EXPECT_EQ(b->get<F_All>()->hits, 1);
    EXPECT_EQ(b->get<F_All>()->last, 5);
    EXPECT_EQ(far->get<F_All>()->last, 0);
}

// set() looks fields up through the component's own class, F_Derived, so finding i and peer means
// the search goes on into F_All.
TEST_F(Fields, BaseFieldsAreWrittenThroughADerivedClass) {
    SceneObject* d = engine().createObject("d");
    auto* k = d->add<F_Derived>();
    set(k, "i", "12");
    set(k, "own", "3");
    set(k, "peer", "\"far\"");
    EXPECT_EQ(k->i, 12);
    EXPECT_EQ(k->own, 3);
    EXPECT_EQ(k->peer, far->get<F_All>());
    EXPECT_EQ(k->pad[0], 0.0);
}

TEST_F(Fields, BadValuesSayWhatWasExpected) {
    F_All* t = a->get<F_All>();
    struct Case {
        const char* field;
        const char* value;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"b", "\"yes\"", "expected true or false"},
        {"i", "1.5", "expected an integer"},
        {"f", "\"x\"", "expected a number"},
        {"s", "3", "expected a text"},
        {"v2", "[1]", "expected a list of 2 to 3 numbers"},
        {"v3", "[1, \"a\"]", "vector components must be numbers"},
        {"c", "\"#12345\"", "bad colour '#12345' (expected #rrggbb or #rrggbbaa)"},
        {"c", "5", "expected a colour (#rrggbb, #rrggbbaa or [r, g, b, a])"},
        {"c", "[1, \"a\", 1]", "colour components must be numbers"},
        {"o", "5", "expected an object path"},
        {"peer", "5", "expected the path of an object"},
        {"peer", "\"plain\"", "object 'plain' has no component of the required kind"},
        {"mode", "\"Three\"", "unknown value 'Three' (one of: One, Two)"},
        {"mode", "true", "expected an enumeration name or number"},
        {"li", "3", "expected a list"},
        {"lb", "[true, \"x\"]", "expected true or false"},
        {"lpeer", "[\"far\", \"plain\"]", "object 'plain' has no component of the required kind"},
        {"lmode", "[\"Nine\"]", "unknown value 'Nine' (one of: One, Two)"},
        {"events", "[\"nocolon\"]", "bad callback 'nocolon' (expected object:Class.operation)"},
        {"events", "[\"far:F_All.nope\"]", "callback 'far:F_All.nope': class F_All has no operation 'nope'"},
        {"events", "[\"far:F_Nope.hit\"]", "callback 'far:F_Nope.hit': unknown class 'F_Nope'"},
        {"events", "[\"plain:F_All.hit\"]", "callback 'plain:F_All.hit': object 'plain' has no F_All"},
        {"one", "\"far:F_All.add(\"", "bad callback 'far:F_All.add(': missing ')'"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value);
        // The whole message must match. A value that is wrongly accepted gives "", which equals
        // none of the expected texts.
        EXPECT_EQ(error(t, c.field, c.value), c.message);
        // When reading throws partway, resolve() is never reached and references already queued
        // would stay, to be assigned during a later row.
        ctx.later.clear();
    }
}

TEST_F(Fields, CopiesPointIntoTheCopy) {
    F_All* t = a->get<F_All>();
    set(t, "o", "\"box/b\"");
    set(t, "peer", "\"box/b\"");
    set(t, "lo", "[\"box/b\", \"far\"]");
    set(t, "lpeer", "[\"box/b\", \"far\"]");
    set(t, "one", "\"box/b:F_All.hit\"");
    set(t, "events", "[\"box/b:F_All.hit\", \"far:F_All.hit\"]");
    // Copies box with a and b. References to b must move to the copied b, while those to far,
    // outside the tree, must stay as they are.
    SceneObject* copy = engine().instantiate(box);
    SceneObject* ca = copy->findChild("a");
    SceneObject* cb = copy->findChild("b");
    ASSERT_TRUE(ca && cb);
    F_All* k = ca->get<F_All>();
    EXPECT_EQ(k->o, cb);
    EXPECT_EQ(k->peer, cb->get<F_All>());
    EXPECT_EQ(k->lo, (std::vector<SceneObject*>{cb, far}));
    EXPECT_EQ(k->lpeer, (std::vector<F_All*>{cb->get<F_All>(), far->get<F_All>()}));
    EXPECT_EQ(k->one.target, cb);
    // A callback keeps both the object and its component, and both must be redirected; otherwise
    // the copy could name cb yet run the operation on the original b.
    EXPECT_EQ(k->one.component, cb->get<F_All>());
    k->one.invoke();
    for (auto& e : k->events) e.invoke();
    // One hit from one and one from the first entry of events make 2; the second entry went to
    // far.
    EXPECT_EQ(cb->get<F_All>()->hits, 2);
    EXPECT_EQ(b->get<F_All>()->hits, 0);
    EXPECT_EQ(far->get<F_All>()->hits, 1);  // outside the copied tree: the same object
    // the original keeps its own references
    EXPECT_EQ(t->o, b);
    EXPECT_EQ(t->peer, b->get<F_All>());
}

TEST_F(Fields, MessagesAndDelayedCallsByInternedName) {
    MsgId hit = findMsg("hit");
    ASSERT_NE(hit, kNoMsg);
    EXPECT_EQ(msgName(hit), "hit");
    EXPECT_EQ(intern("hit"), hit);
    EXPECT_TRUE(Registry::get().anyOp(hit));
    EXPECT_FALSE(Registry::get().anyOp("no_class_has_this"));
    // findMsg looks a name up without adding it, unlike intern. Coming after anyOp was asked about
    // the same name, this also shows that anyOp did not add it.
    EXPECT_EQ(findMsg("no_class_has_this"), kNoMsg) << "sending an unknown name does not grow the table";

    EXPECT_TRUE(a->send(hit));
    EXPECT_TRUE(a->send("hit"));
    EXPECT_FALSE(a->send("no_class_has_this"));
    EXPECT_FALSE(plain->send("hit")) << "a known name with no receiver here";
    EXPECT_EQ(a->get<F_All>()->hits, 2);
    // Sent to box, which has no F_All itself, and received by both children.
    box->broadcast("add", 4);
    EXPECT_EQ(a->get<F_All>()->last, 4);
    EXPECT_EQ(b->get<F_All>()->last, 4);

    F_All* t = a->get<F_All>();
    t->invokeLater("hit", 0.05f);
    EXPECT_TRUE(t->isInvoking("hit"));
    EXPECT_FALSE(t->isInvoking("add"));
    EXPECT_FALSE(t->isInvoking("no_class_has_this"));
    // Scheduled and then cancelled, so last must still hold the broadcast's 4 at the end.
    // Cancelling a name nobody knows has to be harmless.
    t->invokeLater("add", 0.05f);
    t->cancelInvoke("add");
    t->cancelInvoke("no_class_has_this");
    // Six frames of 1/60 s make 0.1 s, twice the delay, so rounding in the frame times cannot
    // leave the call waiting.
    for (int k = 0; k < 6; ++k) engine().frame(1.0f / 60);
    // Two sends plus one delayed call. It fires once and is then no longer pending.
    EXPECT_EQ(t->hits, 3);
    EXPECT_EQ(t->last, 4);
    EXPECT_FALSE(t->isInvoking("hit"));
}
