// Frame time of the desktop renderer: a busy scene (200 sprites of every shape, 20 text labels)
// against an empty clear-and-present frame, both with SDL's software renderer at 480 x 800, in
// the same run. The ratio is the figure; absolute times depend on the machine.
//
//   lk_render_bench [FRAMES]      (SDL_VIDEODRIVER defaults to dummy; set x11 under Xvfb)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <SDL.h>
#include <SDL_ttf.h>
#include "engine/core/Engine.h"
#include "engine/platform/Renderer.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/text/Text.h"

using namespace lk;
using Clock = std::chrono::steady_clock;

namespace {

struct Stats { double median, mean, p95; };

Stats stats(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v) sum += x;
    return {v[v.size() / 2], sum / v.size(), v[std::min(v.size() - 1, v.size() * 95 / 100)]};
}

// 200 sprites spread over the view: rectangles, rounded rectangles, ellipses, polygons and
// lines, half of them outlined, rotated and scaled; 20 world labels on top.
void buildScene() {
    Engine& e = engine();
    Random& rnd = e.random();
    const Shape shapes[] = {Shape::Rect, Shape::RoundRect, Shape::Ellipse, Shape::Polygon, Shape::Line};
    for (int i = 0; i < 200; ++i) {
        SceneObject* o = e.createObject("s" + std::to_string(i));
        o->setLocalPosition(Vec3(rnd.range(-2.8f, 2.8f), rnd.range(-4.8f, 4.8f), rnd.range(0.0f, 5.0f)));
        o->setLocalEuler(Vec3(0, 0, rnd.range(0.0f, 360.0f)));
        float k = rnd.range(0.6f, 1.4f);
        o->setLocalScale(Vec3(k, k, 1));
        Sprite* s = o->add<Sprite>();
        s->shape = shapes[i % 5];
        s->size = Vec2(rnd.range(0.3f, 1.2f), rnd.range(0.3f, 1.2f));
        if (s->shape == Shape::Polygon) s->points = {{-0.5f, -0.4f}, {0.5f, -0.4f}, {0.2f, 0}, {0.5f, 0.4f}, {-0.5f, 0.4f}};
        if (s->shape == Shape::Line) s->points = {{-0.6f, 0}, {0, 0.3f}, {0.6f, 0}};
        s->color = Color{rnd.range(0.0f, 1.0f), rnd.range(0.0f, 1.0f), rnd.range(0.0f, 1.0f), i % 7 ? 1.0f : 0.6f};
        if (i % 2) s->outline = Color{0.1f, 0.1f, 0.1f, 1};
        s->sortingOrder = i % 4;
    }
    for (int i = 0; i < 20; ++i) {
        SceneObject* o = e.createObject("t" + std::to_string(i));
        o->setLocalPosition(Vec3(rnd.range(-2.0f, 2.0f), -4.5f + i * 0.47f, -1));
        TextMesh* t = o->add<TextMesh>();
        t->text = "label " + std::to_string(i) + (i % 3 ? "" : " with a longer line");
        t->characterSize = 0.3f;
        t->sortingOrder = 10;
    }
}

// Draws LIST and presents it N times; milliseconds per frame.
std::vector<double> run(platform::Renderer& ren, SDL_Renderer* r, const DrawList& list, int n, bool rebuild) {
    std::vector<double> out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        auto t0 = Clock::now();
        if (rebuild) engine().frame(1.0f / 60);  // the whole frame: scripts, draw list, then drawing
        ren.draw(list);
        SDL_RenderPresent(r);
        out.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::max(20, std::atoi(argv[1])) : 300;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (const char* root = std::getenv("LATCHKEY_ROOT")) engine().setRoot(root);
    else engine().setRoot(LK_SOURCE_DIR);
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "render_bench: cannot start SDL: %s\n", SDL_GetError());
        return 2;
    }
    SDL_Window* win = SDL_CreateWindow("Latchkey bench", 0, 0, 480, 800, 0);
    SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!r) {
        std::fprintf(stderr, "render_bench: no software renderer: %s\n", SDL_GetError());
        return 2;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(r, &info);
    SDL_RenderSetLogicalSize(r, 480, 800);
    int code = 0;
    {
        platform::Renderer ren(r, engine().root());
        engine().reset();
        engine().random().seed(7);
        DrawList::enableEachFrame();
        buildScene();
        engine().frame(1.0f / 60);
        DrawList& busy = DrawList::current();
        size_t cmds = busy.commands().size();
        DrawList empty;
        empty.background = busy.background;

        const int warm = 20;
        run(ren, r, busy, warm, false);  // text textures cached, caches warm
        run(ren, r, empty, warm, false);
        // interleaved rounds, so that a slower stretch of the machine hits both alike
        std::vector<double> a, b, c;
        for (int round = 0; round < 5; ++round) {
            auto x = run(ren, r, empty, frames / 5, false);
            auto y = run(ren, r, busy, frames / 5, false);
            auto z = run(ren, r, busy, frames / 5, true);
            a.insert(a.end(), x.begin(), x.end());
            b.insert(b.end(), y.begin(), y.end());
            c.insert(c.end(), z.begin(), z.end());
        }
        Stats se = stats(a), sb = stats(b), sf = stats(c);
        std::printf("renderer %s, video driver %s, 480x800, %zu draw commands, %d frames each\n", info.name,
                    SDL_GetCurrentVideoDriver(), cmds, (int)a.size());
        std::printf("%-34s median %7.3f ms  mean %7.3f ms  p95 %7.3f ms\n", "empty clear+present", se.median, se.mean, se.p95);
        std::printf("%-34s median %7.3f ms  mean %7.3f ms  p95 %7.3f ms\n", "200 sprites + 20 labels: draw", sb.median, sb.mean, sb.p95);
        std::printf("%-34s median %7.3f ms  mean %7.3f ms  p95 %7.3f ms\n", "  with the engine frame", sf.median, sf.mean, sf.p95);
        std::printf("ratio scene/empty (median): draw %.2f, with engine frame %.2f\n", sb.median / se.median, sf.median / se.median);
        if (!ren.fontLoaded()) {
            std::fprintf(stderr, "render_bench: no font found, the labels were not drawn\n");
            code = 1;
        }
        engine().reset();
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
    TTF_Quit();
    SDL_Quit();
    return code;
}
