// Gesture listeners through real input: raw mouse, finger, key and acceleration states frame by
// frame, the touch engine's dispatch, and the callback lists of the scene files.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Sprite.h"
#include "scripts/levels/AccelerometerListener.h"
#include "scripts/levels/DragListener.h"
#include "scripts/levels/ShakeListener.h"
#include "scripts/levels/SwipeListener.h"
#include "scripts/levels/WipeListener.h"
#include "scripts/levels/anim/TweenContinuousRotation.h"

using namespace lk;

namespace {

std::vector<std::string> hits;  // callback entries run, in order
int shakeMessages = 0;          // OnShake messages received
int physicsSteps = 0;

struct GsCounter : Component {
    void hit(std::string what) { hits.push_back(what); }
};
struct GsShakeProbe : Component {
    void OnShake() { ++shakeMessages; }
};
struct GsStepCounter : Component {
    void fixedUpdate() override { ++physicsSteps; }
};

const float DT = 1.0f / 60;
// Frames of exactly one physics step each, for listeners that sample once per step.
const float STEP = 0.02f;

class Gestures : public ::testing::Test {
protected:
    void SetUp() override {
        engine().reset();
        engine().raw = RawInput{};
        log::setQuiet(true);  // "Shake" and wipe steps would flood the output
        hits.clear();
        shakeMessages = 0;
        physicsSteps = 0;
    }
    void TearDown() override {
        engine().raw = RawInput{};
        engine().devicePath = false;
        log::setCapture(false);
        log::setQuiet(false);
        engine().reset();
    }
    void load(const std::string& file, bool device = false) {
        engine().devicePath = device;
        engine().loadSceneFile(engine().root() + "/tests/scenes/gestures/" + file + ".json", "Gs" + file);
        engine().frame(DT);
    }
    static SceneObject* obj(const char* name) {
        SceneObject* o = engine().find(name);
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
    static void frames(int n, float dt = DT) {
        for (int i = 0; i < n; ++i) engine().frame(dt);
    }
    // Press at the first point, hold through the others, release at the last; mouse or finger.
    static void stroke(const std::vector<Vec2>& path, bool device) {
        auto& raw = engine().raw;
        for (const Vec2& p : path) {
            if (device) raw.fingers = {{0, p, true}};
            else raw.mouseDown = true, raw.mousePos = p;
            engine().frame(DT);
        }
        if (device) raw.fingers = {{0, path.back(), false}};
        else raw.mouseDown = false;
        engine().frame(DT);
        raw.fingers.clear();
        engine().frame(DT);
    }
};

void expectNear(Vec3 got, Vec3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// Degrees of the object's local turn about z, in (-180, 180].
float zTurn(SceneObject* o) {
    Vec3 x = o->localRotation() * Vec3(1, 0, 0);
    return glm::degrees(std::atan2(x.y, x.x));
}

// ---------------------------------------------------------------------------------------------
// Drag

TEST_F(Gestures, DragFollowsThePointerWithLocksAndArea) {
    struct Case {
        const char* name;
        const char* object;
        bool lockX, lockY, device;
        std::vector<Vec2> path;
        Vec3 expected;
    };
    // free starts at world (-1.5, 2, 0.5) = screen (120, 560); boxed at (1.5, 2, 0) = (360, 560),
    // area x 0.5 .. 2.5, y 1.5 .. 2.5. Grabbing 10 px off centre keeps that offset.
    const Case cases[] = {
        {"free follows", "free", false, false, false, {{130, 570}, {170, 530}, {210, 490}}, {-0.5f, 1, 0.5f}},
        {"free follows a finger", "free", false, false, true, {{130, 570}, {170, 530}, {210, 490}}, {-0.5f, 1, 0.5f}},
        // the pointer at the top right corner would put half the box off the screen
        {"free near the corner stays whole on the screen", "free", false, false, false, {{120, 560}, {470, 790}}, {2.5f, 4.5f, 0.5f}},
        {"free past the screen edge", "free", false, false, true, {{120, 560}, {-200, 900}}, {-2.5f, 4.5f, 0.5f}},
        {"free dropped on the bar rests above it", "free", false, false, false, {{120, 560}, {120, 20}}, {-1.5f, -3.25f, 0.5f}},
        {"free lockY on the bar keeps y", "free", false, true, false, {{120, 560}, {470, 20}}, {2.5f, 2, 0.5f}},
        {"free lockX keeps x", "free", true, false, false, {{130, 570}, {210, 490}}, {-1.5f, 1, 0.5f}},
        {"free lockY keeps y", "free", false, true, false, {{130, 570}, {210, 490}}, {-0.5f, 2, 0.5f}},
        {"free both locks", "free", true, true, false, {{130, 570}, {210, 490}}, {-1.5f, 2, 0.5f}},
        {"boxed inside the area", "boxed", false, false, false, {{360, 560}, {380, 580}}, {1.75f, 2.25f, 0}},
        {"boxed clamped up right", "boxed", false, false, false, {{360, 560}, {460, 700}}, {2.5f, 2.5f, 0}},
        {"boxed clamped down left", "boxed", false, false, false, {{360, 560}, {200, 420}}, {0.5f, 1.5f, 0}},
        {"boxed lockX: only y clamped", "boxed", true, false, false, {{360, 560}, {460, 700}}, {1.5f, 2.5f, 0}},
        {"boxed lockY: only x clamped", "boxed", false, true, true, {{360, 560}, {200, 420}}, {0.5f, 2, 0}},
    };
    for (const Case& c : cases) {
        SetUp();
        load("drag", c.device);
        SceneObject* o = obj(c.object);
        auto* d = o->get<DragListener>();
        d->lockX = c.lockX;
        d->lockY = c.lockY;
        stroke(c.path, c.device);
        expectNear(o->position(), c.expected, c.name);
    }
}

TEST_F(Gestures, DragAreaStaysWhereTheObjectWasCreated) {
    load("drag");
    SceneObject* o = obj("boxed");
    // Drop it at the right edge of its area, then drag another world unit right: still the edge.
    stroke({{360, 560}, {440, 560}}, false);
    expectNear(o->position(), {2.5f, 2, 0}, "first drop");
    stroke({{440, 560}, {520, 560}}, false);
    expectNear(o->position(), {2.5f, 2, 0}, "second drag");
    // Back left from the drop point: the area reaches 2 units left of it, not 1.
    stroke({{440, 560}, {200, 560}}, false);
    expectNear(o->position(), {0.5f, 2, 0}, "dragged back");
    EXPECT_EQ(o->get<DragListener>()->startPosition(), Vec2(1.5f, 2));
}

TEST_F(Gestures, DragDoesNothingWithoutTouchOrCollider) {
    load("drag");
    SceneObject* o = obj("free");
    o->get<DragListener>()->isTouch = false;
    stroke({{120, 560}, {200, 480}}, false);
    expectNear(o->position(), {-1.5f, 2, 0.5f}, "isTouch off");

    o->get<DragListener>()->isTouch = true;
    auto& raw = engine().raw;
    raw.mouseDown = true, raw.mousePos = {120, 560};
    engine().frame(DT);
    o->get<Collider2D>()->setEnabled(false);  // switched off mid-drag
    raw.mousePos = {200, 480};
    frames(2);
    raw.mouseDown = false;
    frames(1);
    expectNear(o->position(), {-1.5f, 2, 0.5f}, "collider off");
}

TEST_F(Gestures, DragKeepsTheOffsetFromEachNewTouchDown) {
    load("drag");
    SceneObject* o = obj("free");
    stroke({{120, 560}, {200, 560}}, false);  // one unit right
    expectNear(o->position(), {-0.5f, 2, 0.5f}, "first");
    // Grab it at its right edge this time: the object must not jump to the pointer.
    stroke({{230, 560}, {230, 480}}, false);
    expectNear(o->position(), {-0.5f, 1, 0.5f}, "second");
}

// ---------------------------------------------------------------------------------------------
// Rotate

TEST_F(Gestures, RotateTurnsByTheAngleSweptAroundTheObject) {
    struct Case {
        const char* name;
        const char* object;
        std::vector<Vec2> path;
        float expected;  // degrees about z
    };
    // wheel centre on screen (240, 240), tilted (starting at 30 degrees) at (240, 560).
    const Case cases[] = {
        {"quarter turn counter-clockwise", "wheel", {{290, 240}, {285, 260}, {240, 290}}, 90},
        {"quarter turn clockwise", "wheel", {{290, 240}, {240, 190}}, -90},
        {"eighth turn, different radius", "wheel", {{280, 240}, {300, 300}}, 45},
        {"half turn", "wheel", {{290, 240}, {240, 290}, {200, 240}}, 180},
        {"finger leaves the object", "wheel", {{290, 240}, {240, 440}}, 90},
        {"adds to the start rotation", "tilted", {{290, 560}, {240, 610}}, 120},
        {"grabbed on the pivot: no turn", "wheel", {{240, 240}, {300, 300}}, 0},
    };
    for (const Case& c : cases) {
        for (bool device : {false, true}) {
            SetUp();
            load("rotate", device);
            SceneObject* o = obj(c.object);
            stroke(c.path, device);
            float got = zTurn(o);
            float diff = std::remainder(got - c.expected, 360.0f);
            EXPECT_NEAR(diff, 0, 1e-3f) << c.name << (device ? " (device)" : " (desktop)") << " got " << got;
            Vec3 axis = o->localRotation() * Vec3(0, 0, 1);
            EXPECT_NEAR(axis.z, 1, 1e-5f) << c.name << ": turned out of the screen plane";
        }
    }
}

TEST_F(Gestures, RotateStartsFromTheCurrentTurnAndStopsWithTheCollider) {
    load("rotate");
    SceneObject* o = obj("wheel");
    stroke({{290, 240}, {240, 290}}, false);
    stroke({{290, 240}, {240, 290}}, false);
    EXPECT_NEAR(std::fabs(zTurn(o)), 180, 1e-3f);
    auto& raw = engine().raw;
    raw.mouseDown = true, raw.mousePos = {290, 240};
    engine().frame(DT);
    o->get<Collider2D>()->setEnabled(false);
    raw.mousePos = {240, 290};
    frames(2);
    raw.mouseDown = false;
    frames(1);
    EXPECT_NEAR(std::fabs(zTurn(o)), 180, 1e-3f);
}

// ---------------------------------------------------------------------------------------------
// Swipe

TEST_F(Gestures, SwipeDirections) {
    struct Case {
        Vec2 d;             // pixels from the press at (240, 400)
        const char* match;  // direction whose list runs, or "" for none
    };
    const Case cases[] = {
        {{100, 0}, "RIGHT"},   {{-100, 0}, "LEFT"},    {{0, -100}, "DOWN"},
        {{0, 100}, ""},        // straight up is angle 0: no sector
        {{1, 100}, "UP"},      {{-1, 100}, "UP"},      // just either side of straight up
        {{50, 50}, "UP"},      // 45
        {{50, -50}, "RIGHT"},  // 135
        {{-50, -50}, "DOWN"},  // 225
        {{-50, 50}, "LEFT"},   // 315
        {{51, 50}, "RIGHT"},   {{-51, -50}, "LEFT"},  {{50, -51}, "DOWN"}, {{-50, 51}, "UP"},
        {{30, 40}, ""},        // exactly 50 pixels: too short
        {{0, -50}, ""},        {{-50, 0}, ""},         {{48, 10}, ""},
        {{30, -40.5f}, "DOWN"}, {{-50.5f, 0}, "LEFT"},
        {{0, -300}, "DOWN"},   // released far below the pad: the up still comes to the pad
    };
    for (const Case& c : cases) {
        for (bool device : {false, true}) {
            SetUp();
            load("swipe", device);
            const Vec2 from{240, 400};
            stroke({from, from + c.d * 0.5f, from + c.d}, device);
            std::vector<std::string> want;
            if (*c.match) want.push_back(c.match);
            std::string label = "d=(" + std::to_string(c.d.x) + ", " + std::to_string(c.d.y) + ")" +
                                (device ? " device" : " desktop");
            EXPECT_EQ(hits, want) << label;
            EXPECT_EQ(shakeMessages, (int)want.size()) << label;
        }
    }
}

TEST_F(Gestures, SwipeUsesItsOwnTouchDownAndCanRunOnce) {
    load("swipe");
    // Two swipes in a row each count from their own press.
    stroke({{240, 400}, {340, 400}}, false);
    stroke({{340, 400}, {340, 250}}, false);
    EXPECT_EQ(hits, (std::vector<std::string>{"RIGHT", "DOWN"}));
    hits.clear();
    // A list with clearAfterExecuting runs for the first matching swipe only.
    stroke({{150, 740}, {300, 740}}, false);
    stroke({{150, 740}, {300, 740}}, false);
    EXPECT_EQ(hits, (std::vector<std::string>{"once"}));
}

TEST_F(Gestures, SwipeSectorBoundariesAreExact) {
    // Diagonals of any length sit on the boundary: they must not wobble between sectors.
    for (float s : {36.0f, 70.0f, 123.456f, 1000.0f, 77777.7f}) {
        SwipeListener::Direction d;
        ASSERT_TRUE(SwipeListener::directionOf({s, s}, d)) << s;
        EXPECT_EQ(d, SwipeListener::Direction::UP) << s;
        ASSERT_TRUE(SwipeListener::directionOf({s, -s}, d));
        EXPECT_EQ(d, SwipeListener::Direction::RIGHT) << s;
        ASSERT_TRUE(SwipeListener::directionOf({-s, -s}, d));
        EXPECT_EQ(d, SwipeListener::Direction::DOWN) << s;
        ASSERT_TRUE(SwipeListener::directionOf({-s, s}, d));
        EXPECT_EQ(d, SwipeListener::Direction::LEFT) << s;
    }
}

// ---------------------------------------------------------------------------------------------
// Shake

struct ShakeCase {
    const char* name;
    std::vector<std::pair<int, Vec3>> phases;  // physics steps to hold each acceleration
    int shakes;                                 // of "phone" (defaults)
};

TEST_F(Gestures, ShakeThresholdAgainstTheSmoothedValue) {
    const Vec3 still{0, 0, -1};
    // After a long rest the smoothed value sits on the rest value; the step that sees a jump
    // a finds a change of a * 59/60 (the filter already took 1/60 of it).
    const ShakeCase cases[] = {
        {"still forever", {{600, still}}, 0},
        {"spike of 2.04 g on x", {{400, still}, {1, {2.04f, 0, -1}}, {60, still}}, 1},
        {"spike of 2.03 g on x", {{400, still}, {1, {2.03f, 0, -1}}, {60, still}}, 0},
        {"jump of exactly 2 g on y, held", {{400, still}, {120, {0, 2, -1}}}, 0},
        {"spike down on y", {{400, still}, {1, {0, -2.2f, -1}}, {60, still}}, 1},
        {"spike on z", {{400, still}, {1, {0, 0, 1.1f}}, {60, still}}, 1},
        {"three axes in one step", {{400, still}, {1, {3, 3, -4}}, {60, still}}, 3},
        {"back and forth", {{400, still}, {1, {2.5f, 0, -1}}, {30, still}, {1, {-2.5f, 0, -1}}, {60, still}}, 2},
        // 2.5 * (59/60)^k stays at 2 or more for k = 1 .. 13
        {"held jump of 2.5 g: until the filter catches up", {{400, still}, {60, {2.5f, 0, -1}}}, 13},
        {"tilted, held still", {{600, {0.7f, 0.7f, -0.1f}}}, 0},
    };
    for (const ShakeCase& c : cases) {
        SetUp();
        load("shake");
        for (auto& [n, a] : c.phases) {
            engine().raw.acceleration = a;
            frames(n, STEP);
        }
        int phone = (int)std::count(hits.begin(), hits.end(), "shake");
        EXPECT_EQ(phone, c.shakes) << c.name;
        EXPECT_EQ(shakeMessages, c.shakes) << c.name;
    }
}

TEST_F(Gestures, ShakeFilterStartsFromZero) {
    // The smoothed value starts at (0, 0, 0): a device lying face up (z -1) first reads a change
    // of 1 - f g. With a 0.1 s kernel (f = 1/6) that is 0.83 g, over the 0.8 g that "slow"
    // needs; the default listener (2 g) stays quiet.
    load("shake");
    frames(60, STEP);
    EXPECT_EQ(std::count(hits.begin(), hits.end(), "slow"), 1);
    EXPECT_EQ(std::count(hits.begin(), hits.end(), "shake"), 0);
    EXPECT_NEAR(obj("slow")->get<ShakeListener>()->smoothed().z, -1, 1e-3f);
    EXPECT_GT(obj("phone")->get<ShakeListener>()->smoothed().z, -0.7f);  // 1/60 a step: still on its way
}

TEST_F(Gestures, ShakeWritesTheLogAndCanBeUsedUp) {
    log::setCapture(true);
    load("shake");
    frames(400, STEP);
    log::clearCaptured();
    hits.clear();
    engine().raw.acceleration = {2.5f, 0, -1};
    frames(1, STEP);
    engine().raw.acceleration = {0, 0, -1};
    frames(30, STEP);
    EXPECT_EQ(hits, (std::vector<std::string>{"shake", "once", "slow"}));
    EXPECT_EQ(obj("once")->get<ShakeListener>(), nullptr);  // removed itself
    EXPECT_EQ(std::count(log::captured().begin(), log::captured().end(), "Shake"), 3);
    hits.clear();
    engine().raw.acceleration = {-2.5f, 0, -1};
    frames(1, STEP);
    engine().raw.acceleration = {0, 0, -1};
    frames(30, STEP);
    EXPECT_EQ(hits, (std::vector<std::string>{"shake", "slow"}));
}

TEST_F(Gestures, ShakeDisabledOrByKeys) {
    load("shake");
    frames(400, STEP);
    hits.clear();
    obj("phone")->get<ShakeListener>()->setEnabled(false);
    engine().raw.acceleration = {2.5f, 0, -1};
    frames(1, STEP);
    engine().raw.acceleration = {0, 0, -1};
    frames(30, STEP);
    EXPECT_EQ(hits, (std::vector<std::string>{"once", "slow"}));  // the others still shook
    EXPECT_EQ(shakeMessages, 0);

    // Ctrl+T shakes once per press, whatever the frame rate does to the physics steps.
    obj("phone")->get<ShakeListener>()->setEnabled(true);
    frames(60);
    hits.clear();
    auto& keys = engine().raw.keysHeld;
    keys = {"t"};
    frames(5);
    keys = {"ctrl"};
    frames(5);
    EXPECT_EQ(std::count(hits.begin(), hits.end(), "shake"), 0);
    for (int press = 0; press < 3; ++press) {
        keys = {"ctrl", "t"};
        frames(10);  // held: one press
        keys = {"ctrl"};
        engine().frame(DT);
    }
    frames(5, STEP);
    EXPECT_EQ(std::count(hits.begin(), hits.end(), "shake"), 3);
    keys = {"ctrl", "t"};
    engine().frame(0);  // frames without a physics step
    keys = {"ctrl"};
    engine().frame(0);
    EXPECT_EQ(std::count(hits.begin(), hits.end(), "shake"), 3);
    frames(3);
    EXPECT_EQ(std::count(hits.begin(), hits.end(), "shake"), 4);
}

// ---------------------------------------------------------------------------------------------
// Wipe

TEST_F(Gestures, WipeStepsTowardsTheTargetThenCompletes) {
    struct Case {
        const char* object;
        float x;                        // screen x of its centre
        std::vector<float> alphas;      // after each drag message
        int completesAt;                // 1-based drag message that runs the list
        bool material;
    };
    const Case cases[] = {
        {"glass", 80, {0.75f, 0.5f, 0.25f, 0, 0, 0, 0}, 5, false},
        {"fog", 200, {0.75f, 0.5f, 0.3f, 0, 0}, 4, false},
        {"paint", 320, {0.4f, 0.8f, 1, 1, 1}, 4, true},
        {"forced", 440, {0.5f, 0, 0, 0}, 3, false},
    };
    for (const Case& c : cases) {
        SetUp();
        load("wipe");
        SceneObject* o = obj(c.object);
        Sprite* s = o->get<Sprite>();
        const Color before = s->color, beforeMat = s->materialColor;
        auto& raw = engine().raw;
        raw.mouseDown = true, raw.mousePos = {c.x, 400};
        engine().frame(DT);  // press: no drag yet
        ASSERT_FALSE(o->get<WipeListener>()->complete()) << c.object;
        for (size_t i = 0; i < c.alphas.size(); ++i) {
            raw.mousePos = {c.x + float(i % 2 ? 0 : 2), 400};  // a rub: moves every frame
            engine().frame(DT);
            const Color now = c.material ? s->materialColor : s->color;
            const Color other = c.material ? s->color : s->materialColor;
            const Color was = c.material ? beforeMat : before;
            EXPECT_FLOAT_EQ(now.a, c.alphas[i]) << c.object << " drag " << i + 1;
            EXPECT_EQ(Vec3(now.r, now.g, now.b), Vec3(was.r, was.g, was.b)) << c.object;
            EXPECT_EQ(other, c.material ? before : beforeMat) << c.object << ": the other colour changed";
            const int want = int(i + 1) >= c.completesAt ? 1 : 0;
            EXPECT_EQ((int)std::count(hits.begin(), hits.end(), c.object), want) << c.object << " drag " << i + 1;
        }
        EXPECT_TRUE(o->get<WipeListener>()->complete()) << c.object;
        EXPECT_EQ(hits.size(), 1u) << c.object << ": only its own list ran";
        raw.mouseDown = false;
        engine().frame(DT);
    }
}

TEST_F(Gestures, WipeHeldStillOnlyTheForcedOneProgresses) {
    load("wipe");
    auto& raw = engine().raw;
    // Held still: no plain drags, but a forced drag every frame.
    for (float x : {80.0f, 440.0f}) {
        raw.mouseDown = true, raw.mousePos = {x, 400};
        frames(4);
        raw.mouseDown = false;
        frames(1);
    }
    EXPECT_FLOAT_EQ(obj("glass")->get<Sprite>()->color.a, 1);
    EXPECT_EQ(hits, (std::vector<std::string>{"forced"}));
}

TEST_F(Gestures, WipeLogsEachStep) {
    log::setCapture(true);
    log::clearCaptured();
    load("wipe");
    auto& raw = engine().raw;
    raw.mouseDown = true, raw.mousePos = {80, 400};
    engine().frame(DT);
    for (float x : {82.0f, 84.0f}) {
        raw.mousePos = {x, 400};
        engine().frame(DT);
    }
    std::vector<std::string> steps;
    for (auto& l : log::captured())
        if (l == "0.75" || l == "0.5") steps.push_back(l);
    EXPECT_EQ(steps, (std::vector<std::string>{"0.75", "0.5"}));
}

// ---------------------------------------------------------------------------------------------
// Tilt

TEST_F(Gestures, TiltForceOnBothPaths) {
    struct Case {
        const char* name;
        bool device;
        std::set<std::string> keys;
        Vec3 accel;
        Vec2 ball, upright;  // force of the frame
    };
    const Vec3 flat{0, 0, -1};
    const Case cases[] = {
        {"desktop nothing held", false, {}, {0.5f, 0.5f, -1}, {0, 0}, {0, 0}},
        {"desktop left", false, {"left"}, flat, {-2, 0}, {0, 0}},
        {"desktop right", false, {"right"}, flat, {2, 0}, {0, 0}},
        {"desktop right wins", false, {"left", "right"}, flat, {2, 0}, {0, 0}},
        {"desktop up", false, {"up"}, flat, {0, 2}, {0, 2}},
        {"desktop down wins", false, {"up", "down"}, flat, {0, -2}, {0, -2}},
        {"desktop left and up", false, {"left", "up"}, flat, {-2, 2}, {0, 2}},
        {"device flat", true, {"left"}, flat, {0, 0}, {0, 0}},
        {"device tilted", true, {"right", "up"}, {0.5f, -0.25f, -0.8f}, {1, -0.5f}, {0, -0.5f}},
        {"device upside down", true, {}, {-1, 1, 0}, {-2, 2}, {0, 2}},
    };
    for (const Case& c : cases) {
        SetUp();
        load("tilt", c.device);
        engine().raw.keysHeld = c.keys;
        engine().raw.acceleration = c.accel;
        frames(30);
        auto* ball = obj("ball");
        auto* upright = obj("upright");
        EXPECT_EQ(ball->get<AccelerometerListener>()->currentForce(), c.ball) << c.name;
        EXPECT_EQ(upright->get<AccelerometerListener>()->currentForce(), c.upright) << c.name;
        // The bodies actually move that way.
        for (auto [o, f] : {std::pair{ball, c.ball}, std::pair{upright, c.upright}}) {
            Vec2 v = o->get<Rigidbody2D>()->velocity;
            for (int k = 0; k < 2; ++k) {
                if (f[k] == 0) EXPECT_NEAR(v[k], 0, 1e-6f) << c.name << " " << o->name << " axis " << k;
                else EXPECT_GT(v[k] * f[k], 0) << c.name << " " << o->name << " axis " << k;
            }
        }
    }
}

TEST_F(Gestures, TiltLetGoStopsPushing) {
    load("tilt");
    engine().raw.keysHeld = {"right"};
    frames(30);
    Vec2 v = obj("ball")->get<Rigidbody2D>()->velocity;
    EXPECT_GT(v.x, 0);
    engine().raw.keysHeld = {};
    frames(30);
    EXPECT_EQ(obj("ball")->get<AccelerometerListener>()->currentForce(), Vec2(0, 0));
    EXPECT_NEAR(obj("ball")->get<Rigidbody2D>()->velocity.x, v.x, 0.1f);  // coasts, no more push
}

// ---------------------------------------------------------------------------------------------
// Continuous rotation

TEST_F(Gestures, ContinuousRotationPerStepPlayAndStop) {
    load("spin");
    SceneObject* fan = obj("fan");
    SceneObject* idle = obj("idle");
    auto turned = [](SceneObject* o) { return std::remainder(zTurn(o), 360.0f); };
    physicsSteps = 0;
    Quat start = fan->localRotation();
    frames(10);
    const int n = physicsSteps;
    ASSERT_GT(n, 5);
    Quat expect = start;
    for (int i = 0; i < n; ++i) expect = expect * eulerToQuat({0, 0, 3});
    EXPECT_NEAR(std::fabs(glm::dot(fan->localRotation(), expect)), 1, 1e-5f);
    EXPECT_NEAR(turned(idle), 0, 1e-5f);

    fan->send("stop");
    const float held = turned(fan);
    frames(20);
    EXPECT_NEAR(turned(fan), held, 1e-5f);
    fan->send("play");
    physicsSteps = 0;
    frames(20);
    EXPECT_NEAR(std::remainder(turned(fan) - held - 3.0f * physicsSteps, 360.0f), 0, 1e-2f);

    // Switched on by a callback list target, and halted by disabling the component.
    idle->send("play");
    frames(10);
    EXPECT_GT(std::fabs(turned(idle)), 1);
    idle->get<TweenContinuousRotation>()->setEnabled(false);
    const float idleHeld = turned(idle);
    frames(10);
    EXPECT_NEAR(turned(idle), idleHeld, 1e-5f);
}

TEST_F(Gestures, ContinuousRotationTurnsAboutTheObjectsOwnAxes) {
    load("spin");
    SceneObject* o = obj("flipped");
    const Vec3 ownZ = o->localRotation() * Vec3(0, 0, 1);
    const Vec3 ownX0 = o->localRotation() * Vec3(1, 0, 0);
    frames(20);
    // Spinning about its own z: that axis stays put while its x axis sweeps around it.
    expectNear(o->localRotation() * Vec3(0, 0, 1), ownZ, "own z axis");
    EXPECT_LT(glm::dot(o->localRotation() * Vec3(1, 0, 0), ownX0), 0.99f);
}

}  // namespace

LK_CLASS(GsCounter, lk::Component);
LK_OPS(GsCounter, hit);
LK_CLASS(GsShakeProbe, lk::Component);
LK_OPS(GsShakeProbe, OnShake);
LK_CLASS(GsStepCounter, lk::Component);
