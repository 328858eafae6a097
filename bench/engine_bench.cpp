// Engine core costs: named messages, delayed calls, a headless frame of a busy scene, and
// checking that a held object still exists.
//   lk_bench --benchmark_filter=Engine
#include <benchmark/benchmark.h>
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/render/Sprite.h"

using namespace lk;

namespace {
long g_hits = 0;
}

// A small component with an operation and a per-frame update, like a level script.
struct B_Hit : Component {
    float angle = 0;
    void Hit() { ++g_hits; }
    void update() override {
        angle += 1.0f;
        if (angle > 360) angle = 0;
    }
};
LK_CLASS(B_Hit, lk::Component);
LK_OPS(B_Hit, Hit);

static void Engine_NamedMessage5Components(benchmark::State& st) {
    engine().reset();
    SceneObject* o = engine().createObject("target");
    for (int i = 0; i < 5; ++i) o->add<B_Hit>();
    const std::string msg = "Hit";
    for (auto _ : st) benchmark::DoNotOptimize(o->send(msg));
    if (g_hits < (long)st.iterations() * 5) st.SkipWithError("message not delivered");
    engine().reset();
}
BENCHMARK(Engine_NamedMessage5Components);

// Scheduling one delayed call and running it in the next frame (empty scene otherwise).
static void Engine_DelayedCall(benchmark::State& st) {
    engine().reset();
    auto* h = engine().createObject("timer")->add<B_Hit>();
    engine().frame(1.0f / 60);
    long before = g_hits;
    for (auto _ : st) {
        h->invokeLater("Hit", 0.0f);
        engine().frame(1.0f / 60);
    }
    if (g_hits - before != (long)st.iterations()) st.SkipWithError("delayed call did not run once per frame");
    engine().reset();
}
BENCHMARK(Engine_DelayedCall);

// One headless frame of a scene with 200 objects, each with a sprite and an updating script.
static void Engine_Frame200Objects(benchmark::State& st) {
    engine().reset();
    for (int i = 0; i < 200; ++i) {
        SceneObject* o = engine().createObject("o" + std::to_string(i));
        o->setLocalPosition({(i % 20) * 0.2f - 2, (i / 20) * 0.5f - 2.5f, 0});
        auto* s = o->add<Sprite>();
        s->shape = Shape::Rect;
        s->size = {0.2f, 0.2f};
        o->add<B_Hit>();
    }
    engine().frame(1.0f / 60);  // start calls
    for (auto _ : st) engine().frame(1.0f / 60);
    st.SetItemsProcessed(st.iterations() * 200);
    engine().reset();
}
BENCHMARK(Engine_Frame200Objects);

// Reading and building a level-sized scene file, in place of the previous one.
static void Engine_LoadSceneFile(benchmark::State& st) {
    engine().reset();
    const std::string file = engine().root() + "/tests/scenes/core/bench_level.json";
    for (auto _ : st) engine().loadSceneFile(file);
    if (!engine().find("thing39")) st.SkipWithError("scene not built");
    engine().reset();
}
BENCHMARK(Engine_LoadSceneFile);

// Whether a held object still exists, in a scene of 200 objects: by id, as the touch dispatcher
// and the UI ask while a finger is down, against the scan of every object they used to make.
static void heldObjectCheck(benchmark::State& st, bool byId) {
    engine().reset();
    SceneObject* held = nullptr;
    for (int i = 0; i < 200; ++i) held = engine().createObject("o" + std::to_string(i));
    const ObjectId id = held->id();
    for (auto _ : st) {
        bool alive = false;
        if (byId) {
            alive = engine().alive(id);
        } else {
            for (auto* x : engine().allObjects())
                if (x == held) { alive = !x->destroyed(); break; }
        }
        benchmark::DoNotOptimize(alive);
        if (!alive) st.SkipWithError("the held object is there");
    }
    engine().reset();
}
static void Engine_HeldObjectAliveById(benchmark::State& st) { heldObjectCheck(st, true); }
static void Engine_HeldObjectAliveByScan(benchmark::State& st) { heldObjectCheck(st, false); }
BENCHMARK(Engine_HeldObjectAliveById);
BENCHMARK(Engine_HeldObjectAliveByScan);

BENCHMARK_MAIN();

// Making the menu music (3.2 s of steady tones) when the first frame starts it.
#include "engine/audio/Synth.h"
static void Synth_MenuMusic(benchmark::State& st) {
    auto desc = nlohmann::json::parse(R"({ "parts": [
        { "tone": 262, "length": 0.4 }, { "tone": 330, "length": 0.4 }, { "tone": 392, "length": 0.4 },
        { "tone": 330, "length": 0.4 }, { "tone": 294, "length": 0.4 }, { "tone": 349, "length": 0.4 },
        { "tone": 440, "length": 0.4 }, { "tone": 349, "length": 0.4 } ] })");
    for (auto _ : st) benchmark::DoNotOptimize(synth::render(desc, 44100).samples.data());
}
BENCHMARK(Synth_MenuMusic)->Unit(benchmark::kMillisecond);
