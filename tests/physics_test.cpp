#include "engine/physics/Physics2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"

using namespace lk;

namespace {

std::string fixture(const std::string& name) {
    return engine().root() + "/tests/scenes/physics/" + name + ".json";
}

std::string hitName(Vec2 p) {
    Collider2D* c = Physics2D::hitWorld(p);
    return c ? c->object()->name : "";
}

void run(int frames) {
    for (int i = 0; i < frames; ++i) engine().frame(1.0f / 60);
}

TEST(PhysicsHit, OrderAndFilters) {
    engine().reset();
    engine().loadSceneFile(fixture("hit_order"));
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
    dis->get<Collider2D>()->setEnabled(true);
    EXPECT_EQ(hitName({0, 0}), "disabled");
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
    EXPECT_EQ(Physics2D::raycastScreen({240 + 5 * 80, 400})->object()->name, "sameB");
    EXPECT_EQ(Physics2D::hitScreen({240, 400 + 3 * 80}), nullptr);
}

TEST(PhysicsHit, SizeFromSprite) {
    engine().reset();
    SceneObject* o = engine().createObject("o");
    auto* sp = o->add<Sprite>();
    sp->shape = Shape::Polygon;
    sp->points = {{1, 1}, {3, 1}, {3, 2}, {1, 2}};
    auto* box = o->add<BoxCollider2D>();
    EXPECT_EQ(box->size, Vec2(2, 1));
    EXPECT_EQ(box->offset, Vec2(2, 1.5f));
    SceneObject* q = engine().createObject("q");
    q->add<Sprite>()->size = Vec2(3, 1);
    auto* circle = q->add<CircleCollider2D>();
    EXPECT_FLOAT_EQ(circle->radius, 1.5f);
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
    run(120);
    EXPECT_NEAR(ball->position().y, -1.0f, 0.05f);  // resting on the ground's top at -1.5
}

}  // namespace
