// A headless frame of real level scenes, idle and while a finger drags, against an empty scene
// in the same run (the ratio shows what the game's own content costs).
#include <benchmark/benchmark.h>
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"

using namespace lk;

static void frameOf(benchmark::State& st, const char* scene, bool drag) {
    engine().reset();
    engine().scanScenes();
    if (!engine().sceneExists(scene)) {
        st.SkipWithError("scene not in the build");
        return;
    }
    engine().loadSceneNow(scene);
    for (int i = 0; i < 120; ++i) engine().frame(1.0f / 60);  // past start-up and first loads
    float x = 100;
    for (auto _ : st) {
        if (drag) {
            engine().raw.mouseDown = true;
            x = x > 380 ? 100 : x + 3;
            engine().raw.mousePos = Vec2(x, 300);
        }
        engine().frame(1.0f / 60);
    }
    engine().raw = RawInput{};
    engine().reset();
}

static void Level_Frame_MainMenu(benchmark::State& st) { frameOf(st, "MainMenu", false); }
static void Level_Frame_Level005(benchmark::State& st) { frameOf(st, "Level005", false); }
static void Level_Frame_Level020(benchmark::State& st) { frameOf(st, "Level020", false); }
static void Level_Frame_Level014_Dragging(benchmark::State& st) { frameOf(st, "Level014", true); }
BENCHMARK(Level_Frame_MainMenu);
BENCHMARK(Level_Frame_Level005);
BENCHMARK(Level_Frame_Level020);
BENCHMARK(Level_Frame_Level014_Dragging);
