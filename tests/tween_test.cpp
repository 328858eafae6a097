// Tweens: replacing each other, landing exactly, 0 s, the Euler path of rotations, time scale,
// destroyed objects; tween components played forwards and backwards with onFinished callbacks.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/render/Sprite.h"
#include "engine/text/Text.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweener.h"

using namespace lk;

namespace {
std::vector<std::string> g_done;
std::string root() {
    const char* r = std::getenv("LATCHKEY_ROOT");
    return r ? r : LK_SOURCE_DIR;
}
}  // namespace

struct W_Probe : Component {
    void Done() { g_done.push_back(object()->name); }
};
LK_CLASS(W_Probe, lk::Component);
LK_OPS(W_Probe, Done);

namespace {

constexpr float kFrame = 1.0f / 60;
void frames(int n) {
    for (int i = 0; i < n; ++i) engine().frame(kFrame);
}
void seconds(float s) { frames((int)std::lround(s / kFrame)); }

struct TweenTest : ::testing::Test {
    SceneObject* o = nullptr;
    void SetUp() override {
        engine().reset();
        Tween::clearAll();
        g_done.clear();
        o = engine().createObject("thing");
        o->add<Sprite>();
    }
    void TearDown() override { Tween::clearAll(); }
};

TEST_F(TweenTest, StartsFromCurrentValueAndLandsExactly) {
    // durations and eases whose last frame does not fall on the end
    struct Case { float seconds; Ease ease; };
    for (Case c : {Case{0.37f, Ease::Linear}, Case{0.5f, Ease::OutBack}, Case{1.01f, Ease::InOutCubic}, Case{0.23f, Ease::InQuad}}) {
        SCOPED_TRACE(c.seconds);
        o->setLocalPosition({1, 2, 3});
        int done = 0;
        Tween::moveLocal(o, {0.1f, -7.3f, 3}, c.seconds, {.ease = c.ease, .onComplete = [&] { ++done; }});
        frames(1);
        Vec3 p = o->localPosition();
        EXPECT_GT(p.x, 0.1f);       // on its way from where it was
        EXPECT_LT(p.x, 1.0f);
        seconds(c.seconds + 0.1f);
        EXPECT_EQ(o->localPosition(), Vec3(0.1f, -7.3f, 3));
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(Tween::isTweening(o));
    }
}

TEST_F(TweenTest, SameKindReplacesOtherKindsRunSideBySide) {
    int first = 0, second = 0;
    Tween::moveLocal(o, {4, 0, 0}, 1, {.onComplete = [&] { ++first; }});
    Tween::scaleLocal(o, {2, 2, 1}, 1);
    seconds(0.5f);
    float xAtSwitch = o->localPosition().x;
    EXPECT_NEAR(xAtSwitch, 2, 0.1f);
    Tween::moveLocal(o, {0, 4, 0}, 1, {.onComplete = [&] { ++second; }});
    frames(1);
    EXPECT_NEAR(o->localPosition().x, xAtSwitch * (1 - kFrame), 0.01f);  // from where the first left it
    seconds(0.5f);
    EXPECT_EQ(o->localScale(), Vec3(2, 2, 1));  // the scale tween was not replaced
    seconds(0.6f);
    EXPECT_EQ(o->localPosition(), Vec3(0, 4, 0));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(Tween::count(), 0);
}

TEST_F(TweenTest, ZeroSecondsSetsAtOnce) {
    int done = 0;
    Tween::moveLocal(o, {5, 0, 0}, 1);
    EXPECT_EQ(Tween::moveLocal(o, {1, 2, 3}, 0, {.onComplete = [&] { ++done; }}), 0u);
    EXPECT_EQ(o->localPosition(), Vec3(1, 2, 3));  // before any frame
    EXPECT_EQ(done, 1);
    seconds(1.2f);
    EXPECT_EQ(o->localPosition(), Vec3(1, 2, 3));  // the replaced 1 s tween is gone
    Tween::color(o, {0, 0, 0, 0}, 0);
    EXPECT_EQ(o->get<Sprite>()->color, (Color{0, 0, 0, 0}));
}

TEST_F(TweenTest, RotationInterpolatesEulerAngles) {
    Tween::rotateLocal(o, {0, 0, 359}, 1);
    seconds(0.5f);
    EXPECT_NEAR(o->localEuler().z, 179.5f, 0.5f);  // half of nearly a full turn, not a step back
    seconds(0.6f);
    EXPECT_NEAR(o->localEuler().z, 359, 1e-3f);
    // a turn by 180 from where it is
    o->setLocalEuler({0, 0, 90});
    Tween::rotateLocal(o, o->localEuler() + Vec3(0, 0, 180), 1);
    seconds(0.5f);
    EXPECT_NEAR(o->localEuler().z, 180, 0.5f);
    seconds(0.6f);
    EXPECT_NEAR(o->localEuler().z, 270, 1e-3f);
}

TEST_F(TweenTest, TimeScaleZeroStopsGameTimeTweensOnly) {
    SceneObject* ui = engine().createObject("ui");
    engine().timeScale = 0;
    Tween::moveLocal(o, {1, 0, 0}, 0.5f);
    Tween::moveLocal(ui, {1, 0, 0}, 0.5f, {.ignoreTimeScale = true});
    seconds(0.6f);
    EXPECT_EQ(o->localPosition().x, 0);
    EXPECT_EQ(ui->localPosition().x, 1);
    engine().timeScale = 1;
    seconds(0.6f);
    EXPECT_EQ(o->localPosition().x, 1);
}

TEST_F(TweenTest, DelayTakesTheStartValueWhenItBegins) {
    Tween::moveLocal(o, {2, 0, 0}, 0.5f, {.delay = 0.5f});
    seconds(0.3f);
    EXPECT_EQ(o->localPosition().x, 0);
    o->setLocalPosition({1, 0, 0});  // moved while the tween waits
    seconds(0.45f);                    // 0.25 s into the move
    EXPECT_NEAR(o->localPosition().x, 1.5f, 0.05f);
    seconds(0.4f);
    EXPECT_EQ(o->localPosition().x, 2);
}

TEST_F(TweenTest, PingPongLoopsAndValueTweens) {
    Tween::scaleLocal(o, {3, 3, 1}, 0.5f, {.loops = 2, .pingPong = true});
    seconds(0.5f);
    EXPECT_NEAR(o->localScale().x, 3, 0.05f);
    seconds(0.6f);
    EXPECT_EQ(o->localScale(), Vec3(1, 1, 1));  // there and back again

    std::vector<float> seen;
    Tween::value(10, 20, 0.3f, [&](float v) { seen.push_back(v); });
    seconds(0.5f);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 20);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen.front(), 10);
}

TEST_F(TweenTest, ColourAndAlphaReachSpriteAndText) {
    SceneObject* label = engine().createObject("label");
    label->add<Text>();
    label->add<TextMesh>();
    o->get<Sprite>()->color = {1, 0, 0, 1};
    Tween::alpha(o, 0, 0.5f);
    Tween::color(label, {0, 1, 0, 0.5f}, 0.5f);
    seconds(0.25f);
    EXPECT_NEAR(o->get<Sprite>()->color.a, 0.5f, 0.05f);
    EXPECT_EQ(o->get<Sprite>()->color.r, 1);  // alpha alone
    seconds(0.3f);
    EXPECT_EQ(o->get<Sprite>()->color, (Color{1, 0, 0, 0}));
    EXPECT_EQ(label->get<Text>()->color, (Color{0, 1, 0, 0.5f}));
    EXPECT_EQ(label->get<TextMesh>()->color, (Color{0, 1, 0, 0.5f}));
}

TEST_F(TweenTest, DestroyedObjectsAndCancelledTweensEndSilently) {
    SceneObject* other = engine().createObject("other");
    int done = 0;
    Tween::moveLocal(o, {1, 0, 0}, 0.5f, {.onComplete = [&] { ++done; }});
    Tween::color(o, {0, 0, 0, 0}, 0.5f, {.onComplete = [&] { ++done; }});
    Tween::moveLocal(other, {1, 0, 0}, 0.5f, {.onComplete = [&] { ++done; }});
    Tween::scaleLocal(other, {2, 2, 2}, 0.5f);
    frames(2);
    engine().destroy(o);
    Tween::cancel(other, TweenKind::Position);
    seconds(0.6f);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(other->localScale(), Vec3(2, 2, 2));  // only the position was cancelled
    EXPECT_LT(other->localPosition().x, 0.1f);
    EXPECT_EQ(Tween::count(), 0);

    // a value tween owned by a component ends with it
    auto* owner = other->add<W_Probe>();
    int calls = 0;
    Tween::value(0, 1, 1, [&](float) { ++calls; }, {.owner = owner});
    frames(2);
    engine().destroy(owner);
    frames(1);
    int before = calls;
    seconds(0.3f);
    EXPECT_EQ(calls, before);
    EXPECT_EQ(Tween::count(), 0);
}

TEST_F(TweenTest, CallbacksMayStartAndCancelTweens) {
    // a chain: each completion starts the next leg
    Tween::moveLocal(o, {1, 0, 0}, 0.2f, {.onComplete = [this] {
        Tween::moveLocal(o, {1, 1, 0}, 0.2f, {.onComplete = [this] { Tween::cancel(o); Tween::scaleLocal(o, {3, 3, 3}, 0); }});
    }});
    for (int i = 0; i < 20; ++i) Tween::value(0, 1, 0.1f, [](float) {});  // the list grows while it runs
    seconds(0.5f);
    EXPECT_EQ(o->localPosition(), Vec3(1, 1, 0));
    EXPECT_EQ(o->localScale(), Vec3(3, 3, 3));
    EXPECT_EQ(Tween::count(), 0);
}

// ---------------------------------------------------------------------------------------------
// Tween components

struct TweenerTest : ::testing::Test {
    SceneObject* panel = nullptr;
    TweenPosition* open = nullptr;
    TweenPosition* close = nullptr;
    void SetUp() override {
        engine().reset();
        Tween::clearAll();
        g_done.clear();
        engine().loadSceneFile(root() + "/tests/scenes/anim/tweeners.json");
        panel = engine().find("panel");
        ASSERT_NE(panel, nullptr);
        auto tw = panel->getAll<TweenPosition>();
        ASSERT_EQ(tw.size(), 2u);
        open = tw[0];
        close = tw[1];
    }
};

TEST_F(TweenerTest, PanelOpensAndClosesByPlayingTweensForwardsAndBackwards) {
    frames(2);
    EXPECT_EQ(panel->localPosition().y, 790);  // playOnStart false: nothing moved
    EXPECT_FALSE(open->isPlaying());
    engine().timeScale = 0;  // the menu pauses the game; these tweens ignore that

    // open: Open forwards, Close backwards (already at its start: it stays out of the way)
    open->PlayForward();
    close->PlayReverse();
    frames(1);
    EXPECT_GT(panel->localPosition().y, 700);
    seconds(0.35f);
    EXPECT_EQ(panel->localPosition(), Vec3(0, 240, 0));
    EXPECT_FALSE(open->isPlaying());

    // close: Close forwards, Open backwards; both lead to 790
    close->PlayForward();
    open->PlayReverse();
    seconds(0.15f);
    float y = panel->localPosition().y;
    EXPECT_GT(y, 400);
    EXPECT_LT(y, 630);
    seconds(0.2f);
    EXPECT_EQ(panel->localPosition(), Vec3(0, 790, 0));
    EXPECT_FLOAT_EQ(open->factor(), 0);
    EXPECT_FLOAT_EQ(close->factor(), 1);
}

TEST_F(TweenerTest, ReverseStartsFromWhereItIs) {
    open->PlayForward();
    seconds(0.15f);
    float mid = panel->localPosition().y;
    EXPECT_NEAR(mid, 515, 10);
    open->PlayReverse();
    frames(1);
    EXPECT_GT(panel->localPosition().y, mid);  // turned round, no jump to either end
    EXPECT_LT(panel->localPosition().y, mid + 40);
    seconds(0.2f);
    EXPECT_EQ(panel->localPosition().y, 790);
    // Toggle at rest heads for the far end; Toggle while running turns round
    open->Toggle();
    seconds(0.1f);
    EXPECT_TRUE(open->forward());
    open->Toggle();
    EXPECT_FALSE(open->forward());
    seconds(0.2f);
    EXPECT_EQ(panel->localPosition().y, 790);
}

TEST_F(TweenerTest, EnablingAColourTweenPlaysItAndCallsOnFinishedOnce) {
    SceneObject* steam = engine().find("steam");
    auto* tc = steam->get<TweenColor>();
    ASSERT_NE(tc, nullptr);
    EXPECT_FALSE(tc->enabled());
    seconds(0.6f);
    EXPECT_EQ(steam->get<Sprite>()->color.a, 1);
    tc->setEnabled(true);
    seconds(0.25f);
    EXPECT_NEAR(steam->get<Sprite>()->color.a, 0.5f, 0.05f);
    seconds(0.5f);
    EXPECT_EQ(steam->get<Sprite>()->color, (Color{1, 1, 1, 0}));
    EXPECT_EQ(g_done, (std::vector<std::string>{"steam"}));
    EXPECT_FALSE(tc->enabled());
    seconds(0.5f);
    EXPECT_EQ(g_done.size(), 1u);
    // back to the beginning and again, through named messages as scene callbacks do
    steam->send("ResetToBeginning");
    EXPECT_EQ(steam->get<Sprite>()->color.a, 1);
    steam->send("PlayForward");
    seconds(0.6f);
    EXPECT_EQ(steam->get<Sprite>()->color.a, 0);
    EXPECT_EQ(g_done.size(), 2u);
}

TEST_F(TweenerTest, PingPongStyleAndDelay) {
    SceneObject* sp = engine().find("spinner");
    auto* rot = sp->get<TweenRotation>();
    auto* sc = sp->get<TweenScale>();
    ASSERT_TRUE(rot && sc);
    EXPECT_EQ(sc->from, Vec3(1, 1, 1));  // [x, y] scale keeps z at 1
    seconds(1.0f);
    EXPECT_NEAR(sp->localEuler().z, 90, 1.0f);
    seconds(0.5f);
    EXPECT_NEAR(sp->localEuler().z, 45, 1.0f);  // on its way back, eased
    seconds(0.5f);
    EXPECT_NEAR(sp->localEuler().z, 0, 1.0f);
    EXPECT_TRUE(rot->isPlaying());  // ping-pong never finishes

    sc->Play(true);
    seconds(0.4f);
    EXPECT_EQ(sp->localScale(), Vec3(1, 1, 1));  // still in its delay
    seconds(0.6f);
    EXPECT_NEAR(sp->localScale().x, 1.5f, 0.05f);
    seconds(0.6f);
    EXPECT_EQ(sp->localScale(), Vec3(2, 2, 1));
}

TEST_F(TweenerTest, BeginFromCodeAndZeroDuration) {
    SceneObject* box = engine().createObject("box");
    box->setLocalPosition({1, 1, 0});
    int finished = 0;
    TweenPosition* tp = TweenPosition::begin(box, 0.4f, {3, 1, 0});
    tp->onFinishedFn = [&] { ++finished; };
    seconds(0.2f);
    EXPECT_NEAR(box->localPosition().x, 2, 0.05f);
    seconds(0.3f);
    EXPECT_EQ(box->localPosition(), Vec3(3, 1, 0));
    EXPECT_EQ(finished, 1);
    // the same component is reused, from the current value
    EXPECT_EQ(TweenPosition::begin(box, 0, {0, 0, 0}), tp);
    EXPECT_EQ(box->localPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(box->getAll<TweenPosition>().size(), 1u);
}

}  // namespace
