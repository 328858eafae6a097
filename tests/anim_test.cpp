// Animation: state machine transitions, freezing when disabled, clip events, stepped tracks
// on children, clips built by code, and the load errors of the scene-file form.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include <unistd.h>
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneLoader.h"

using namespace lk;

namespace {
// Filled by A_Probe in firing order and shared by every test in the process, so a test that
// compares it has to clear it first. Entries read "object:handler", for example "camel:onHalf",
// which tells one object's events from another's.
std::vector<std::string> g_events;

// LATCHKEY_ROOT wins over the source directory compiled in, so the binary can run against another
// tree. Being set is enough: an empty value is still used, because only null falls through.
std::string root() {
    const char* r = std::getenv("LATCHKEY_ROOT");
    return r ? r : LK_SOURCE_DIR;
}
}  // namespace

// Receives clip events by name.
struct A_Probe : Component {
    void onStart() { g_events.push_back(object()->name + ":onStart"); }
    void onHalf() { g_events.push_back(object()->name + ":onHalf"); }
    void onArrive() { g_events.push_back(object()->name + ":onArrive"); }
};
LK_CLASS(A_Probe, lk::Component);
// Clips refer to these handlers by text, here and in the scene JSON of AnimLoadTest, so renaming a
// handler means changing those strings too.
LK_OPS(A_Probe, onStart, onHalf, onArrive);

namespace {

// One fixed step for the whole file. Tolerances below are chosen against it: a clip moving 3 units
// in a second travels about 0.05 per frame.
constexpr float kFrame = 1.0f / 60;

void frames(int n) {
    for (int i = 0; i < n; ++i) engine().frame(kFrame);
}
// Rounds to the nearest frame, since the float quotient can land just below a whole number and a
// plain cast would then lose a frame. 0.7 s gives 42 frames, 0.25 s gives 15.
void seconds(float s) { frames((int)std::lround(s / kFrame)); }

// Holds pointers into the scene loaded last. They go out of date when the engine is reset, so a
// new load has to look them up again, as SetUp does.
struct CamelFixture : ::testing::Test {
    SceneObject* camel = nullptr;
    SceneObject* rope = nullptr;
    Animator* anim = nullptr;
    void SetUp() override {
        // The reset comes before the load so that "camel" is found in the new scene and no state,
        // parameter or pose is carried over from an earlier test.
        engine().reset();
        g_events.clear();
        engine().loadSceneFile(root() + "/tests/scenes/anim/machine.json");
        camel = engine().find("camel");
        ASSERT_NE(camel, nullptr);
        rope = camel->findChild("rope_end");
        anim = camel->get<Animator>();
        ASSERT_NE(anim, nullptr);
    }
};

TEST_F(CamelFixture, ShorthandsMergeIntoOneAnimatorStartingInItsStartState) {
    // The scene's separate animation entries must end up in one component, otherwise the clips and
    // the states that use them would sit on different animators.
    EXPECT_EQ(camel->getAll<Animator>().size(), 1u);
    // Read before any frame has run, so the start state has to be in place once loading is done.
    EXPECT_EQ(anim->currentState(), "idle");
    EXPECT_EQ(anim->clips.size(), 2u);
    // "on" and "when" triggers are declared on their own
    EXPECT_TRUE(anim->hasParam("goCamel"));
    EXPECT_TRUE(anim->hasParam("poke"));
}

// One row: act changes a freshly loaded animator, two frames run, then the state and both triggers
// are compared.
struct TransitionCase {
    const char* name;
    std::function<void(Animator&)> act;
    const char* expectState;
    const char* leftTrigger;  // a trigger that must still be set afterwards, or null
};

TEST_F(CamelFixture, TransitionsTable) {
    // The numeric rows stand on both sides of their bound: count 2 stays in idle while 3 leaves,
    // and heat 0.49 stays while exactly 0.5 leaves. The last row shows that setting an undeclared
    // name neither throws nor moves the machine.
    const std::vector<TransitionCase> cases{
        {"trigger from the state", [](Animator& a) { a.setTrigger("poke"); }, "poked", nullptr},
        {"trigger from any state", [](Animator& a) { a.play("poked"); a.setTrigger("goCamel"); }, "walk", nullptr},
        {"trigger of another state waits", [](Animator& a) { a.play("poked"); a.setTrigger("poke"); }, "poked", "poke"},
        {"reset trigger is not used", [](Animator& a) { a.setTrigger("poke"); a.resetTrigger("poke"); }, "idle", nullptr},
        {"int not above", [](Animator& a) { a.setInteger("count", 2); }, "idle", nullptr},
        {"int above", [](Animator& a) { a.setInteger("count", 3); }, "counted", nullptr},
        {"bool set", [](Animator& a) { a.setBool("ready", true); }, "readied", nullptr},
        {"bool cleared leads back", [](Animator& a) { a.play("readied"); a.setBool("ready", false); }, "idle", nullptr},
        {"float below", [](Animator& a) { a.setFloat("heat", 0.49f); }, "idle", nullptr},
        {"float at bound", [](Animator& a) { a.setFloat("heat", 0.5f); }, "hot", nullptr},
        {"unknown parameter changes nothing", [](Animator& a) { a.setTrigger("nope"); a.setInteger("nada", 9); }, "idle", nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Run by hand for each row on top of the call the test framework makes. Without it a row
        // would start in the state, and with the parameters, that the previous row left behind.
        SetUp();
        c.act(*anim);
        // The second frame also shows that the state reached is held and not left again at once.
        frames(2);
        EXPECT_EQ(anim->currentState(), c.expectState);
        // Both triggers are looked at in every row, because a transition has to consume the
        // trigger it used. After "poke" leads from idle to poked it must read false, while a
        // "poke" set in poked stays true.
        for (const char* t : {"poke", "goCamel"}) {
            // The null test has to come first: building a std::string from a null pointer is
            // undefined.
            bool shouldBeSet = c.leftTrigger && std::string(c.leftTrigger) == t;
            EXPECT_EQ(anim->getTrigger(t), shouldBeSet) << t;
        }
    }
}

TEST_F(CamelFixture, UnusedTriggerFiresWhenItsStateComesBack) {
    anim->play("walk");
    frames(1);
    anim->setTrigger("poke");  // only idle -> poked uses it
    seconds(0.5f);
    EXPECT_EQ(anim->currentState(), "walk");
    EXPECT_TRUE(anim->getTrigger("poke"));
    // By now 1 + 30 + 42 = 73 frames have run, about 1.2 s. That is past the end of the one-second
    // walk, with frames to spare for the two steps walk to idle and idle to poked.
    seconds(0.7f);  // walk ends, "next" leads to idle, and the waiting trigger is used there
    EXPECT_EQ(anim->currentState(), "poked");
    EXPECT_FALSE(anim->getTrigger("poke"));
}

TEST_F(CamelFixture, ClipWritesPoseAndEndsExactlyOnItsLastKeyBeforeNext) {
    anim->setTrigger("goCamel");
    frames(1);
    EXPECT_EQ(anim->currentState(), "walk");
    EXPECT_FLOAT_EQ(camel->localPosition().x, -1.0f);  // the entry frame writes the first pose
    EXPECT_FLOAT_EQ(camel->localPosition().y, -2.0f);  // untouched by an x track
    seconds(0.5f);
    // Midway between -1 and -4. The tolerance is a little over one frame of average travel (3 / 60
    // = 0.05), so it does not matter whether the entry frame counts as elapsed time.
    EXPECT_NEAR(camel->localPosition().x, -2.5f, 0.06f);
    EXPECT_NEAR(anim->normalizedTime(), 0.5f, 0.02f);
    // Brings the total to about 1.1 s, beyond the clip's end. The step that crosses the end must
    // still write the last key, or x would stop short of -4 by part of a frame's travel.
    seconds(0.6f);
    EXPECT_EQ(anim->currentState(), "idle");
    EXPECT_FLOAT_EQ(camel->localPosition().x, -4.0f);
    // an empty state writes nothing
    camel->setLocalPosition({7, 7, 0});
    frames(3);
    EXPECT_FLOAT_EQ(camel->localPosition().x, 7.0f);
}

TEST_F(CamelFixture, SteppedActiveAndDrawnTracksOnAChild) {
    // Active and drawn are separate switches, one on the object and one on its sprite. Both start
    // off, so each change seen below comes from the clip.
    ASSERT_FALSE(rope->activeSelf());
    auto* ropeSprite = rope->get<Sprite>();
    ASSERT_FALSE(ropeSprite->drawn());
    anim->setTrigger("goCamel");
    frames(1);
    EXPECT_TRUE(rope->activeSelf());
    EXPECT_FALSE(ropeSprite->drawn());
    seconds(0.2f);  // a linear blend would already be past one half here
    EXPECT_FALSE(ropeSprite->drawn());
    // The checks bracket each switch: drawn turns on between 0.2 and 0.3 s, active turns off
    // between 0.3 and 0.55 s. A stepped track keeps a key's value until the time of the next key,
    // with nothing in between.
    seconds(0.1f);
    EXPECT_TRUE(ropeSprite->drawn());
    EXPECT_TRUE(rope->activeSelf());  // still holding the key of time 0
    seconds(0.25f);
    EXPECT_FALSE(rope->activeSelf());
}

TEST_F(CamelFixture, DisabledAnimatorFreezesAndWritesNothing) {
    anim->play("bob");
    seconds(0.5f);
    // Kept as the reference for the resume check at the end; the clip is rising at 2 units per
    // second at this point.
    float y = camel->localPosition().y;
    EXPECT_NEAR(y, 1.0f, 0.05f);
    float t = anim->stateTime();
    // What the clip itself wrote. The later comparison with 0.9 proves that the value set by hand
    // differs from it; if they were equal, the check that alpha is left alone could not fail.
    float ropeAlpha = rope->get<Sprite>()->color.a;

    anim->setEnabled(false);
    camel->setLocalPosition({0, 5, 0});     // a script (or tween) takes over
    rope->get<Sprite>()->color.a = 0.9f;
    anim->setTrigger("goCamel");             // parameters still change
    seconds(0.5f);
    EXPECT_FLOAT_EQ(camel->localPosition().y, 5.0f);
    EXPECT_FLOAT_EQ(rope->get<Sprite>()->color.a, 0.9f);
    // Time stands still as well as the pose. If it ran on while disabled, the object would jump
    // when the animator is enabled again.
    EXPECT_FLOAT_EQ(anim->stateTime(), t);
    EXPECT_EQ(anim->currentState(), "bob");
    EXPECT_NE(ropeAlpha, 0.9f);

    // re-enabled: it carries on where it stopped (and the waiting trigger now fires)
    anim->resetTrigger("goCamel");
    anim->setEnabled(true);
    frames(1);
    // The height of 5 set by hand is overwritten by the clip's own pose, one frame further on:
    // about 1 + 2/60 = 1.03. The clip neither restarts nor adds to the moved position.
    EXPECT_NEAR(camel->localPosition().y, y + 2 * kFrame, 0.01f);
    EXPECT_NEAR(anim->stateTime(), t + kFrame, 1e-4f);
}

TEST_F(CamelFixture, EventsFireByNameOncePerPass) {
    anim->setTrigger("goCamel");
    // The checkpoints at 0.4, 0.6 and 1.2 s lie between the events, so each comparison shows which
    // one is new and that earlier ones were not sent again.
    seconds(0.4f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"camel:onStart"}));
    seconds(0.2f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"camel:onStart", "camel:onHalf"}));
    seconds(0.6f);  // the end event, then idle: nothing repeats
    EXPECT_EQ(g_events, (std::vector<std::string>{"camel:onStart", "camel:onHalf", "camel:onArrive"}));
    seconds(1.0f);
    EXPECT_EQ(g_events.size(), 3u);

    // a looping clip: its event once per loop, even when one long frame crosses several loops
    g_events.clear();
    anim->play("bob");
    seconds(2.6f);  // 0.5, 1.5, 2.5
    EXPECT_EQ(g_events.size(), 3u);
    g_events.clear();
    anim->advance(2.0f);  // the component's own pass; 2.6 -> 4.6 crosses 3.5 and 4.5
    EXPECT_EQ(g_events, (std::vector<std::string>{"camel:onHalf", "camel:onHalf"}));
}

TEST_F(CamelFixture, CopiesAnimateOnTheirOwn) {
    // The copy is made while the original is idle, and only the copy gets the trigger. Its
    // parameters, state and clock must therefore be its own.
    SceneObject* copy = engine().instantiate(camel);
    auto* ca = copy->get<Animator>();
    ASSERT_NE(ca, nullptr);
    ASSERT_NE(ca, anim);
    ca->setTrigger("goCamel");
    seconds(0.5f);
    EXPECT_EQ(ca->currentState(), "walk");
    EXPECT_EQ(anim->currentState(), "idle");
    EXPECT_NEAR(copy->localPosition().x, -2.5f, 0.06f);
    EXPECT_FLOAT_EQ(camel->localPosition().x, -1.0f);
    // Track paths such as the child's have to resolve below the copy. If they still pointed at the
    // source's child, the original rope would switch on instead.
    EXPECT_TRUE(copy->findChild("rope_end")->activeSelf());
    EXPECT_FALSE(rope->activeSelf());
}

// ---------------------------------------------------------------------------------------------

TEST(AnimClipTest, FlatTangentKeysPassThroughTheirValuesWithZeroSlope) {
    AnimClip clip = AnimClip::build(0.7f)
                        .key("scale.x", 0.0f, 1.0f, Interp::Flat)
                        .key("scale.x", 0.2f, 2.0f, Interp::Flat)
                        .key("scale.x", 0.3f, 2.0f, Interp::Flat)
                        .key("scale.x", 0.7f, 0.4f, Interp::Flat);
    ASSERT_EQ(clip.tracks.size(), 1u);
    const AnimTrack& tr = clip.tracks[0];
    // Step for the difference quotients: small against the shortest segment of 0.1 s, yet large
    // enough for float subtraction to give a usable slope.
    const float h = 1e-3f;
    for (size_t i = 0; i < tr.keys.size(); ++i) {
        const AnimKey& k = tr.keys[i];
        SCOPED_TRACE(k.time);
        EXPECT_FLOAT_EQ(tr.sample(k.time), k.value);
        // next to a key the curve is far flatter than the straight line through the segment
        auto chord = [&](size_t a, size_t b) { return std::fabs((tr.keys[b].value - tr.keys[a].value) / (tr.keys[b].time - tr.keys[a].time)); };
        // The first and last keys have a neighbour on one side only, so each side is tested just
        // where a segment exists.
        if (i + 1 < tr.keys.size()) {
            // Allows 5 percent of the segment's average slope. From 1 to 2 in 0.2 s the average is
            // 5 per second, so the limit is 0.251. The level segment from 0.2 to 0.3 has average
            // 0, which leaves only the 0.001 for rounding.
            EXPECT_LE(std::fabs(tr.sample(k.time + h) - k.value) / h, 0.05f * chord(i, i + 1) + 1e-3f);
        }
        if (i > 0) {
            EXPECT_LE(std::fabs(k.value - tr.sample(k.time - h)) / h, 0.05f * chord(i - 1, i) + 1e-3f);
        }
    }
    // halfway through a segment the ease is at half the rise, steepest there (1.5 x linear)
    EXPECT_NEAR(tr.sample(0.1f), 1.5f, 1e-5f);
    // A central difference around the midpoint. An ease of the form 3u^2 - 2u^3 has slope 1.5 at u
    // = 0.5, which over this 0.2 s segment makes 7.5 units per second.
    EXPECT_NEAR((tr.sample(0.1f + h) - tr.sample(0.1f - h)) / (2 * h), 1.5f * (1.0f / 0.2f), 0.05f);
    // linear keys for comparison keep a constant slope
    AnimClip lin = AnimClip::build(1).key("x", 0, 0).key("x", 1, 1);
    // Measured right at the first key, where the two kinds differ most: a flat key would give
    // about 0.003 here, a linear one gives 1.
    EXPECT_NEAR((lin.tracks[0].sample(h) - lin.tracks[0].sample(0)) / h, 1.0f, 1e-3f);
}

TEST(AnimClipTest, UnknownPropertiesAreRefused) {
    AnimClip c;
    EXPECT_THROW(c.key("wobble", 0, 1), std::invalid_argument);
    EXPECT_THROW(c.key("child/pos", 0, 1), std::invalid_argument);    // needs x, y and z
    EXPECT_THROW(c.key("x", 0, Color{}), std::invalid_argument);
    EXPECT_NO_THROW(c.key("child/pos", 0, Vec3(1, 2, 3)));
    // A single "child/pos" key makes one track each for x, y and z. The count of three also shows
    // that the refused calls before it left no empty track behind.
    EXPECT_EQ(c.tracks.size(), 3u);
}

TEST(AnimClipTest, PlayClipBuiltAtRunTimeThenLetsGo) {
    engine().reset();
    g_events.clear();
    SceneObject* item = engine().createObject("item");
    item->add<A_Probe>();
    item->setLocalPosition({3, 1, -2});
    auto* anim = item->add<Animator>();
    // The first keys are taken from where the item stands, so playing the clip causes no jump from
    // (3, -2) in x and z.
    Vec3 p = item->localPosition();
    AnimClip clip = AnimClip::build(0.7f);
    // Each key call changes the clip in place and can be chained, so the result of the whole chain
    // need not be stored.
    clip.key("x", 0, p.x, Interp::Flat).key("x", 0.2f, p.x, Interp::Flat).key("x", 0.6f, 0, Interp::Flat);
    clip.key("z", 0, p.z, Interp::Flat).key("z", 0.3f, 0, Interp::Flat);
    for (const char* s : {"scale.x", "scale.y"})
        clip.key(s, 0, 1, Interp::Flat).key(s, 0.2f, 2, Interp::Flat).key(s, 0.3f, 2, Interp::Flat).key(s, 0.7f, 0.5f, Interp::Flat);
    clip.event(0.7f, "onArrive");
    anim->playClip("pushToInventory", clip);
    EXPECT_TRUE(anim->isPlaying());
    seconds(0.2f);
    EXPECT_NEAR(item->localScale().x, 2.0f, 1e-3f);
    EXPECT_NEAR(item->localPosition().x, 3.0f, 1e-3f);  // held until 0.2 s
    // At 0.25 s the scale is inside its level stretch from 0.2 to 0.3, which is why it can be
    // compared exactly.
    seconds(0.05f);
    EXPECT_FLOAT_EQ(item->localScale().x, 2.0f);
    EXPECT_FLOAT_EQ(item->localScale().y, 2.0f);
    // An eighth of the way from 0.2 to 0.6 s the ease has covered about 4 percent, giving x near
    // 2.87. A straight line would already be at 2.63 and fail.
    EXPECT_GT(item->localPosition().x, 2.8f);  // the glide starts slowly
    // Reaches 0.8 s, past the length of 0.7. The x and z tracks end earlier, at 0.6 and 0.3, and
    // must hold their last value until the clip is over.
    seconds(0.55f);
    EXPECT_FLOAT_EQ(item->localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(item->localPosition().z, 0.0f);
    EXPECT_FLOAT_EQ(item->localPosition().y, 1.0f);  // not animated
    EXPECT_FLOAT_EQ(item->localScale().x, 0.5f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"item:onArrive"}));
    EXPECT_FALSE(anim->isPlaying());
    // once over, the object is free: dragging it is not undone
    item->setLocalPosition({9, 9, 0});
    frames(2);
    EXPECT_FLOAT_EQ(item->localPosition().x, 9.0f);
    EXPECT_EQ(anim->currentState(), "");
}

TEST(AnimClipTest, SpeedScalesTimeAndTimeScaleZeroStopsIt) {
    engine().reset();
    SceneObject* o = engine().createObject("o");
    auto* anim = o->add<Animator>();
    anim->addClip("slide", AnimClip::build(2, true).key("x", 0, 0).key("x", 2, 2));
    anim->speed = 2;
    anim->playClip("slide");
    seconds(0.5f);
    // Half a second at double speed is one second of clip time, and x equals clip time here. One
    // frame moves x by 0.033, which the tolerance covers.
    EXPECT_NEAR(o->localPosition().x, 1.0f, 0.05f);
    // The engine's own scale, on top of the animator's speed: 30 more frames are run, yet the clip
    // must not move on.
    engine().timeScale = 0;
    seconds(0.5f);
    EXPECT_NEAR(o->localPosition().x, 1.0f, 0.05f);
}

// ---------------------------------------------------------------------------------------------
// Scene-file errors: each names the field and what is wrong.

struct BadCase {
    const char* name;
    const char* entry;  // the object's extra keys
    const char* expect; // part of the message
};

TEST(AnimLoadTest, BadDefinitionsAreLoadErrors) {
    const std::vector<BadCase> cases{
        {"unknown property", R"("clips": { "c": { "wobble": [[0, 1]] } }, "animator": { "states": { "idle": { "clip": "c" } } })",
         "unknown property 'wobble'"},
        {"unknown child", R"("clips": { "c": { "ghost/x": [[0, 1]] } }, "animator": { "states": { "idle": { "clip": "c" } } })",
         "no child 'ghost'"},
        {"unknown state in on", R"("animator": { "states": { "idle": {} }, "on": { "go": "run" } })", "unknown state 'run'"},
        {"unknown state in transition", R"("animator": { "states": { "idle": {} }, "transitions": [ { "from": "walk", "to": "idle", "when": ["go"] } ] })",
         "unknown state 'walk'"},
        {"unknown next", R"("animator": { "states": { "idle": { "next": "nowhere" } } })", "unknown state 'nowhere'"},
        {"missing clip", R"("animator": { "states": { "idle": { "clip": "walk" } } })", "no clip 'walk'"},
        {"unknown event operation", R"("clips": { "c": { "x": [[0, 1]], "events": [[0.5, "noSuchOp"]] } }, "animator": { "states": { "idle": { "clip": "c" } } })",
         "noSuchOp"},
        {"undeclared compared parameter", R"("animator": { "states": { "idle": {}, "b": {} }, "start": "idle", "transitions": [ { "to": "b", "when": [["n", ">", 1]] } ] })",
         "unknown parameter 'n'"},
        {"start needed", R"("animator": { "states": { "a": {}, "b": {} } })", "\"start\""},
        {"bad key", R"("clips": { "c": { "x": [[0]] } }, "animator": { "states": { "idle": { "clip": "c" } } })", "a key is [time, value]"},
        {"bad comparison", R"("animator": { "params": { "n": "int" }, "states": { "idle": {}, "b": {} }, "transitions": [ { "to": "b", "when": [["n", "~", 1]] } ] })",
         "unknown comparison"},
    };
    // The process id keeps test processes running at the same time from overwriting each other's
    // files.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("lk_anim_bad_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine().reset();
        auto file = dir / "bad.json";
        {
            // The inner block closes the stream, and so flushes it, before the loader opens the
            // file. Opening it again for the next row discards the old text.
            std::ofstream out(file);
            // The entry is pasted between fixed keys, so it must be valid JSON members without a
            // trailing comma. The object has a probe and a child "kid", which leaves the entry as
            // the only source of the error.
            out << "{ \"objects\": [ { \"name\": \"thing\", \"sprite\": { \"rect\": [1, 1] },\n  " << c.entry
                << ",\n  \"components\": { \"A_Probe\": {} }, \"children\": [ { \"name\": \"kid\" } ] } ] }\n";
        }
        try {
            engine().loadSceneFile(file.string());
            // Records the failure without leaving the test, so the remaining rows are still tried.
            ADD_FAILURE() << "loaded without error";
        } catch (const LoadError& e) {
            std::string msg = e.what();
            // Three things are needed to find a mistake in a scene: what is wrong, which file and
            // which object. A message lacking one of them fails, and is printed in full.
            EXPECT_NE(msg.find(c.expect), std::string::npos) << msg;
            EXPECT_NE(msg.find("bad.json:"), std::string::npos) << msg;
            EXPECT_NE(msg.find("object 'thing'"), std::string::npos) << msg;
        }
    }
    // the same object with everything it names present loads
    engine().reset();
    {
        // The counterpart to the rows above: "kid/x" and "onHalf" both exist here, so it shows
        // that child tracks and events as such are accepted and only wrong names are refused.
        std::ofstream out(dir / "good.json");
        out << R"({ "objects": [ { "name": "thing", "components": { "A_Probe": {} },
          "clips": { "c": { "kid/x": [[0, 1]], "events": [[0.5, "onHalf"]] } },
          "animator": { "states": { "idle": { "clip": "c" } } }, "children": [ { "name": "kid" } ] } ] })";
    }
    EXPECT_NO_THROW(engine().loadSceneFile((dir / "good.json").string()));
    std::filesystem::remove_all(dir);
}

}  // namespace
