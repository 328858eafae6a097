// Physics costs: one step of a busy level, and a hit test among many colliders.
//   lk_bench --benchmark_filter=Physics
#include <benchmark/benchmark.h>
#include <string>
#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"

using namespace lk;

// 50 dynamic boxes falling through 50 static triggers onto the ground, each step timed once
// the pile has formed (contacts delivered, trigger overlaps found).
static void Physics_Step50Bodies50Triggers(benchmark::State& st) {
    engine().reset();
    SceneObject* ground = engine().createObject("ground");
    ground->setPosition({0, -4.5f, 0});
    ground->add<BoxCollider2D>()->size = {12, 1};
    for (int i = 0; i < 50; ++i) {
        SceneObject* t = engine().createObject("trigger" + std::to_string(i));
        t->setPosition({-5 + (i % 10) * 1.1f, -3.5f + (i / 10) * 0.5f, 0});
        auto* c = t->add<BoxCollider2D>();
        c->size = {1, 0.4f};
        c->isTrigger = true;
    }
    for (int i = 0; i < 50; ++i) {
        SceneObject* b = engine().createObject("body" + std::to_string(i));
        b->setPosition({-4.5f + (i % 10) * 1.0f, -2 + (i / 10) * 0.8f, 0});
        b->add<BoxCollider2D>()->size = {0.6f, 0.6f};
        b->add<Rigidbody2D>();
    }
    for (int i = 0; i < 25; ++i) engine().frame(Engine::fixedDeltaTime);  // let them land
    for (auto _ : st) PhysicsWorld::get().fixedStep(Engine::fixedDeltaTime);
    st.counters["contacts"] = Physics2D::contactCount();
    engine().reset();
}
BENCHMARK(Physics_Step50Bodies50Triggers)->Unit(benchmark::kMicrosecond);

// A tap on a crowded screen: 200 boxes, circles and polygons, a few dozen under the point.
static void Physics_HitTest200Colliders(benchmark::State& st) {
    engine().reset();
    for (int i = 0; i < 200; ++i) {
        SceneObject* o = engine().createObject("c" + std::to_string(i));
        o->setPosition({-2.5f + (i % 20) * 0.25f, -4 + (i / 20) * 0.8f, (float)(i % 7)});
        o->setLocalEuler({0, 0, (float)(i * 13 % 90)});
        if (i % 3 == 0) o->add<BoxCollider2D>()->size = {1.5f, 1};
        else if (i % 3 == 1) o->add<CircleCollider2D>()->radius = 0.7f;
        else o->add<PolygonCollider2D>()->points = {{-0.6f, -0.6f}, {0.6f, -0.6f}, {0, 0.2f}, {0.6f, 0.6f}, {-0.6f, 0.6f}};
    }
    float x = 0;
    long hits = 0;
    for (auto _ : st) {
        x = x > 2 ? -2 : x + 0.37f;
        hits += Physics2D::hitWorld({x, 0.1f}) != nullptr;
    }
    benchmark::DoNotOptimize(hits);
    engine().reset();
}
BENCHMARK(Physics_HitTest200Colliders)->Unit(benchmark::kMicrosecond);
