// A headless frame of a small physics scene (bench/scenes/frame40.json): 40 sprites, 20
// triggers and 5 bodies, timed once the bodies rest and while they keep hopping.
//   lk_bench --benchmark_filter=Frame40
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/physics/Physics2D.h"

using namespace lk;

namespace {
long g_zoneEvents = 0;
}

// A trigger zone's script: listens for contacts, like a level's drop zone.
struct B_Zone : Component {
    int inside = 0;
    void onTriggerEnter(Collider2D*) override { ++inside; ++g_zoneEvents; }
    void onTriggerExit(Collider2D*) override { --inside; ++g_zoneEvents; }
};
LK_CLASS(B_Zone, lk::Component);

// Kicks its body up again whenever it has come down, so the bodies never rest.
struct B_Hop : Component {
    Rigidbody2D* rb = nullptr;
    void start() override { rb = object()->get<Rigidbody2D>(); }
    void fixedUpdate() override {
        if (rb && std::fabs(rb->velocity.y) < 0.05f && object()->position().y < -3.3f)
            rb->addForce({0.3f, 2.0f}, ForceMode2D::Impulse);
    }
};
LK_CLASS(B_Hop, lk::Component);

static std::vector<SceneObject*> loadFrame40(benchmark::State& st) {
    engine().reset();
    engine().loadSceneFile(engine().root() + "/bench/scenes/frame40.json");
    std::vector<SceneObject*> crates;
    for (int i = 0; i < 5; ++i)
        if (SceneObject* o = engine().find("crate" + std::to_string(i))) crates.push_back(o);
    if (crates.size() != 5) st.SkipWithError("frame40.json: crates missing");
    return crates;
}

static void Frame40_Resting(benchmark::State& st) {
    auto crates = loadFrame40(st);
    for (int i = 0; i < 180; ++i) engine().frame(1.0f / 60);  // 3 s: landed and at rest
    for (auto* c : crates)
        if (glm::length(c->get<Rigidbody2D>()->velocity) > 1e-3f) st.SkipWithError("crates still moving");
    long events = g_zoneEvents;
    for (auto _ : st) engine().frame(1.0f / 60);
    if (g_zoneEvents != events) st.SkipWithError("trigger contacts changed while at rest");
    st.counters["contacts"] = Physics2D::contactCount();
    engine().reset();
}
BENCHMARK(Frame40_Resting);

static void Frame40_Moving(benchmark::State& st) {
    auto crates = loadFrame40(st);
    for (auto* c : crates) c->add<B_Hop>();
    for (int i = 0; i < 60; ++i) engine().frame(1.0f / 60);
    float travelled = 0;
    for (auto _ : st) {
        float y0 = crates[0]->position().y;
        engine().frame(1.0f / 60);
        travelled += std::fabs(crates[0]->position().y - y0);
    }
    if (st.iterations() > 100 && travelled < 0.01f * (float)st.iterations()) st.SkipWithError("crates did not keep moving");
    st.counters["contacts"] = Physics2D::contactCount();
    engine().reset();
}
BENCHMARK(Frame40_Moving);
