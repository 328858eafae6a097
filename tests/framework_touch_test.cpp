// The touch engine through real input: raw mouse or finger states frame by frame, the engine's
// phase derivation and hit test, and probes recording the messages each object receives.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "scripts/levels/main/TouchEngine.h"

using namespace lk;

namespace {

std::vector<std::string> got;  // "A:OnTouchDown" in arrival order
// Runs parallel to got: entry i is the point that came with message i. rec() appends to both.
std::vector<Vec2> gotAt;

// One probe sits on each object, and the object's name goes in front of the message so that a
// single list shows both order and receiver.
struct FwProbe : Component {
    void rec(const char* msg, Vec2 p) {
        got.push_back(object()->name + ":" + msg);
        gotAt.push_back(p);
    }
};

// The centres of three objects, 120 pixels apart, and a point over nothing. They must agree with
// touch.json.
const Vec2 A{120, 400}, B{240, 400}, C{360, 400}, EMPTY{240, 640};

// The complete raw input of one frame. A default one means button up and no fingers on the screen.
struct Frame {
    bool mouse = false;  // desktop: button held this frame
    Vec2 at{0, 0};
    std::vector<RawInput::Finger> fingers;  // device
};
Frame mouse(Vec2 p, bool down) { return Frame{down, p, {}}; }
// Each finger is written as its id, its position and whether it is down, as in F{0, A, true}. The
// id ties a finger to itself from one frame to the next.
Frame fingers(std::vector<RawInput::Finger> f) { return Frame{false, {0, 0}, std::move(f)}; }
Frame none() { return Frame{}; }

class Touch : public ::testing::Test {
protected:
    void SetUp() override {
        engine().reset();
        got.clear();
        gotAt.clear();
    }
    void TearDown() override {
        engine().raw = RawInput{};
        engine().devicePath = false;
        engine().reset();
    }
    // devicePath is set ahead of the load because the touch engine's isDesktop follows it.
    // isForced is set before the first frame, so no input is handled with the wrong setting.
    void load(bool device, bool forced) {
        engine().devicePath = device;
        engine().loadSceneFile(engine().root() + "/tests/scenes/framework/touch.json", "FwTouch");
        engine().find("TouchEngine")->get<TouchEngine>()->isForced = forced;
        engine().frame(1.0f / 60);
    }
    // Writes the mouse and the fingers on every frame, including the unused kind, so nothing is
    // left over from the previous frame. The last state stays in place when the list ends.
    static void play(const std::vector<Frame>& frames) {
        for (auto& f : frames) {
            engine().raw.mouseDown = f.mouse;
            engine().raw.mousePos = f.at;
            engine().raw.fingers = f.fingers;
            engine().frame(1.0f / 60);
        }
    }
};

struct Case {
    const char* name;
    bool device, forced;
    std::vector<Frame> frames;
    std::vector<std::string> expected;
};

TEST_F(Touch, MessageSequences) {
    using F = RawInput::Finger;
    // Twenty pixels off centre and still on A: enough for a drag, while a release here still
    // counts as a click.
    const Vec2 nearA = A + Vec2(20, 0);
    // The object pressed first receives the plain messages until the release, wherever the pointer
    // goes, and gets the click only if the release is over it. The Forced messages go instead to
    // the object under the pointer at that moment, ahead of the plain one. Dragging from A to B
    // with forcing on therefore gives B:OnTouchDragForced, then A:OnTouchDrag. A resting finger
    // sends OnTouch each frame, while a resting mouse sends nothing unless forced. A finger that
    // vanishes without a release frame still ends with up and click.
    const Case cases[] = {
        {"desktop tap", false, false, {mouse(A, true), mouse(A, false)},
         {"A:OnTouchDown", "A:OnTouchUp", "A:OnTouchClick"}},
        {"desktop slide off", false, false,
         {mouse(A, true), mouse(nearA, true), mouse(EMPTY, true), mouse(EMPTY, false)},
         {"A:OnTouchDown", "A:OnTouchDrag", "A:OnTouchDrag", "A:OnTouchUp"}},
        {"desktop press A release B", false, false, {mouse(A, true), mouse(B, true), mouse(B, false)},
         {"A:OnTouchDown", "A:OnTouchDrag", "A:OnTouchUp"}},
        {"desktop held still", false, false,
         {mouse(A, true), mouse(A, true), mouse(A, true), mouse(A, true), mouse(A, false)},
         {"A:OnTouchDown", "A:OnTouchUp", "A:OnTouchClick"}},
        {"desktop held still, forced", false, true,
         {mouse(A, true), mouse(A, true), mouse(A, true), mouse(A, false)},
         {"A:OnTouchDownForced", "A:OnTouchDown", "A:OnTouchDragForced", "A:OnTouchDragForced",
          "A:OnTouchUpForced", "A:OnTouchUp", "A:OnTouchClick"}},
        {"desktop forced drag across A, B, C", false, true,
         {mouse(A, true), mouse(B, true), mouse(C, true), mouse(EMPTY, true), mouse(EMPTY, false)},
         {"A:OnTouchDownForced", "A:OnTouchDown", "B:OnTouchDragForced", "A:OnTouchDrag",
          "C:OnTouchDragForced", "A:OnTouchDrag", "A:OnTouchDrag", "A:OnTouchUp"}},
        {"desktop press on nothing, release on A", false, false,
         {mouse(EMPTY, true), mouse(A, true), mouse(A, false)}, {}},
        {"desktop path ignores fingers", false, false,
         {fingers({F{0, A, true}}), fingers({F{0, A, false}})}, {}},
        {"device tap", true, false, {fingers({F{0, A, true}}), fingers({F{0, A, false}})},
         {"A:OnTouchDown", "A:OnTouchUp", "A:OnTouchClick"}},
        {"device resting finger", true, false,
         {fingers({F{0, A, true}}), fingers({F{0, A, true}}), fingers({F{0, A, false}})},
         {"A:OnTouchDown", "A:OnTouch", "A:OnTouchUp", "A:OnTouchClick"}},
        {"device slide off", true, false,
         {fingers({F{0, A, true}}), fingers({F{0, EMPTY, true}}), fingers({F{0, EMPTY, false}})},
         {"A:OnTouchDown", "A:OnTouchDrag", "A:OnTouchUp"}},
        {"device press A release B", true, false,
         {fingers({F{0, A, true}}), fingers({F{0, B, true}}), fingers({F{0, B, false}})},
         {"A:OnTouchDown", "A:OnTouchDrag", "A:OnTouchUp"}},
        {"device two fingers", true, false,
         {fingers({F{0, A, true}, F{1, C, true}}), fingers({F{0, nearA, true}, F{1, C, true}}),
          fingers({F{0, nearA, false}, F{1, C, false}})},
         {"A:OnTouchDown", "C:OnTouchDown", "A:OnTouchDrag", "C:OnTouch", "A:OnTouchUp", "A:OnTouchClick",
          "C:OnTouchUp", "C:OnTouchClick"}},
        {"device cancelled touch", true, false, {fingers({F{0, A, true}}), none()},
         {"A:OnTouchDown", "A:OnTouchUp", "A:OnTouchClick"}},
        {"device forced drag across A, B, C", true, true,
         {fingers({F{0, A, true}}), fingers({F{0, B, true}}), fingers({F{0, C, true}}), fingers({F{0, C, false}})},
         {"A:OnTouchDownForced", "A:OnTouchDown", "B:OnTouchDragForced", "A:OnTouchDrag", "C:OnTouchDragForced",
          "A:OnTouchDrag", "C:OnTouchUpForced", "A:OnTouchUp"}},
        {"device resting forced finger", true, true, {fingers({F{0, B, true}}), fingers({F{0, B, true}})},
         {"B:OnTouchDownForced", "B:OnTouchDown", "B:OnTouchForced", "B:OnTouch"}},
        {"device press on nothing", true, false,
         {fingers({F{0, EMPTY, true}}), fingers({F{0, A, true}}), fingers({F{0, A, false}})}, {}},
        {"device path ignores the mouse", true, false, {mouse(A, true), mouse(A, false)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins with a fresh engine and empty lists, since SetUp() runs just once for
        // the whole table.
        engine().reset();
        got.clear();
        gotAt.clear();
        load(c.device, c.forced);
        play(c.frames);
        // Compares the whole list, so an extra message fails a case as surely as a missing one.
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(Touch, MessagesCarryTheScreenPoint) {
    load(false, false);
    // The last frame moves and releases at once. That gives a single up carrying the release
    // point, with no drag before it.
    play({mouse(A, true), mouse(A + Vec2(5, 7), true), mouse(EMPTY, false)});
    ASSERT_EQ(got, (std::vector<std::string>{"A:OnTouchDown", "A:OnTouchDrag", "A:OnTouchUp"}));
    EXPECT_EQ(gotAt[0], A);
    EXPECT_EQ(gotAt[1], A + Vec2(5, 7));
    EXPECT_EQ(gotAt[2], EMPTY);
}

TEST_F(Touch, DesktopFlagFollowsTheBuildPath) {
    load(true, false);
    EXPECT_FALSE(engine().find("TouchEngine")->get<TouchEngine>()->isDesktop);
    // The same test loads both ways, so the second result can't be left over from the first.
    engine().reset();
    load(false, false);
    EXPECT_TRUE(engine().find("TouchEngine")->get<TouchEngine>()->isDesktop);
}

TEST_F(Touch, CaptureOfARemovedObjectEndsAndTheFingerWorksAgain) {
    using F = RawInput::Finger;
    for (bool device : {true, false}) {
        SCOPED_TRACE(device ? "device" : "desktop");
        engine().reset();
        got.clear();
        load(device, false);
        // Builds the same gesture for either path, so one sequence of steps serves both.
        auto down = [&](Vec2 p, bool d) { return device ? fingers({F{0, p, d}}) : mouse(p, d); };
        play({down(A, true)});
        // Removed while the press is still held, which leaves the touch engine with a capture
        // whose object no longer exists.
        engine().destroy(engine().find("A"));
        // Still the old press: moving over B must not hand it to B, so these three frames add no
        // messages. Only the new press on the next line reaches B.
        play({down(B, true), down(B, true), down(B, false)});  // the removed capture gets nothing
        play({down(B, true), down(B, false)});
        EXPECT_EQ(got, (std::vector<std::string>{"A:OnTouchDown", "B:OnTouchDown", "B:OnTouchUp", "B:OnTouchClick"}));
        auto* te = engine().find("TouchEngine")->get<TouchEngine>();
        // Both kinds of capture must be empty at the end: the list of finger hits and the single
        // desktop object, where an id of zero means none.
        EXPECT_TRUE(te->hits.empty());
        EXPECT_EQ(te->hitObjectDesctop, ObjectId{0});
    }
}

TEST_F(Touch, InactiveObjectsAreNotHit) {
    load(false, false);
    // The object keeps its place in the scene, so only its inactive state can explain the missed
    // tap.
    engine().find("A")->setActive(false);
    play({mouse(A, true), mouse(A, false)});
    EXPECT_TRUE(got.empty());
}

}  // namespace

// Must come before the block below, which uses the lk_class_FwProbe symbol that goes with this
// registration.
LK_CLASS(FwProbe, lk::Component);
// One recorder for every touch message: it learns which one from the operation's name.
[[maybe_unused]] static const bool fwProbeOps = [] {
    // Runs while static objects are initialised, so the operations exist before the first test
    // loads a scene. OnTouchClickForced is listed although no case expects it: if it were sent to
    // a probe, it would be recorded and fail the comparison.
    for (const char* m : {"OnTouchDown", "OnTouchDrag", "OnTouch", "OnTouchUp", "OnTouchClick", "OnTouchDownForced",
                          "OnTouchDragForced", "OnTouchForced", "OnTouchUpForced", "OnTouchClickForced"})
        lk::addOp(lk_class_FwProbe, m, 1, [](lk::Component* c, const Arg& a, const lk::OpInfo& op) {
            // The cast relies on these operations being registered for FwProbe alone. The message
            // name comes from the operation, as the function captures nothing from the loop.
            static_cast<FwProbe*>(c)->rec(op.name, argAs<Vec2>(a));
        });
    // The value itself has no use; it gives the constant something to be initialised with, which
    // is what makes the loop run.
    return true;
}();
