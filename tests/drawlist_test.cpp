/*
 * Checks how a scene is turned into an ordered list of draw commands, and how shapes are turned
 * into outlines and triangles. The scene tests place sprites in the global engine, build a list
 * from it and read the commands back: their order, colours, text and transforms. A list is a
 * snapshot, so after a change to the scene it has to be built again before the change shows. The
 * order is also held against the physics hit test, since a click should land on what is seen on
 * top. The polygon and outline tests at the end need no scene and compare areas and bounds.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/DrawList.h"
#include "engine/text/Text.h"

using namespace lk;

namespace {

class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override { engine().reset(); }

    // Creation order matters to callers: sprites at equal depth and equal sorting order are drawn
    // in scene order, the later one on top. The returned component belongs to its object, which
    // stays reachable through object().
    Sprite* sprite(const std::string& name, Vec3 at, int order = 0, Vec2 size = {2, 2}) {
        SceneObject* o = engine().createObject(name);
        o->setLocalPosition(at);
        Sprite* s = o->add<Sprite>();
        s->shape = Shape::Rect;
        s->size = size;
        s->sortingOrder = order;
        return s;
    }
    // Builds a new list on each call, so a test can change the scene and ask again. Text and UI
    // commands are left out, which keeps labels from showing up as extra names.
    std::vector<std::string> worldNames() {
        DrawList l;
        l.build();
        std::vector<std::string> out;
        for (auto& c : l.commands())
            if (c.layer == DrawLayer::World && c.kind == DrawCmd::Kind::Shape) out.push_back(c.source->name);
        return out;
    }
};

// Whether a rectangle command covers a screen point.
bool covers(const DrawCmd& c, Vec2 screen) {
    // Taking the point back into the sprite's own space turns the test into a plain box check
    // around the origin, whatever the position, scale or rotation. For a 2 x 2 sprite at the
    // origin with 80 px per unit, screen (320, 400) becomes (1, 0) and just counts as covered.
    Xform inv = glm::inverse(c.xf);
    Vec2 p = xfPoint(inv, screen);
    return std::fabs(p.x) <= c.size.x / 2 && std::fabs(p.y) <= c.size.y / 2;
}

}  // namespace

// Depth is compared first, and a smaller z is nearer: order 50 at z 2 is still drawn first and
// order -5 at z -1 last. Sorting order decides only among the three at z 0, and scene order
// between the two with order 3.
TEST_F(DrawListTest, FarToNearThenOrderThenSceneOrder) {
    sprite("near_low", {0, 0, 0}, 0);
    sprite("far_high", {0, 0, 2}, 50);
    sprite("near_high_first", {0, 0, 0}, 3);
    sprite("near_high_second", {0, 0, 0}, 3);
    sprite("nearest", {0, 0, -1}, -5);
    EXPECT_EQ(worldNames(), (std::vector<std::string>{"far_high", "near_low", "near_high_first", "near_high_second", "nearest"}));
}

// Wherever sprites overlap, the one drawn last is the one the hit test picks.
TEST_F(DrawListTest, TopmostDrawnIsWhatTheHitTestPicks) {
    struct Piece { const char* name; Vec3 at; int order; };
    const std::vector<std::vector<Piece>> cases = {
        {{"a", {0, 0, 1}, 9}, {"b", {0.5f, 0, 0}, 0}},                         // depth beats order
        {{"a", {0, 0, 0}, 2}, {"b", {0.5f, 0, 0}, 1}},                         // order at equal depth
        {{"a", {0, 0, 0}, 1}, {"b", {0.5f, 0, 0}, 1}, {"c", {0.3f, 0.3f, 0}, 1}},  // later object
        {{"a", {0, 0, -2}, 0}, {"b", {0.5f, 0, 0}, 5}, {"c", {0, 0.5f, 3}, 9}},
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        // Each case needs an empty scene, or pieces of the previous one would still be drawn and
        // hit.
        engine().reset();
        for (auto& p : cases[k]) {
            Sprite* s = sprite(p.name, p.at, p.order);
            s->object()->add<BoxCollider2D>();
        }
        engine().frame(1.0f / 60);
        DrawList l;
        l.build();
        Camera* cam = Camera::main();
        int checked = 0;
        // Steps of a quarter from -1.4375 fall on odd sixteenths, for example 0.8125 and 1.0625
        // around an edge at 1. On an edge itself, rounding could make the two tests disagree.
        // These values are exact in binary, so the steps do not drift.
        for (float x = -1.4375f; x <= 1.5f; x += 0.25f)  // off every edge
            for (float y = -1.4375f; y <= 1.5f; y += 0.25f) {
                Collider2D* hit = Physics2D::hitWorld({x, y});
                Vec2 scr = cam->worldToScreen({x, y, 0});
                const DrawCmd* top = nullptr;
                // No early exit: a later command overwrites an earlier one, which leaves the last
                // one drawn, the one visible on top.
                for (auto& c : l.commands()) if (covers(c, scr)) top = &c;
                // Both must also agree on empty ground, so a hit where nothing is drawn fails just
                // as a missed sprite does.
                ASSERT_EQ(hit == nullptr, top == nullptr) << "case " << k << " at " << x << "," << y;
                if (!hit) continue;
                EXPECT_EQ(top->source, hit->object()) << "case " << k << " at " << x << "," << y;
                ++checked;
            }
        // Guards against a grid that misses the pieces altogether, in which case the comparisons
        // above would pass without having compared anything.
        EXPECT_GT(checked, 20) << "case " << k;
    }
}

TEST_F(DrawListTest, ColoursAreMultipliedByTheMaterialColour) {
    Sprite* s = sprite("s", {0, 0, 0});
    s->color = {1, 0.5f, 0.2f, 1};
    s->outline = {0.5f, 1, 1, 0.8f};
    // Multiplies each channel, alpha included, of fill, outline and label alike: the outline's
    // alpha becomes 0.8 x 0.5 = 0.4.
    s->materialColor = {0.5f, 0.5f, 1, 0.5f};
    s->label = "hi";
    s->labelColor = {1, 1, 1, 1};
    DrawList l;
    l.build();
    // A sprite with a label gives two commands, the shape first and the text after it, so the
    // label lies on top.
    ASSERT_EQ(l.commands().size(), 2u);
    const DrawCmd& c = l.commands()[0];
    EXPECT_EQ(c.fill, (Color{0.5f, 0.25f, 0.2f, 0.5f}));
    EXPECT_EQ(c.outline, (Color{0.25f, 0.5f, 1, 0.4f}));
    const DrawCmd& t = l.commands()[1];
    EXPECT_EQ(t.kind, DrawCmd::Kind::Text);
    EXPECT_EQ(t.text, "hi");
    EXPECT_EQ(t.textColor, (Color{0.5f, 0.5f, 1, 0.5f}));
}

TEST_F(DrawListTest, HiddenSpritesAreNotDrawn) {
    Sprite* off = sprite("disabled", {0, 0, 0});
    off->setEnabled(false);
    sprite("inactive", {0, 0, 0})->object()->setActive(false);
    SceneObject* parent = engine().createObject("parent");
    Sprite* child = sprite("child", {0, 0, 0});
    // The child stays active itself and is hidden only through its parent.
    child->object()->setParent(parent);
    parent->setActive(false);
    sprite("none", {0, 0, 0})->shape = Shape::None;
    sprite("shown", {0, 0, 0});
    EXPECT_EQ(worldNames(), (std::vector<std::string>{"shown"}));
    off->setEnabled(true);
    parent->setActive(true);
    // Nothing but the enabled flag and the parent were switched back, so "inactive" and "none" are
    // still missing. The names come in scene order.
    EXPECT_EQ(worldNames(), (std::vector<std::string>{"disabled", "child", "shown"}));
}

TEST_F(DrawListTest, TransformGoesThroughTheCameraAndSquashesRotationsAboutX) {
    Sprite* s = sprite("s", {1, -2, 0});
    s->object()->setLocalEuler({60, 0, 0});
    DrawList l;
    l.build();
    ASSERT_EQ(l.commands().size(), 1u);
    const Xform& m = l.commands()[0].xf;
    // default camera: 80 px per unit, world origin at the screen centre
    Vec2 c = xfPoint(m, {0, 0});
    // Screen y grows upwards here: world y -2 lands 160 px below the centre at 400, at 240.
    EXPECT_NEAR(c.x, 240 + 80, 1e-3);
    EXPECT_NEAR(c.y, 400 - 160, 1e-3);
    // A direction is transformed without the offset, so its length is the pixel size of one unit.
    // Only the height shrinks under a rotation about X; the width keeps its 80 px.
    Vec2 up = xfVector(m, {0, 1});
    EXPECT_NEAR(std::fabs(up.y), 80 * 0.5f, 1e-3);  // cos 60
    Vec2 right = xfVector(m, {1, 0});
    EXPECT_NEAR(right.x, 80, 1e-3);
}

TEST_F(DrawListTest, UiProvidersDrawAfterTheWorldAndCanBeRemoved) {
    // Nearest depth and a high order on purpose: neither may lift a world sprite above the UI.
    sprite("world", {0, 0, -5}, 100);
    int calls = 0;
    // The callback holds a reference to the local counter, so it has to be removed before this
    // test returns; a later build would otherwise write to a variable that is gone.
    int id = DrawList::addUiProvider([&](DrawList& l) {
        ++calls;
        l.addCanvasShape(Shape::Rect, {-240, 400}, {10, 10}, {1, 0, 0, 1});
        DrawCmd forgot;  // a provider's command always lands on the UI layer
        l.add(forgot);
        l.addCanvasText("Play", {0, 0}, 28, {1, 1, 1, 1});
    });
    DrawList l;
    l.build();
    ASSERT_EQ(l.commands().size(), 4u);
    EXPECT_EQ(l.commands()[0].layer, DrawLayer::World);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(l.commands()[i].layer, DrawLayer::Ui);
    // canvas (-240, 400) is the top left corner of the screen
    Vec2 corner = xfPoint(l.commands()[1].xf, {0, 0});
    EXPECT_NEAR(corner.x, 0, 1e-4);
    EXPECT_NEAR(corner.y, 800, 1e-4);
    EXPECT_EQ(l.commands()[3].text, "Play");
    DrawList::removeUiProvider(id);
    // Building again replaces the old commands instead of adding to them, and the counter staying
    // at 1 proves that the removed provider was not called.
    l.build();
    EXPECT_EQ(l.commands().size(), 1u);
    EXPECT_EQ(calls, 1);
}

TEST_F(DrawListTest, TextMeshLabelsAreWorldTextAtTheirDepth) {
    sprite("back", {0, 0, 1});
    SceneObject* o = engine().createObject("label");
    auto* tm = o->add<TextMesh>();
    tm->text = "42";
    tm->characterSize = 0.5f;
    tm->align = TextAlign::Left;
    sprite("front", {0, 0, -1});
    DrawList l;
    l.build();
    ASSERT_EQ(l.commands().size(), 3u);
    // The label stands between the two sprites because of its z of 0: world text is sorted along
    // with the shapes and not put on top.
    EXPECT_EQ(l.commands()[1].kind, DrawCmd::Kind::Text);
    EXPECT_EQ(l.commands()[1].text, "42");
    EXPECT_EQ(l.commands()[1].align, TextAlign::Left);
    // An empty text gives no command at all, so the count drops from 3 to 2.
    tm->text.clear();
    l.build();
    EXPECT_EQ(l.commands().size(), 2u);
}

TEST_F(DrawListTest, EachFrameBuildRunsInTheDrawPhase) {
    sprite("s", {0, 0, 0});
    // From here on the engine's frame fills the shared list returned by current(); this test never
    // calls build itself.
    DrawList::enableEachFrame();
    engine().frame(1.0f / 60);
    ASSERT_EQ(DrawList::current().commands().size(), 1u);
    EXPECT_EQ(DrawList::current().commands()[0].source->name, "s");
}

namespace {
// Adds the absolute area of each triangle, so overlaps count twice and cannot be cancelled by a
// triangle of opposite winding. An empty index list gives 0.
double triArea(const std::vector<Vec2>& p, const std::vector<int>& idx) {
    double a = 0;
    for (size_t i = 0; i + 2 < idx.size() + 0; i += 3) {
        Vec2 u = p[idx[i + 1]] - p[idx[i]], v = p[idx[i + 2]] - p[idx[i]];
        a += std::fabs(u.x * v.y - u.y * v.x) / 2;
    }
    return a;
}
double polyArea(const std::vector<Vec2>& p) {
    double a = 0;
    // The shoelace sum, with the modulo joining the last point to the first. Its sign depends on
    // the winding, hence the absolute value at the end.
    for (size_t i = 0; i < p.size(); ++i) a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    return std::fabs(a) / 2;
}
}  // namespace

TEST(Triangulate, CoversConcavePolygonsExactlyInEitherWinding) {
    std::vector<std::vector<Vec2>> polys = {
        {{0, 0}, {4, 0}, {4, 4}, {0, 4}},
        {{-1, -0.5f}, {1, -0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-0.5f, 0.5f}, {-1, 0.5f}},  // notch
        {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}},                     // U shape
        {{0, 0}, {2, 0}, {2, 2}, {1, 2}, {1, 1}, {0, 1}},                                     // L shape
    };
    // Takes a copy, because the polygon is reversed in place after the first pass to test the
    // other winding.
    for (auto p : polys) {
        for (int pass = 0; pass < 2; ++pass) {
            auto idx = triangulate(p);
            // A simple polygon of n points splits into n - 2 triangles: the U shape has 8 points,
            // so 6 triangles and 18 indices. Together with its area of 7 this rules out both gaps
            // and overlaps.
            EXPECT_EQ(idx.size(), (p.size() - 2) * 3);
            EXPECT_NEAR(triArea(p, idx), polyArea(p), 1e-4);  // no overlap, no hole
            std::reverse(p.begin(), p.end());
        }
    }
    EXPECT_TRUE(triangulate({{0, 0}, {1, 1}}).empty());
}

TEST(ShapePath, RoundedCornersStayInsideTheBoxAndEllipsesOnTheirRim) {
    DrawCmd c;
    c.shape = Shape::RoundRect;
    c.size = {2, 1};
    c.radius = 5;  // more than half the short side: clamped
    std::vector<Vec2> pts;
    bool closed = false;
    shapePath(c, 80, pts, closed);
    EXPECT_TRUE(closed);
    // At least two points per corner, so a plain four-point rectangle would fail.
    ASSERT_GE(pts.size(), 8u);
    for (auto& p : pts) {
        EXPECT_LE(std::fabs(p.x), 1.0f + 1e-4f);
        EXPECT_LE(std::fabs(p.y), 0.5f + 1e-4f);
    }
    c.shape = Shape::Ellipse;
    c.size = {4, 2};
    shapePath(c, 80, pts, closed);
    ASSERT_GE(pts.size(), 12u);
    // The half axes are 2 and 1, so points on the rim satisfy x^2/4 + y^2 = 1. The vector is
    // reused from the call before, so leftover corner points would fail here.
    for (auto& p : pts) EXPECT_NEAR(p.x * p.x / 4 + p.y * p.y, 1.0f, 1e-4);
    c.shape = Shape::Line;
    c.points = {{0, 0}, {1, 1}, {2, 0}};
    shapePath(c, 80, pts, closed);
    // A line stays open and keeps its three points as given; closing it would add a stroke from
    // the last point back to the first.
    EXPECT_FALSE(closed);
    EXPECT_EQ(pts.size(), 3u);
}
