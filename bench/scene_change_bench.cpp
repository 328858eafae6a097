// A scene change in the window: from the moment a scene is asked for (at the start of a frame,
// as a tap on a menu button or the exit door asks) to the first presented frame of the new
// scene. The game is booted as the windowed game boots (its scenes, prefs, level table) and
// runs in the window's own frame loop, SDL's software renderer and all.
//
//   lk_scene_bench [SCENE...]   (default: the main menu, then the most drawn levels)
//
// Needs a display: bench/scene_change.sh runs it under a private Xvfb a few times and reports
// the figures. Each change is timed once per process, so that every scene's pictures are met
// for the first time, as a player meets them.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <unistd.h>
#include "app/App.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"

using namespace lk;
using Clock = std::chrono::steady_clock;

int main(int argc, char** argv) {
    std::vector<std::string> tour;
    for (int i = 1; i < argc; ++i) tour.push_back(argv[i]);
    // the menu, then the levels with the most pictures, and back to the menu
    if (tour.empty()) tour = {"MainMenu", "Level015", "Level007", "Level014", "Level013", "Level011", "MainMenu"};

    char prefs[] = "/tmp/lk_scene_bench.XXXXXX";
    int fd = mkstemp(prefs);
    if (fd >= 0) close(fd);
    Options o;
    o.prefs = prefs;
    o.quiet = true;
    std::string err;
    if (!std::getenv("LATCHKEY_ROOT")) setenv("LATCHKEY_ROOT", LK_SOURCE_DIR, 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (int rc = bootEngine(o, err)) {
        std::fprintf(stderr, "scene_bench: %s\n", err.c_str());
        return rc;
    }
    Engine& e = engine();
    for (auto& s : tour)
        if (!e.sceneExists(s)) {
            std::fprintf(stderr, "scene_bench: no scene named %s\n", s.c_str());
            return 2;
        }

    const long settle = 30;  // frames each scene runs before the next is asked for
    platform::WindowOptions w;
    w.scene = tour[0];
    w.frames = settle * (long)tour.size() + 10;
    size_t next = 1;
    long frames = 0;
    bool waiting = false;
    Clock::time_point asked;
    std::vector<double> ms;
    w.onInput = [&](const RawInput&) {
        if (++frames % settle || waiting || next >= tour.size()) return;
        asked = Clock::now();
        e.requestScene(tour[next]);
        waiting = true;
    };
    w.onPresented = [&] {
        if (!waiting || e.activeSceneName() != tour[next] || e.sceneFrames() < 1) return;
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - asked).count());
        std::printf("%-10s -> %-10s %6.1f ms\n", tour[next - 1].c_str(), tour[next].c_str(), ms.back());
        std::fflush(stdout);
        waiting = false;
        ++next;
    };
    int rc = platform::runWindowed(w);
    unlink(prefs);
    if (rc) return rc;
    if (ms.size() != tour.size() - 1) {
        std::fprintf(stderr, "scene_bench: %zu of %zu scene changes were shown\n", ms.size(), tour.size() - 1);
        return 1;
    }
    return 0;
}
