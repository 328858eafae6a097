#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Ui.h"

namespace {

std::vector<std::string> g_events;

// Records the UI notifications it gets, in order.
class UiProbe : public lk::Component {
public:
    void OnClick() { g_events.push_back("OnClick:" + object()->name); }
    void callback() { g_events.push_back("cb:" + object()->name); }
};
class UiProbe2 : public lk::Component {
public:
    void OnClick() { g_events.push_back("OnClick2:" + object()->name); }
};

}  // namespace

LK_CLASS(UiProbe, lk::Component);
LK_OPS(UiProbe, OnClick, callback);
LK_CLASS(UiProbe2, lk::Component);
LK_OPS(UiProbe2, OnClick);

using namespace lk;

namespace {

std::string fixture(const std::string& f) { return engine().root() + "/tests/scenes/ui/" + f; }

// Canvas units to screen pixels.
Vec2 at(float x, float y) { return ui::canvasToScreen(Vec2(x, y)); }

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine().reset();
        engine().devicePath = false;
        g_events.clear();
    }
    void TearDown() override { engine().devicePath = false; }
    void load(const std::string& f) {
        engine().loadSceneFile(fixture(f));
        frame();
    }
    void frame() { engine().frame(1.0f / 60); }
    SceneObject* obj(const std::string& p) { return engine().findAny(p); }
    // The pointer through the real input: the mouse, or finger 3 on the device path.
    void pointer(Vec2 pos, bool down) {
        if (engine().devicePath) {
            engine().raw.fingers = {{3, pos, down}};
        } else {
            engine().raw.mouseDown = down;
            engine().raw.mousePos = pos;
        }
        frame();
        if (engine().devicePath && !down) {
            engine().raw.fingers.clear();
            frame();
        }
    }
    std::string name(SceneObject* o) { return o ? o->name : "-"; }
};

struct HitCase {
    Vec2 canvas;
    const char* hit;     // topmost raycast object, "-" for none
    const char* target;  // the object that takes the click, "-" for none
};

TEST_F(UiTest, HitOrderFollowsCanvasOrderSiblingsAndFlags) {
    load("hit.json");
    const HitCase cases[] = {
        {{-90, 0}, "a", "a"},
        {{75, 0}, "b", "b"},                    // overlap: the later sibling is on top
        {{0, 200}, "-", "-"},                   // inactive button
        {{-150, 200}, "under", "under"},        // the glass over it is no raycast target
        {{-140, -190}, "icon", "parentBtn"},    // a child without a button bubbles up
        {{-195, -195}, "parentBtn", "parentBtn"},
        {{120, -200}, "cover", "cover"},        // higher canvas order although earlier in the file
        {{185, -200}, "cover2", "cover2"},      // equal order: the later canvas
        {{0, -350}, "off", "off"},
        {{130, 335}, "scaled", "scaled"},       // the parent's scale moves and grows the rect
        {{200, 370}, "-", "-"},
    };
    for (auto& c : cases) {
        SceneObject* h = ui::hitTest(at(c.canvas.x, c.canvas.y));
        EXPECT_EQ(name(h), c.hit) << "at " << c.canvas.x << "," << c.canvas.y;
        EXPECT_EQ(name(ui::clickTarget(h)), c.target) << "at " << c.canvas.x << "," << c.canvas.y;
        EXPECT_EQ(ui::pointerOverUi(at(c.canvas.x, c.canvas.y)), std::string(c.hit) != "-");
    }
}

TEST_F(UiTest, BlockingPanelStopsClicksToWhatIsBehind) {
    load("hit.json");
    obj("front/modal")->setActive(true);
    for (Vec2 p : {Vec2(-90, 0), Vec2(75, 0), Vec2(-150, 200), Vec2(120, -200)}) {
        EXPECT_EQ(name(ui::hitTest(at(p.x, p.y))), "modal");
        EXPECT_FALSE(ui::clickAt(at(p.x, p.y)));
    }
    EXPECT_TRUE(ui::clickAt(ui::screenPointOf(obj("front/modal/close"))));
    EXPECT_EQ(g_events, std::vector<std::string>{"OnClick:close"});
    obj("front/modal")->setActive(false);
    EXPECT_TRUE(ui::clickAt(at(-90, 0)));
}

TEST_F(UiTest, ClickAtSendsOnClickToEveryComponentThenRunsTheList) {
    load("hit.json");
    EXPECT_TRUE(ui::clickAt(ui::screenPointOf(obj("back/a"))));
    EXPECT_EQ(g_events, (std::vector<std::string>{"OnClick:a", "OnClick2:a", "cb:a"}));
    g_events.clear();
    // through the hit test: the point of a covered button reaches the one on top
    EXPECT_TRUE(ui::clickAt(ui::screenPointOf(obj("back/covered"))));
    EXPECT_EQ(g_events, std::vector<std::string>{"OnClick:cover"});
}

TEST_F(UiTest, NonInteractableOrDisabledButtonIgnoresClicks) {
    load("hit.json");
    SceneObject* off = obj("back/off");
    EXPECT_EQ(off->get<Button>()->state(), ButtonState::Disabled);
    EXPECT_FALSE(ui::clickAt(ui::screenPointOf(off)));
    pointer(ui::screenPointOf(off), true);
    EXPECT_EQ(off->get<Button>()->state(), ButtonState::Disabled);
    pointer(ui::screenPointOf(off), false);
    EXPECT_TRUE(g_events.empty());
    // A disabled button component is no click target at all.
    obj("back/b")->get<Button>()->setEnabled(false);
    EXPECT_EQ(ui::clickTarget(ui::hitTest(at(75, 0))), nullptr);
    EXPECT_FALSE(ui::clickAt(at(75, 0)));
    EXPECT_TRUE(g_events.empty());
}

struct PressCase {
    const char* what;
    std::vector<Vec2> path;  // canvas points: down at the first, moves, up at the last
    std::vector<std::string> events;
};

class UiPressTest : public UiTest, public ::testing::WithParamInterface<bool> {};

TEST_P(UiPressTest, PressAndReleaseOverTheSameButtonClicksOnce) {
    const PressCase cases[] = {
        {"down and up on a", {{-90, 0}, {-90, 0}}, {"OnClick:a", "OnClick2:a", "cb:a"}},
        {"moved within a", {{-90, 0}, {-60, 10}, {-40, -20}}, {"OnClick:a", "OnClick2:a", "cb:a"}},
        {"released over b", {{-90, 0}, {120, 0}}, {}},
        {"released off, back over a", {{-90, 0}, {200, 370}, {-90, 0}}, {"OnClick:a", "OnClick2:a", "cb:a"}},
        {"pressed on nothing", {{200, 370}, {-90, 0}}, {}},
        {"through the bubbling child", {{-140, -190}, {-140, -190}}, {"OnClick:parentBtn"}},
    };
    engine().devicePath = GetParam();
    for (auto& c : cases) {
        load("hit.json");
        g_events.clear();
        for (size_t i = 0; i + 1 < c.path.size(); ++i) pointer(at(c.path[i].x, c.path[i].y), true);
        pointer(at(c.path.back().x, c.path.back().y), false);
        EXPECT_EQ(g_events, c.events) << c.what;
        frame();
        frame();
        EXPECT_EQ(g_events, c.events) << c.what << ": clicked again later";
    }
}

TEST_P(UiPressTest, PressedLookWhileHeldOverTheButton) {
    engine().devicePath = GetParam();
    load("hit.json");
    auto* a = obj("back/a");
    auto* btn = a->get<Button>();
    auto* img = a->get<Image>();
    btn->pressedColor = Color{0.5f, 0.5f, 0.5f, 1};
    EXPECT_EQ(btn->state(), ButtonState::Normal);
    pointer(at(-90, 0), true);
    EXPECT_EQ(btn->state(), ButtonState::Pressed);
    EXPECT_FLOAT_EQ(img->drawColor().r, 0.5f);
    pointer(at(200, 370), true);  // slid off: no pressed look
    EXPECT_EQ(btn->state(), ButtonState::Normal);
    pointer(at(-80, 0), true);
    EXPECT_EQ(btn->state(), ButtonState::Pressed);
    pointer(at(-80, 0), false);
    EXPECT_EQ(btn->state(), ButtonState::Normal);
    EXPECT_FLOAT_EQ(img->drawColor().r, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(MouseAndTouch, UiPressTest, ::testing::Values(false, true),
                         [](const auto& i) { return i.param ? std::string("touch") : std::string("mouse"); });

TEST_F(UiTest, OverlayHoldingTheInputCancelsAPress) {
    load("hit.json");
    pointer(at(-90, 0), true);
    engine().overlayPaused = true;  // a full-screen ad came up while the button was held
    pointer(at(-90, 0), false);
    engine().overlayPaused = false;
    frame();
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(obj("back/a")->get<Button>()->state(), ButtonState::Normal);
}

TEST_F(UiTest, ButtonDestroyedWhileHeldIsForgotten) {
    load("hit.json");
    pointer(at(-90, 0), true);
    engine().destroy(obj("back/a"));
    frame();
    pointer(at(-90, 0), false);  // nothing there any more; must not touch the dead button
    EXPECT_TRUE(g_events.empty());
}

TEST_F(UiTest, ScrollViewDragsClampsAndSwallowsTheClick) {
    load("scroll.json");
    auto* content = obj("ui/view/content");
    auto* sv = obj("ui/view")->get<ScrollView>();
    struct DragCase { float dx, dy, y; };
    const DragCase drags[] = {
        {0, 100, -50},    // up by 100
        {30, 100, -50},   // vertical only: x stays
        {0, 1000, 150},   // clamped: the content's bottom on the view's bottom
        {0, -200, -150},  // clamped at the start: top edges together
    };
    for (auto& d : drags) {
        sv->resetPosition();
        g_events.clear();
        Vec2 from = ui::screenPointOf(obj("ui/view/content/item"));
        pointer(from, true);
        pointer(from + Vec2(d.dx * 0.5f, d.dy * 0.5f), true);
        pointer(from + Vec2(d.dx, d.dy), false);
        EXPECT_FLOAT_EQ(content->localPosition().y, d.y) << d.dy;
        EXPECT_FLOAT_EQ(content->localPosition().x, 0) << d.dx;
        EXPECT_TRUE(g_events.empty()) << "a drag is no click";
    }
    // A small wobble stays a click.
    sv->resetPosition();
    g_events.clear();
    Vec2 from = ui::screenPointOf(obj("ui/view/content/item"));
    pointer(from, true);
    pointer(from + Vec2(3, 4), false);
    EXPECT_EQ(g_events, std::vector<std::string>{"OnClick:item"});
    EXPECT_FLOAT_EQ(content->localPosition().y, -150);
    // Content scrolled out of the view is clipped from the hit test.
    Vec2 far = ui::screenPointOf(obj("ui/view/content/farItem"));
    EXPECT_EQ(ui::hitTest(far), nullptr);
    EXPECT_FALSE(ui::clickAt(far));
    // After scrolling it into view it can be clicked.
    sv->dragTo(sv->startPosition(), Vec2(0, 150));
    EXPECT_EQ(name(ui::hitTest(ui::screenPointOf(obj("ui/view/content/farItem")))), "farItem");
}

TEST_F(UiTest, MouseWheelScrollsTheViewUnderTheMouse) {
    load("scroll.json");
    auto* content = obj("ui/view/content");
    struct WheelCase { Vec2 over; float notches, y; };
    const WheelCase cases[] = {
        {at(0, 100), -1, -150 + ui::wheelStep},  // towards the user: what lies lower comes up
        {at(0, 100), -100, 150},                    // clamped: the bottoms together
        {at(0, 100), 1, -150},                      // away at the start: stays at the top
        {at(200, 350), -1, -150},                   // not over the view: nothing moves
    };
    for (auto& c : cases) {
        content->setLocalPosition(Vec3(0, -150, 0));
        engine().raw.mousePos = c.over;
        engine().raw.wheel = Vec2(0, c.notches);
        frame();
        engine().raw.wheel = Vec2(0, 0);
        EXPECT_FLOAT_EQ(content->localPosition().y, c.y) << c.notches;
        frame();  // a turn counts once
        EXPECT_FLOAT_EQ(content->localPosition().y, c.y) << c.notches;
    }
}

TEST_F(UiTest, ScrollToStartShowsTheTopOrTheLeft) {
    load("scroll.json");
    auto* sv = obj("ui/view")->get<ScrollView>();
    auto* content = obj("ui/view/content");
    content->setLocalPosition(Vec3(0, 120, 0));
    sv->scrollToStart();
    EXPECT_FLOAT_EQ(content->localPosition().y, -150);  // top edges together
    // smaller than its view and sideways: pinned with the left edges together
    auto* shortContent = obj("ui/short/content");
    shortContent->setLocalPosition(Vec3(25, 0, 0));
    obj("ui/short")->get<ScrollView>()->scrollToStart();
    EXPECT_FLOAT_EQ(shortContent->localPosition().x, -40);
}

TEST_F(UiTest, ScrollViewCutsItsContentToTheView) {
    load("scroll.json");
    DrawList dl;
    ui::drawCanvases(dl);
    Vec2 mn = ui::canvasToScreen(Vec2(-100, -150)), mx = ui::canvasToScreen(Vec2(100, 150));
    int inView = 0;
    for (auto& c : dl.commands()) {
        if (c.source == obj("ui/view/content/item") || c.source == obj("ui/view/content/farItem")) {
            ++inView;
            EXPECT_TRUE(c.clipped);
            EXPECT_EQ(c.clipMin, mn);
            EXPECT_EQ(c.clipMax, mx);
        }
    }
    EXPECT_EQ(inView, 1) << "the item scrolled wholly out of the view is left out";
}

TEST_F(UiTest, ScrollContentSmallerThanTheViewStaysPinned) {
    load("scroll.json");
    auto* content = obj("ui/short/content");
    Vec2 from = at(0, -300);
    pointer(from, true);
    pointer(from + Vec2(60, 0), true);
    pointer(from + Vec2(60, 0), false);
    // 120 wide in a 200 wide view: left edges together
    EXPECT_FLOAT_EQ(content->localPosition().x, -40);
    EXPECT_FLOAT_EQ(content->localPosition().y, 0);
}

TEST_F(UiTest, ToggleClickFlipsRunsItsListAndSendsOnClick) {
    load("toggle.json");
    auto* t = obj("ui/sound")->get<Toggle>();
    auto* mark = obj("ui/sound/mark")->get<Image>();
    EXPECT_FALSE(t->isOn);
    EXPECT_FALSE(mark->enabled()) << "the check mark follows isOn from the start";
    Vec2 p = ui::screenPointOf(obj("ui/sound"));
    pointer(p, true);
    EXPECT_TRUE(t->pressed());
    pointer(p, false);
    EXPECT_TRUE(t->isOn);
    EXPECT_TRUE(mark->enabled());
    EXPECT_EQ(g_events, (std::vector<std::string>{"cb:sound", "OnClick:sound"}));
    g_events.clear();
    EXPECT_TRUE(ui::clickAt(p));
    EXPECT_FALSE(t->isOn);
    EXPECT_FALSE(mark->enabled());
    EXPECT_EQ(g_events, (std::vector<std::string>{"cb:sound", "OnClick:sound"}));
    // Setting it from code notifies only on a change, and never sends OnClick.
    g_events.clear();
    t->setIsOn(false);
    EXPECT_TRUE(g_events.empty());
    t->setIsOn(true);
    EXPECT_EQ(g_events, std::vector<std::string>{"cb:sound"});
    g_events.clear();
    t->interactable = false;
    EXPECT_FALSE(ui::clickAt(p));
    EXPECT_TRUE(t->isOn);
    EXPECT_TRUE(g_events.empty());
}

// The UI commands of the draw list, as "object" names in drawing order.
std::vector<std::string> uiDrawn(std::vector<const DrawCmd*>* cmds = nullptr) {
    DrawList& dl = DrawList::current();
    dl.build();
    std::vector<std::string> out;
    for (auto& c : dl.commands())
        if (c.layer == DrawLayer::Ui) {
            out.push_back(std::string(c.kind == DrawCmd::Kind::Text ? "text:" : "") + (c.source ? c.source->name : "?"));
            if (cmds) cmds->push_back(&c);
        }
    return out;
}

TEST_F(UiTest, DrawsCanvasesBottomUpInTreeOrderWithThePressedLook) {
    load("hit.json");
    std::vector<const DrawCmd*> cmds;
    auto names = uiDrawn(&cmds);
    // back (order 0) first, then front, then front2 (same order, later); parents before children
    const std::vector<std::string> expected = {"a", "b", "under", "glass", "parentBtn", "icon", "text:icon",
                                               "covered", "off", "scaled", "cover", "cover2"};
    EXPECT_EQ(names, expected);
    // placement in screen pixels: "scaled" sits at canvas (100, 320), 80 x 40
    auto it = std::find(names.begin(), names.end(), "scaled");
    const DrawCmd* sc = cmds[it - names.begin()];
    EXPECT_EQ(xfPoint(sc->xf, Vec2(0, 0)), at(100, 320));
    EXPECT_EQ(sc->size, Vec2(80, 40));
    // the disabled look, then the pressed look while held
    const DrawCmd* off = cmds[std::find(names.begin(), names.end(), "off") - names.begin()];
    EXPECT_FLOAT_EQ(off->fill.a, obj("back/off")->get<Button>()->disabledColor.a);
    pointer(at(-90, 0), true);
    cmds.clear();
    uiDrawn(&cmds);
    EXPECT_FLOAT_EQ(cmds[0]->fill.r, obj("back/a")->get<Button>()->pressedColor.r);
    // a panel that appears draws over everything of its canvas
    obj("front/modal")->setActive(true);
    names = uiDrawn();
    EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()), (std::vector<std::string>{"modal", "close", "cover2"}));
}

TEST_F(UiTest, ATurnedControlIsDrawnAndHitTurnedAboutItsPosition) {
    load("turned.json");
    struct Case { Vec2 p; const char* hit; } cases[] = {
        {{0, 90}, "bar"}, {{0, -90}, "bar"}, {{15, 0}, "bar"},
        {{90, 0}, nullptr}, {{0, 110}, nullptr},               // where the unturned bar would be, and past its end
        {{-150, 340}, "arm"}, {{-155, 260}, "arm"},            // turned about its left end: now upwards from it
        {{-100, 250}, nullptr},                                // where it reached unturned
        {{150, -250}, nullptr},                                // edge-on: nothing to hit
    };
    for (auto& c : cases) {
        SceneObject* h = ui::hitTest(at(c.p.x, c.p.y));
        EXPECT_EQ(h ? h->name : "none", c.hit ? c.hit : "none") << c.p.x << "," << c.p.y;
    }
    EXPECT_TRUE(obj("ui/bar")->get<Widget>()->contains(Vec2(0, 90)));
    EXPECT_FALSE(obj("ui/bar")->get<Widget>()->contains(Vec2(90, 0)));
    EXPECT_EQ(ui::screenPointOf(obj("ui/arm")), at(-150, 300));

    std::vector<const DrawCmd*> cmds;
    auto names = uiDrawn(&cmds);
    auto cmd = [&](const std::string& n) { return cmds[std::find(names.begin(), names.end(), n) - names.begin()]; };
    // the bar's length runs up the screen, and so does its label's line
    for (const DrawCmd* c : {cmd("bar"), cmd("text:bar")}) {
        EXPECT_NEAR(glm::distance(xfPoint(c->xf, Vec2(100, 0)), at(0, 100)), 0, 1e-3f);
        EXPECT_NEAR(glm::distance(xfPoint(c->xf, Vec2(0, 20)), at(-20, 0)), 0, 1e-3f);
    }
    EXPECT_NEAR(glm::distance(xfPoint(cmd("arm")->xf, Vec2(0, 0)), at(-150, 300)), 0, 1e-3f);
    // its child is placed unturned
    EXPECT_EQ(xfPoint(cmd("tip")->xf, Vec2(0, 0)), at(50, 250));
    EXPECT_NEAR(glm::length(xfVector(cmd("edge")->xf, Vec2(0, 1))), 0, 1e-5f);
}

TEST_F(UiTest, DrawingLeavesOutScrolledAwayContentAndOffMarks) {
    load("scroll.json");
    auto names = uiDrawn();
    EXPECT_NE(std::find(names.begin(), names.end(), "item"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "farItem"), names.end());
    load("toggle.json");
    names = uiDrawn();
    EXPECT_EQ(std::find(names.begin(), names.end(), "mark"), names.end());
    ui::clickAt(ui::screenPointOf(obj("ui/sound")));
    names = uiDrawn();
    EXPECT_EQ(names, (std::vector<std::string>{"sound", "mark"}));
}

TEST_F(UiTest, APressDoesNotCarryIntoTheNextScene) {
    load("hit.json");
    pointer(at(-90, 0), true);
    engine().loadSceneFile(fixture("hit.json"));  // the same layout again, new objects
    frame();
    pointer(at(-90, 0), false);
    EXPECT_TRUE(g_events.empty());
    // and the new scene's button works normally afterwards
    pointer(at(-90, 0), true);
    pointer(at(-90, 0), false);
    EXPECT_EQ(g_events, (std::vector<std::string>{"OnClick:a", "OnClick2:a", "cb:a"}));
}

TEST_F(UiTest, ScreenPointOfAWorldObjectGoesThroughTheCamera) {
    load("hit.json");
    SceneObject* w = engine().createObject("thing");
    w->setPosition(Vec3(1, 2, 0));
    EXPECT_EQ(ui::canvasOf(w), nullptr);
    EXPECT_EQ(ui::screenPointOf(w), Camera::main()->worldToScreen(Vec3(1, 2, 0)));
    EXPECT_EQ(ui::screenPointOf(obj("back/panel/scaled")), at(100, 320));
}

}  // namespace
