// Listeners and actions of the level framework, wired in scene files to a counter and driven
// by real taps and physics contacts.
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <string>
#include <vector>
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Sprite.h"
#include "scripts/levels/AnimatorSetTrigger.h"
#include "scripts/levels/CollisionListener.h"
#include "scripts/levels/InteractionItem.h"
#include "scripts/levels/ObjectEvents.h"
#include "scripts/levels/SoundClickListener.h"
#include "scripts/levels/TargetTransform.h"
#include "scripts/levels/TouchListener.h"

using namespace lk;

namespace {

// Shared by every FwCounter in the scene, so one list shows the order of calls across objects.
// load() empties it before the scene is read, so messages sent during the first frame are kept.
std::vector<std::string> calls;  // labels and messages in arrival order

// Scene files name this component's operations as callbacks, which works through the registrations
// at the end of the file. hit() stores the bare label, while item() also stores who received the
// message and which object came with it, as in "target:OnItemTouch(item)", with "-" for a null
// object.
struct FwCounter : Component {
    void hit(std::string label) { calls.push_back(label); }
    void item(const char* msg, SceneObject* o) { calls.push_back(object()->name + ":" + msg + "(" + (o ? o->name : "-") + ")"); }
};

// Compares whole strings, so counting "button" leaves out "button2".
int count(const std::string& label) { return (int)std::count(calls.begin(), calls.end(), label); }

class Events : public ::testing::Test {
protected:
    // Capture has to be on before a scene runs, because logged() searches the captured lines only.
    void SetUp() override {
        engine().reset();
        calls.clear();
        log::setCapture(true);
        log::setQuiet(true);
    }
    // Raw input goes back to its default first, so a button still held when a test stops early
    // doesn't reach the next test.
    void TearDown() override {
        engine().raw = RawInput{};
        engine().reset();
        log::setCapture(false);
        log::setQuiet(false);
    }
    // Starts from an empty engine on each call, so a test can load once per table row without
    // settings from the previous row carrying over. The single frame at the end lets the scene run
    // once before the test acts on it.
    void load(const char* file) {
        engine().reset();
        calls.clear();
        log::clearCaptured();
        engine().loadSceneFile(engine().root() + "/tests/scenes/framework/" + file, "FwEvents");
        frames(1);
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine().frame(1.0f / 60);
    }
    // One call is one frame of input. Press, move and release therefore need separate calls; the
    // position and button set here stay in force for later frames until the next call.
    static void mouse(Vec2 p, bool down) {
        engine().raw.mousePos = p;
        engine().raw.mouseDown = down;
        frames(1);
    }
    static void tap(Vec2 p) {
        mouse(p, true);
        mouse(p, false);
    }
    // findAny also returns objects that are switched off, which partState() depends on once the
    // switcher itself is inactive.
    static SceneObject* obj(const char* path) { return engine().findAny(path); }
    // Nothing is checked on the way, so the path must name an object in the loaded scene.
    template <class T> static T* comp(const char* path) { return obj(path)->get<T>(); }
    // Needs the complete line, character for character; a part of a message doesn't match.
    static bool logged(const std::string& line) {
        auto& l = log::captured();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
};

// Screen points that must agree with the object positions in events.json. EMPTY has to stay clear
// of touchable objects, because the slide-off gestures end there.
const Vec2 BUTTON{120, 400}, ONCE{360, 400}, SOUNDER{240, 240}, MUTE{360, 240}, EMPTY{240, 640};

// ---- TouchListener ------------------------------------------------------------------------------

TEST_F(Events, TouchListenerRunsOnItsTrigger) {
    // onTap is the count after a press and release on the button, onSlideOff the count after a
    // press that is released over EMPTY. A release elsewhere still reaches the pressed object as
    // an up but not as a click, hence 1 for OnTouchUp and 0 for OnTouchClick.
    struct Case { TouchMethod trigger; int onTap, onSlideOff; } cases[] = {
        {TouchMethod::OnTouchClick, 1, 0},
        {TouchMethod::OnTouchDown, 1, 1},
        {TouchMethod::OnTouchUp, 1, 1},
        {TouchMethod::OnTouchDrag, 0, 0},  // drags are never a trigger
    };
    for (auto& c : cases) {
        SCOPED_TRACE((int)c.trigger);
        load("events.json");
        comp<TouchListener>("button")->trigger = c.trigger;
        tap(BUTTON);
        EXPECT_EQ(count("button"), c.onTap);
        // Without this the second count would include the tap: the OnTouchDown row would read 2
        // instead of 1.
        calls.clear();
        mouse(BUTTON, true);
        // Ten pixels keep the pointer moving before it leaves, so the drag row sees real movement
        // and still has to count 0.
        mouse(BUTTON + Vec2(10, 0), true);
        mouse(EMPTY, true);
        mouse(EMPTY, false);
        EXPECT_EQ(count("button"), c.onSlideOff);
    }
}

TEST_F(Events, CallbackListRunsInOrder) {
    load("events.json");
    // The second tap shows that the list survives a run and starts again from its first entry.
    tap(BUTTON);
    tap(BUTTON);
    EXPECT_EQ(calls, (std::vector<std::string>{"button", "button2", "button", "button2"}));
}

TEST_F(Events, ClearAfterExecutingRunsOnce) {
    load("events.json");
    tap(ONCE);
    tap(ONCE);
    tap(ONCE);
    EXPECT_EQ(count("once"), 1);
    // The callbacks are removed from the list after the first run, not just skipped on later taps.
    EXPECT_TRUE(comp<TouchListener>("once")->events.empty());
}

TEST_F(Events, TouchableSwitchesTheListener) {
    load("events.json");
    // Sent by name through the object, the way a scene callback would do it. The scene is not
    // reloaded in between, so the second half shows the same listener coming back.
    obj("button")->send("touchableDisable");
    tap(BUTTON);
    EXPECT_EQ(count("button"), 0);
    obj("button")->send("touchableEnable");
    tap(BUTTON);
    EXPECT_EQ(count("button"), 1);
}

// ---- CollisionListener --------------------------------------------------------------------------

TEST_F(Events, CollisionListenerCountsItsKindOfContact) {
    load("contacts.json");
    // Contacts come out of the physics simulation, so each change of position below is followed by
    // some frames in which they can be noticed.
    frames(60);  // the ball lands on the floor and rests there
    SceneObject* x = obj("X");
    x->setPosition({0, 0, 0});
    frames(10);
    // Far enough from the sensor to end the overlap. X goes in and out twice in all, which gives
    // the 2 expected for tEnter, tExit and tEnterX.
    x->setPosition({5, 0, 0});
    frames(5);
    x->setPosition({0.2f, 0, 0});  // in and out again
    frames(5);
    x->setPosition({5, 0, 0});
    frames(5);
    obj("ball")->setActive(false);  // ends the floor contact
    frames(5);

    // Labels starting with t belong to trigger contacts and those with c to solid ones; the As
    // rows listen for the wrong kind and must stay at 0. X spends 10 and then 5 frames inside, so
    // a minimum of 6 stays leaves slack, and 1000 is just a loose ceiling. tExitXOnce stays at 1
    // although X leaves twice.
    struct { const char* label; int min, max; } expect[] = {
        {"tEnter", 2, 2}, {"tExit", 2, 2}, {"tStay", 6, 1000}, {"tAsCollision", 0, 0},
        {"tEnterX", 2, 2}, {"tEnterY", 0, 0}, {"tExitXOnce", 1, 1},
        {"cEnter", 1, 1}, {"cExit", 1, 1}, {"cStay", 20, 1000}, {"cAsTrigger", 0, 0},
        {"cEnterX", 0, 0}, {"cEnterBall", 1, 1},
    };
    for (auto& e : expect) {
        EXPECT_GE(count(e.label), e.min) << e.label;
        EXPECT_LE(count(e.label), e.max) << e.label;
    }
}

TEST_F(Events, CollisionListenerOnActionFiltersByTarget) {
    load("contacts.json");
    auto listeners = obj("sensor")->getAll<CollisionListener>();
    // The indexes below rely on the order of the listeners in the scene file, so a listener added
    // or removed there has to stop the test here.
    ASSERT_EQ(listeners.size(), 7u);
    // Calling OnAction directly leaves physics out and tests the target filter alone. With a
    // target set, both another object and null are turned away.
    listeners[4]->OnAction(obj("Y"));  // targets X
    listeners[4]->OnAction(nullptr);
    EXPECT_EQ(count("tEnterX"), 0);
    listeners[4]->OnAction(obj("X"));
    listeners[0]->OnAction(obj("Y"));  // no target: anything counts
    EXPECT_EQ(count("tEnterX"), 1);
    EXPECT_EQ(count("tEnter"), 1);
}

// ---- ObjectEvents -------------------------------------------------------------------------------

using OE = ObjectEvents;

// Reads the state from the engine parts themselves, so it can confirm what ObjectEvents reports
// about them. A body counts as on when it is not kinematic, the reverse of the flag's own sense.
bool partState(OE::Object o) {
    SceneObject* s = engine().findAny("switcher");
    switch (o) {
        case OE::Object::SceneObject: return s->activeSelf();
        case OE::Object::Sprite: return s->get<Sprite>()->drawn();
        case OE::Object::Collider: return s->get<Collider2D>()->enabled();
        case OE::Object::Body: return !s->get<Rigidbody2D>()->isKinematic();
    }
    // Reached only for a value outside the enumeration.
    return false;
}

TEST_F(Events, ObjectEventsRunAction) {
    const OE::Object parts[] = {OE::Object::SceneObject, OE::Object::Sprite, OE::Object::Collider, OE::Object::Body};
    // Off and On are tried from both states to show that repeating them changes nothing; Swith
    // inverts whichever state it finds. With four parts and six rows, 24 fresh scenes are loaded.
    struct { OE::Action action; bool from, to; } actions[] = {
        {OE::Action::Off, true, false}, {OE::Action::Off, false, false}, {OE::Action::On, false, true},
        {OE::Action::On, true, true},   {OE::Action::Swith, true, false}, {OE::Action::Swith, false, true},
    };
    for (OE::Object part : parts)
        for (auto& a : actions) {
            SCOPED_TRACE(std::to_string((int)part) + " action " + std::to_string((int)a.action) + " from " +
                         std::to_string(a.from));
            load("events.json");
            auto* oe = comp<OE>("switcher");
            oe->targetObject = part;
            oe->targetAction = a.action;
            // Puts the part into the row's starting state. The two assertions after it make sure
            // the start is right both in the engine and in isEnabled(), as a row from false to
            // false would otherwise prove little.
            oe->setState(a.from);
            ASSERT_EQ(partState(part), a.from);
            ASSERT_EQ(oe->isEnabled(), a.from);
            oe->runAction();
            EXPECT_EQ(partState(part), a.to);
            EXPECT_EQ(oe->isEnabled(), a.to);
            // The scene starts with all four parts on, so a part that is not the target must still
            // read true, even when the whole object has been switched off.
            for (OE::Object other : parts)  // nothing else changes
                if (other != part) { EXPECT_TRUE(partState(other)) << (int)other; }
        }
}

TEST_F(Events, ObjectEventsFixedOperationsIgnoreTheTarget) {
    struct { const char* op; OE::Object part; bool to; } cases[] = {
        {"objectOff", OE::Object::SceneObject, false}, {"spriteOff", OE::Object::Sprite, false},
        {"colliderOff", OE::Object::Collider, false},  {"rigidbodyOff", OE::Object::Body, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.op);
        load("events.json");
        auto* oe = comp<OE>("switcher");
        // The target is set to a part other than the one being tested, so an operation that
        // followed targetObject would switch the wrong part and fail.
        oe->targetObject = c.part == OE::Object::Sprite ? OE::Object::Body : OE::Object::Sprite;
        // Looks the operation up by its registered name and calls it on the component, which also
        // works after objectOff has made the object inactive.
        oe->cls()->op(c.op)->call(oe, {});
        EXPECT_EQ(partState(c.part), false);
        std::string on = std::string(c.op);
        // Swaps the last three letters, "Off", for "On": "spriteOff" becomes "spriteOn".
        on.replace(on.size() - 3, 3, "On");
        oe->cls()->op(on)->call(oe, {});
        EXPECT_EQ(partState(c.part), true);
    }
}

TEST_F(Events, ObjectEventsSwitchTwiceRestores) {
    load("events.json");
    auto* oe = comp<OE>("switcher");
    oe->targetObject = OE::Object::Body;
    oe->switchState();
    // The body starts on, so the first switch turns it off, which for a body means kinematic.
    EXPECT_TRUE(comp<Rigidbody2D>("switcher")->isKinematic());
    oe->switchState();
    EXPECT_FALSE(comp<Rigidbody2D>("switcher")->isKinematic());
}

TEST_F(Events, ObjectEventsUnknownTargetAndMissingParts) {
    load("events.json");
    auto* oe = comp<OE>("switcher");
    // The value 7 matches none of the enumeration's parts, as it would if a scene file held a bad
    // number. The query must answer false and log, and the changing calls must leave all four
    // parts alone.
    oe->targetObject = static_cast<OE::Object>(7);
    EXPECT_FALSE(oe->isEnabled());
    EXPECT_TRUE(logged("ObjectActivity: Target - not handled!"));
    oe->turnOff();
    oe->switchState();
    for (auto part : {OE::Object::SceneObject, OE::Object::Sprite, OE::Object::Collider, OE::Object::Body})
        EXPECT_TRUE(partState(part));

    auto* bare = comp<OE>("bare");  // no sprite, collider or body: nothing to switch
    EXPECT_FALSE(bare->isEnabled());
    // Each of these asks for a part that the object lacks and must return without effect; the
    // object itself stays active.
    bare->turnOn();
    bare->spriteOn();
    bare->rigidbodyOff();
    EXPECT_FALSE(bare->isEnabled());
    EXPECT_TRUE(obj("bare")->activeSelf());
}

TEST_F(Events, PlaySoundRestartsTheOwnSourceOrLogs) {
    load("events.json");
    auto* a = comp<AudioSource>("switcher");
    comp<OE>("switcher")->playSound();
    EXPECT_TRUE(a->isPlaying());
    EXPECT_EQ(a->playCount(), 1);
    // Six frames are 0.1 seconds of playback, enough to tell a restart from a sound that simply
    // went on.
    frames(6);
    float t = a->time();
    EXPECT_GT(t, 0.05f);
    comp<OE>("switcher")->playSound();  // from the beginning
    // A lower time shows the jump back to the start, and the count of 2 shows that the call began
    // a new play.
    EXPECT_LT(a->time(), t);
    EXPECT_EQ(a->playCount(), 2);

    comp<OE>("bare")->playSound();
    EXPECT_TRUE(logged("No AudioSource found on object bare"));
}

// ---- AnimatorSetTrigger, SoundClickListener -----------------------------------------------------

TEST_F(Events, AnimatorSetTriggerFiresItsTrigger) {
    load("events.json");
    EXPECT_EQ(comp<Animator>("anim")->currentState(), "idle");
    obj("anim")->send("setTrigger");
    // Twelve frames, or 0.2 seconds, give the animator time to change state and move the object.
    frames(12);
    EXPECT_EQ(comp<Animator>("anim")->currentState(), "up");
    EXPECT_NEAR(obj("anim")->localPosition().y, 4.5f, 1e-4f);
}

TEST_F(Events, SoundClickListenerFlags) {
    // The flags add up: a plain tap with all three set plays on press, release and click, so 3.
    // When the release is off the object the click drops out, so a listener with only onClick set
    // plays 0 times while one with onUp still plays once.
    struct Case { bool down, up, click, touchable; bool slideOff; int plays; } cases[] = {
        {false, false, true, true, false, 1},  // the defaults: a tap plays once
        {true, true, true, true, false, 3},
        {true, false, false, true, false, 1},
        {false, true, false, true, true, 1},   // released off the object: up, no click
        {false, false, true, true, true, 0},
        {true, true, true, false, false, 0},   // not touchable
    };
    for (auto& c : cases) {
        // The distance from the start of the array is the row number, which names the failing
        // case.
        SCOPED_TRACE(std::to_string(&c - cases));
        load("events.json");
        auto* s = comp<SoundClickListener>("sounder");
        s->onDown = c.down;
        s->onUp = c.up;
        s->onClick = c.click;
        if (!c.touchable) obj("sounder")->send("touchableDisable");
        mouse(SOUNDER, true);
        // A middle frame with the button held: it either leaves the object or rests on it, and
        // must not play anything itself.
        mouse(c.slideOff ? EMPTY : SOUNDER, true);
        mouse(c.slideOff ? EMPTY : SOUNDER, false);
        EXPECT_EQ(comp<AudioSource>("sounder")->playCount(), c.plays);
    }
    load("events.json");
    // The listener on this object has no source to play, so the tap must end in a log line.
    tap(MUTE);
    EXPECT_TRUE(logged("No AudioSource found on object mute"));
}

// ---- InteractionItem ----------------------------------------------------------------------------

TEST_F(Events, InteractionItemActsOnTheObjectUnderTheRelease) {
    load("events.json");
    tap({120, 80});  // the item, in front of the target
    // The item hears first, then the object beneath it, and both are handed the item. The item's
    // collider must be enabled afterwards, or the next tap would miss it.
    EXPECT_EQ(calls, (std::vector<std::string>{"item:OnTouchListener(item)", "target:OnItemTouch(item)"}));
    EXPECT_TRUE(comp<Collider2D>("item")->enabled());

    calls.clear();
    tap({360, 80});  // over empty space: nothing is sent
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(comp<Collider2D>("loose")->enabled());

    calls.clear();
    tap({240, 80});  // over an object without a handler: only the item hears of it
    EXPECT_EQ(calls, (std::vector<std::string>{"plainItem:OnTouchListener(plainItem)"}));

    calls.clear();
    // The same point that gave two messages above now gives none, so the flag silences the item's
    // own handler as well as the target's.
    comp<InteractionItem>("item")->isActive = false;
    tap({120, 80});
    EXPECT_TRUE(calls.empty());
}

TEST_F(Events, InteractionItemKeepsADisabledColliderDisabled) {
    load("events.json");
    comp<Collider2D>("item")->setEnabled(false);
    // Called directly because a tap can't reach an object whose collider is off. The collider has
    // to keep the state it had, so simply enabling it at the end would fail here.
    comp<InteractionItem>("item")->OnTouchUp({120, 80});
    EXPECT_EQ(calls, (std::vector<std::string>{"item:OnTouchListener(item)", "target:OnItemTouch(item)"}));
    EXPECT_FALSE(comp<Collider2D>("item")->enabled());
}

// ---- TargetTransform ----------------------------------------------------------------------------

TEST_F(Events, TargetTransformPlacesRelativeToTheNewParent) {
    struct Case {
        // The last row sets rotation without scale, so the two flags are shown to work
        // independently and not just together.
        bool withParent, rot, scale;
    } cases[] = {{false, false, false}, {true, false, false}, {true, true, true}, {false, true, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(&c - cases));
        load("events.json");
        SceneObject* o = obj("O");
        auto* tt = comp<TargetTransform>("O");
        tt->position = {0.5f, 0, 0};
        tt->isRotation = c.rot;
        tt->rotation = {0, 0, 45};
        tt->isScale = c.scale;
        tt->scale = {0.5f, 0.5f, 1};
        tt->parentTransform = c.withParent ? obj("P") : nullptr;
        // Taken before the move, since changing the parent would alter these world values unless
        // the component makes up for it.
        Quat worldRot = o->rotation();
        Vec3 worldScale = o->lossyScale();
        obj("O")->send("execute");
        EXPECT_EQ(o->parent(), c.withParent ? obj("P") : nullptr);
        EXPECT_NEAR(o->localPosition().x, 0.5f, 1e-4f);
        EXPECT_NEAR(o->localPosition().y, 0.0f, 1e-4f);
        // Worked through: local (0.5, 0) doubled is (1, 0), turned 90 degrees is (0, 1), and added
        // to (1, 2) gives (1, 3).
        if (c.withParent) {  // P at (1, 2) turned 90 degrees and doubled: local x runs up the screen
            EXPECT_NEAR(o->position().x, 1.0f, 1e-4f);
            EXPECT_NEAR(o->position().y, 3.0f, 1e-4f);
        }
        // A requested rotation is local to the new parent. Otherwise the world rotation must
        // survive, and the dot product of two equal unit quaternions is 1.
        if (c.rot) EXPECT_NEAR(o->localEuler().z, 45.0f, 1e-3f);
        else EXPECT_NEAR(glm::dot(o->rotation(), worldRot), 1.0f, 1e-4f) << "world rotation kept";
        if (c.scale) EXPECT_NEAR(o->localScale().x, 0.5f, 1e-5f);
        else EXPECT_NEAR(o->lossyScale().x, worldScale.x, 1e-4f) << "world scale kept";
    }
}

}  // namespace

LK_CLASS(FwCounter, lk::Component);
LK_OPS(FwCounter, hit);
// item() needs the message name as well as the object, so these two operations are small functions
// that supply the name and unpack the argument as a SceneObject pointer.
LK_OP_FN(FwCounter, "OnItemTouch", 1, [](FwCounter& f, const Arg& a) { f.item("OnItemTouch", argAs<SceneObject*>(a)); });
LK_OP_FN(FwCounter, "OnTouchListener", 1, [](FwCounter& f, const Arg& a) { f.item("OnTouchListener", argAs<SceneObject*>(a)); });
