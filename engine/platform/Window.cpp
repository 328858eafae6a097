#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <SDL.h>
#include <SDL_ttf.h>
#include <stb_image_write.h>
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Gui.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include "engine/platform/Browser.h"
#endif
#include "engine/prefs/Prefs.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/System.h"
#include "engine/render/DrawList.h"
#include "engine/render/Overlay.h"
#include "engine/scene/SceneLoader.h"
#if __has_include("engine/ads/AdNetwork.h")
#include "engine/ads/AdNetwork.h"
#endif

namespace lk::platform {

namespace {

constexpr int kW = 480, kH = 800;
constexpr float kMaxFrame = 0.1f;  // a stall (drag of the window, breakpoint) is not a time jump

std::string keyName(SDL_Keycode k) {
    switch (k) {
    case SDLK_ESCAPE: case SDLK_AC_BACK: return "escape";
    case SDLK_LEFT: return "left";
    case SDLK_RIGHT: return "right";
    case SDLK_UP: return "up";
    case SDLK_DOWN: return "down";
    case SDLK_LCTRL: case SDLK_RCTRL: return "ctrl";
    case SDLK_LSHIFT: case SDLK_RSHIFT: return "shift";
    case SDLK_RETURN: case SDLK_KP_ENTER: return "return";
    case SDLK_SPACE: return "space";
    case SDLK_BACKSPACE: return "backspace";
    default: break;
    }
    std::string n = SDL_GetKeyName(k);
    for (auto& ch : n) ch = (char)std::tolower((unsigned char)ch);
    return n;
}

// What the window's events say, turned into the engine's per-frame RawInput. A press and a
// release inside one frame still show as held for that frame, so quick clicks are not lost.
class InputCollector {
public:
    bool device = false;
    std::optional<Vec3> motion;  // the device's own accelerometer, where there is one (browser)

    void beginFrame() {
        // fingers reported lifted last frame are gone now
        for (auto it = fingers_.begin(); it != fingers_.end();)
            it = it->second.down ? std::next(it) : fingers_.erase(it);
        for (auto& [id, f] : fingers_) f.fresh = false;
        mouseFresh_ = false;
        freshKeys_.clear();
    }

    void mouseButton(bool down, Vec2 p) {
        mousePos_ = p;
        if (down) { mouseHeld_ = true; mouseFresh_ = true; mouseRelease_ = false; }
        else if (mouseFresh_) mouseRelease_ = true;
        else mouseHeld_ = false;
    }
    void mouseMove(Vec2 p) { mousePos_ = p; }
    void mouseWheel(Vec2 notches) { wheel_ += notches; }

    void finger(SDL_FingerID sid, bool down, bool up, Vec2 p) {
        auto it = fingers_.find(sid);
        if (down) {
            Finger f;
            f.id = freeId();
            f.pos = p;
            f.fresh = true;
            fingers_[sid] = f;
            return;
        }
        if (it == fingers_.end()) return;
        it->second.pos = p;
        if (up) {
            if (it->second.fresh) it->second.liftAfter = true;
            else it->second.down = false;
        }
    }

    void key(const std::string& k, bool down) {
        if (down) { keys_.insert(k); freshKeys_.insert(k); releaseKeys_.erase(k); }
        else if (freshKeys_.count(k)) releaseKeys_.insert(k);
        else keys_.erase(k);
    }
    bool held(const std::string& k) const { return keys_.count(k) > 0; }
    Vec2 mousePos() const { return mousePos_; }
    void releaseAll() {
        keys_.clear();
        mouseHeld_ = false;
        for (auto& [id, f] : fingers_) f.down = false;
    }

    void fill(RawInput& raw, float dt) {
        raw.fingers.clear();
        for (auto& [sid, f] : fingers_) raw.fingers.push_back({f.id + (device ? 1 : 0), f.pos, f.down});
        raw.keysHeld.clear();
        raw.wheel = wheel_;
        wheel_ = Vec2(0, 0);  // each turn is given to one frame
        if (device) {
            // a phone: the mouse is finger 0, the only key is Back, the arrows tilt it
            if (mouseHeld_ || mouseWasHeld_) raw.fingers.insert(raw.fingers.begin(), {0, mousePos_, mouseHeld_});
            mouseWasHeld_ = mouseHeld_;
            raw.mouseDown = false;
            raw.mousePos = mousePos_;
            if (keys_.count("escape")) raw.keysHeld.insert("escape");
            raw.acceleration = accelerometer(dt);
        } else {
            raw.mouseDown = mouseHeld_;
            raw.mousePos = mousePos_;
            raw.keysHeld = keys_;
            raw.acceleration = Vec3(0, 0, -1);
        }
    }

    // After the frame: releases that came in the same frame as their press take effect.
    void endFrame() {
        if (mouseRelease_) { mouseHeld_ = false; mouseRelease_ = false; }
        for (auto& [sid, f] : fingers_) if (f.liftAfter) { f.down = false; f.liftAfter = false; f.fresh = false; }
        for (auto& k : releaseKeys_) keys_.erase(k);
        releaseKeys_.clear();
    }

    void shake() { shakeLeft_ = 0.3f; }

private:
    struct Finger { int id = 0; Vec2 pos{0, 0}; bool down = true, fresh = false, liftAfter = false; };
    int freeId() const {
        for (int id = 0;; ++id) {
            bool used = false;
            for (auto& [sid, f] : fingers_) used |= f.id == id;
            if (!used) return id;
        }
    }
    Vec3 accelerometer(float dt) {
        if (motion) return *motion;
        // Arrow keys tilt the simulated phone smoothly; Ctrl+T shakes it hard along x.
        Vec2 target((held("right") ? 0.7f : 0) - (held("left") ? 0.7f : 0), (held("up") ? 0.7f : 0) - (held("down") ? 0.7f : 0));
        float k = std::min(1.0f, dt * 8);
        tilt_ += (target - tilt_) * k;
        float z = -std::sqrt(std::max(0.0f, 1 - glm::dot(tilt_, tilt_)));
        Vec3 a(tilt_.x, tilt_.y, z);
        if (shakeLeft_ > 0) {
            shakeLeft_ -= dt;
            shakeSign_ = -shakeSign_;
            a.x += 3.0f * shakeSign_;
        }
        return a;
    }
    std::map<SDL_FingerID, Finger> fingers_;
    bool mouseHeld_ = false, mouseFresh_ = false, mouseRelease_ = false, mouseWasHeld_ = false;
    Vec2 wheel_{0, 0};
    Vec2 mousePos_{0, 0};
    std::set<std::string> keys_, freshKeys_, releaseKeys_;
    Vec2 tilt_{0, 0};
    float shakeLeft_ = 0, shakeSign_ = 1;
};

// SDL reports event points in the logical 480 x 800 view (top-left origin); the game's points
// have their origin at the bottom left, at pixel centres.
Vec2 toGame(float x, float y) { return Vec2(x + 0.5f, kH - y - 0.5f); }

bool writePng(SDL_Renderer* r, const std::string& file) {
    // Read the whole output, letterbox bars included, as the player sees it.
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(r, &lw, &lh);
    SDL_RenderSetLogicalSize(r, 0, 0);
    SDL_RenderSetViewport(r, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    std::vector<unsigned char> px((size_t)w * h * 4);
    int rc = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4);
    SDL_RenderSetLogicalSize(r, lw, lh);
    if (rc != 0) {
        log::error(std::string("cannot read the picture back: ") + SDL_GetError());
        return false;
    }
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // the screen is opaque
    if (!stbi_write_png(file.c_str(), w, h, 4, px.data(), w * 4)) {
        log::error("cannot write " + file);
        return false;
    }
    log::info("screenshot " + file + " (" + std::to_string(w) + "x" + std::to_string(h) + ")");
    return true;
}

// The picture of the engine's current frame, drawn offscreen (after a headless script run).
bool screenshotNowImpl(const std::string& file) {
    bool ttf = TTF_WasInit() || TTF_Init() == 0;
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, (int)kW, (int)kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = surf ? SDL_CreateSoftwareRenderer(surf) : nullptr;
    bool ok = false;
    if (r) {
        SDL_RenderSetLogicalSize(r, (int)kW, (int)kH);
        {
            Renderer ren(r, engine().root());
            DrawList::current().build();
            ren.draw(DrawList::current());
            ok = writePng(r, file);
        }
        SDL_DestroyRenderer(r);
    } else {
        log::error(std::string("cannot draw offscreen: ") + SDL_GetError());
    }
    if (surf) SDL_FreeSurface(surf);
    if (ttf && TTF_WasInit()) TTF_Quit();
    return ok;
}

// Authoring aid (F1): outlines of what can be touched and the names under the pointer.
void drawAuthoring(Renderer& ren, Vec2 pointer) {
    Camera* cam = Camera::main();
    std::vector<std::string> under;
    for (SceneObject* o : engine().allObjects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        for (Sprite* s : o->getAll<Sprite>()) {
            if (!s->enabled() || s->shape == Shape::None) continue;
            Vec2 mn, mx;
            s->worldBounds(mn, mx);
            Vec2 a = cam->worldToScreen(Vec3(mn, 0)), b = cam->worldToScreen(Vec3(mx, 0));
            ren.rectOutline(a, b, {0.2f, 1, 0.4f, 0.8f}, 1.5f);
            if (pointer.x >= a.x && pointer.x <= b.x && pointer.y >= a.y && pointer.y <= b.y) {
                std::string path = o->name;
                for (SceneObject* p = o->parent(); p; p = p->parent()) path = p->name + "/" + path;
                under.push_back(path);
            }
        }
    }
    std::string lines = engine().activeSceneName();
    for (auto& n : under) lines += "\n" + n;
    ren.text(lines, {6, kH - 14.0f - 8 * (float)under.size()}, 14, {1, 1, 0.3f, 1}, TextAlign::Left);
}

struct Sdl {
    bool video = false, ttf = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* offscreen = nullptr;
    ~Sdl() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (offscreen) SDL_FreeSurface(offscreen);
        if (window) SDL_DestroyWindow(window);
        if (ttf) TTF_Quit();
        if (video) SDL_Quit();
    }
};

}  // namespace

bool screenshotNow(const std::string& file) { return screenshotNowImpl(file); }

namespace {

// One windowed run: the window, its renderer, sound and input, and the frame loop's state.
// It lives on the heap because the browser runs the frames from its own loop after
// runWindowed has handed over.
struct Session {
    explicit Session(const WindowOptions& opts) : o(opts) {}
    ~Session() { audioBackend() = nullptr; }
    bool frame();  // runs and draws one frame; false when the run is over

    const WindowOptions o;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    Sdl sdl;
    std::unique_ptr<Renderer> ren;
    Gui gui;
    std::unique_ptr<AudioBackend> audio;
    InputCollector in;
    bool authoring = false, fullscreen = false, fixedStep = false;
    long frames = 0, presented = 0;
    bool drawn = false;  // the last frame was drawn (not skipped for a scene that changed)
    std::chrono::steady_clock::time_point last, fpsStart;
    int fpsFrames = 0;
    int rc = 0;
    unsigned long savedChanges = 0;  // the store's file changes already persisted (browser)
};

// Opens the window and loads the first scene; an exit code on failure, else 0.
int open(Session& s) {
    const WindowOptions& o = s.o;
    Engine& e = engine();
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
#ifdef __EMSCRIPTEN__
    // The browser draws through WebGL; its canvas is sized by the page.
    const bool accelerated = true;
    int ww = kW, wh = kH;
#else
    // A 480 x 800 2D picture needs no GPU: the software renderer on the window's own framebuffer
    // starts in a fraction of the time and memory of a GL context. LATCHKEY_RENDERER=accelerated
    // asks for the GPU renderer instead.
    const char* pick = std::getenv("LATCHKEY_RENDERER");
    const bool accelerated = pick && std::string(pick) == "accelerated";
    if (!accelerated) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }
#endif
    Sdl& sdl = s.sdl;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "latchkey: cannot start the video system: %s\n", SDL_GetError());
        return 2;
    }
    sdl.video = true;
    if (TTF_Init() != 0) log::warn(std::string("text is not drawn: ") + TTF_GetError());
    else sdl.ttf = true;

#ifndef __EMSCRIPTEN__
    // Window: portrait, 85% of the display height by default.
    int wh = 720;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 200) wh = std::max(400, (int)(usable.h * 0.85f));
    int ww = wh * kW / kH;
    // LATCHKEY_WINDOW_SIZE=WxH picks another start size (tests of scaling and letterboxing).
    if (const char* sz = std::getenv("LATCHKEY_WINDOW_SIZE")) {
        int w = 0, h = 0;
        if (std::sscanf(sz, "%dx%d", &w, &h) == 2 && w >= 64 && h >= 64 && w <= 8192 && h <= 8192) { ww = w; wh = h; }
        else log::warn(std::string("LATCHKEY_WINDOW_SIZE '") + sz + "' is not WIDTHxHEIGHT; using the default size");
    }
#endif
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    sdl.window = SDL_CreateWindow("Latchkey", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh, flags);
    if (sdl.window) {
        Uint32 rflags = accelerated ? (o.screenshot.empty() ? SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC : SDL_RENDERER_ACCELERATED)
                                    : SDL_RENDERER_SOFTWARE;
        sdl.renderer = SDL_CreateRenderer(sdl.window, -1, rflags);
        if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
        // asked for the GPU: say which renderer that gave (a machine without one gets software)
        SDL_RendererInfo info;
        if (accelerated && sdl.renderer && SDL_GetRendererInfo(sdl.renderer, &info) == 0)
            log::info(std::string("renderer: ") + info.name);
    }
    if (!sdl.renderer) {
        if (o.screenshot.empty()) {
            std::fprintf(stderr, "latchkey: cannot open a window: %s\n", SDL_GetError());
            return 2;
        }
        // No display to show a window on: draw into memory, which is all a screenshot needs.
        log::info(std::string("no window (") + SDL_GetError() + "); drawing offscreen");
        if (sdl.window) { SDL_DestroyWindow(sdl.window); sdl.window = nullptr; }
        sdl.offscreen = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
        if (sdl.offscreen) sdl.renderer = SDL_CreateSoftwareRenderer(sdl.offscreen);
        if (!sdl.renderer) {
            std::fprintf(stderr, "latchkey: cannot draw offscreen either: %s\n", SDL_GetError());
            return 2;
        }
    }
    SDL_RenderSetLogicalSize(sdl.renderer, kW, kH);
    SDL_DisableScreenSaver();

    // Platform services for the game.
    e.headless = false;
    e.devicePath = o.device;
    e.openUrl = [](const std::string& url) { return openInBrowser(url); };
    e.quit = [] { engine().quitRequested = true; };
    s.ren = std::make_unique<Renderer>(sdl.renderer, e.root());
    platform::setImguiAvailable(Gui::compiledIn() && sdl.window != nullptr);
    DrawList::enableEachFrame();

    s.audio = openMixer();
    if (s.audio) audioBackend() = s.audio.get();

    // A scene of the build by name, or a scene file being authored by its path.
    bool isFile = !e.sceneExists(o.scene) && o.scene.size() > 5 && o.scene.ends_with(".json");
    if (!e.sceneExists(o.scene) && !isFile) {
        std::fprintf(stderr, "latchkey: no scene named '%s' (see --list-scenes)\n", o.scene.c_str());
        return 2;
    }
    try {
        if (isFile) e.loadSceneFile(o.scene);
        else e.loadSceneNow(o.scene);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "%s\n", ex.what());
        return 2;
    }
    e.onLoadError = [](const std::string& what) { log::error("scene not loaded: " + what); };

    s.in.device = o.device;
    s.last = s.fpsStart = std::chrono::steady_clock::now();
    s.fixedStep = !o.screenshot.empty() || bool(o.onInput);  // screenshots and recordings are repeatable
    return 0;
}

bool Session::frame() {
    using clock = std::chrono::steady_clock;
    Engine& e = engine();
    Renderer& ren = *this->ren;
    if (e.quitRequested) return false;
    in.beginFrame();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (gui.processEvent(ev)) continue;
        switch (ev.type) {
        case SDL_QUIT: e.quitRequested = true; break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) in.releaseAll();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (ev.button.button != SDL_BUTTON_LEFT) break;
            if (o.device && ev.button.which == SDL_TOUCH_MOUSEID) break;  // the finger itself is reported
            in.mouseButton(ev.type == SDL_MOUSEBUTTONDOWN, toGame((float)ev.button.x, (float)ev.button.y));
            break;
        case SDL_MOUSEWHEEL: {
            float y = (float)ev.wheel.y, x = (float)ev.wheel.x;
            if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) { x = -x; y = -y; }
            in.mouseWheel(Vec2(x, y));
            break;
        }
        case SDL_MOUSEMOTION:
            if (o.device && ev.motion.which == SDL_TOUCH_MOUSEID) break;
            in.mouseMove(toGame((float)ev.motion.x, (float)ev.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            in.finger(ev.tfinger.fingerId, ev.type == SDL_FINGERDOWN, ev.type == SDL_FINGERUP,
                      toGame(ev.tfinger.x * kW, ev.tfinger.y * kH));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = ev.type == SDL_KEYDOWN;
            SDL_Keycode k = ev.key.keysym.sym;
            if (down && !ev.key.repeat) {
                if (k == SDLK_F11 && sdl.window) {
                    fullscreen = !fullscreen;
                    SDL_SetWindowFullscreen(sdl.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                    break;
                }
                if (k == SDLK_F3) { overlay::setVisible(!overlay::visible()); break; }
                if (k == SDLK_F1) { authoring = !authoring; break; }
                if (k == SDLK_F5) {
                    // reload the scene from its file, as edited, and its pictures from theirs
                    ren.forgetPictures();
                    if (e.sceneExists(e.activeSceneName())) e.requestScene(e.activeSceneName());
                    else if (e.scene() && !e.scene()->file.empty()) {
                        try { e.loadSceneFile(e.scene()->file, e.activeSceneName()); }
                        catch (const std::exception& ex) { log::error(ex.what()); }
                    }
                    log::info("reloading " + e.activeSceneName());
                    if (o.onSceneReload) o.onSceneReload(e.activeSceneName());
                    break;
                }
                if (k == SDLK_t && (ev.key.keysym.mod & KMOD_CTRL)) in.shake();
            }
            if (!ev.key.repeat) in.key(keyName(k), down);
            if (k == SDLK_LCTRL && !ev.key.repeat) in.key("leftctrl", down);
            break;
        }
        default: break;
        }
    }
    if (e.quitRequested) return false;

    auto now = clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    if (fixedStep) dt = 1.0f / 60;
    dt = std::clamp(dt, 0.0f, kMaxFrame);
#ifdef __EMSCRIPTEN__
    in.motion = browser::motion();
#endif
    in.fill(e.raw, dt);
    if (o.onInput) o.onInput(e.raw);
    if (audio) audio->master(e.masterVolume);
    e.frame(dt);
    in.endFrame();
    ++frames;
#ifdef __EMSCRIPTEN__
    // The store wrote its file at the end of this frame: the browser's copy follows at once.
    if (e.prefs().fileChanges() != savedChanges) {
        savedChanges = e.prefs().fileChanges();
        browser::persistSaves();
    }
#endif
    bool done = o.frames >= 0 && frames >= o.frames;
    // A scene that changed at the end of this frame is not drawn as it was, nor waited for:
    // the new scene's first frame follows at once.
    drawn = e.sceneFrames() != 0 || done;
    if (!drawn) return true;

    ren.draw(DrawList::current());
    if (authoring) drawAuthoring(ren, in.mousePos());
    if (sdl.window) gui.draw(sdl.window, sdl.renderer);

    ++fpsFrames;
    float span = std::chrono::duration<float>(clock::now() - fpsStart).count();
    if (span >= 0.5f) {
        overlay::setFps(fpsFrames / span);
        fpsFrames = 0;
        fpsStart = clock::now();
    }

    if (done && !o.screenshot.empty()) {
        if (!writePng(sdl.renderer, o.screenshot)) rc = 1;
    }
    if (sdl.window) SDL_RenderPresent(sdl.renderer);
    if (o.onPresented) o.onPresented();
    if (!presented++) {
        log::info("first frame after " + std::to_string((int)std::lround(
            std::chrono::duration<double, std::milli>(clock::now() - started).count())) + " ms (" +
            std::to_string((int)std::lround(e.secondsSinceStart() * 1000)) + " ms since the process started)");
#ifdef __EMSCRIPTEN__
        browser::firstFrame();
#endif
    }
    if (done) return false;
#ifndef __EMSCRIPTEN__
    // without vsync, keep to about 60 frames a second instead of spinning a core
    if (o.screenshot.empty()) {
        SDL_RendererInfo info;
        bool vsync = SDL_GetRendererInfo(sdl.renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
        if (!vsync) {
            float spent = std::chrono::duration<float>(clock::now() - now).count();
            if (spent < 1.0f / 60) SDL_Delay((Uint32)((1.0f / 60 - spent) * 1000));
        }
    }
#endif
    return true;
}

}  // namespace

int runWindowed(const WindowOptions& o) {
    auto s = std::make_unique<Session>(o);
    if (int rc = open(*s)) return rc;
#ifdef __EMSCRIPTEN__
    // The browser calls each frame from its own animation loop; this function does not return
    // (the session stays alive for the page's lifetime).
    emscripten_set_main_loop_arg(
        [](void* p) {
            auto* s = static_cast<Session*>(p);
            bool going;
            do going = s->frame();  // a frame that changed the scene is followed by the new one's at once
            while (going && !s->drawn);
            if (going) return;
            emscripten_cancel_main_loop();
            engine().prefs().flush();
            if (engine().prefs().fileChanges() != s->savedChanges) browser::persistSaves();
            browser::ended();
        },
        s.release(), 0, true);
    return 0;
#else
    while (s->frame()) {}
    engine().prefs().flush();
    return s->rc;
#endif
}

}  // namespace lk::platform
