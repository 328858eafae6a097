/*
 * Plays script commands on the engine by turning them into held input and advancing it in steps of
 * 1/60 s. Runner keeps the held fingers, mouse, keys, acceleration and wheel as members; input
 * commands change them and then run frames, each of which copies the whole state into the engine's
 * raw input. A command that cannot be done, or an expectation that does not hold, throws, and
 * run() stops there and reports file and line. runScriptFile reads and parses before anything is
 * played, and runScriptMode prepares preferences, seed and scene around it and turns the outcome
 * into an exit code.
 */
#include "app/ScriptRunner.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include "app/App.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Sprite.h"
#include "engine/text/Text.h"
#include "engine/physics/Physics2D.h"
#if __has_include("engine/ui/Ui.h")
#include "engine/ui/Ui.h"
#define LK_SCRIPT_HAVE_UI 1
#endif

// Playing input scripts on the engine, frame by frame, through the real input path.

namespace lk {

namespace script {

namespace {

// Thrown by fail() and caught in run(). It does not derive from std::exception, so handlers for
// that type let it pass and run() needs a separate catch.
struct Failure {
    std::string what;
};

class Runner {
public:
    Runner(const std::string& file, bool device) : file_(file), device_(device) {}

    RunResult run(const std::vector<Command>& cmds) {
        RunResult r;
        Engine& e = engine();
        std::string loadError;
        // The handler installed below captures a local by reference, so the previous one has to be
        // back in place before this function returns.
        auto prevHandler = e.onLoadError;
        // the game picks mouse or touches from the same flag
        bool prevDevice = e.devicePath;
        e.devicePath = device_;
        e.onLoadError = [&](const std::string& what) { loadError = what; };
        for (auto& c : cmds) {
            line_ = c.line;
            try {
                exec(c);
                // An error reported through onLoadError does not interrupt the command. It is
                // looked at once exec() returns, so the failure is charged to the command that was
                // running when it was reported.
                if (!loadError.empty()) throw Failure{"scene change failed: " + loadError};
            } catch (const Failure& f) {
                r.code = 1;
                r.message = file_ + ":" + std::to_string(c.line) + ": " + f.what;
                break;
            } catch (const std::exception& ex) {
                r.code = 1;
                r.message = file_ + ":" + std::to_string(c.line) + ": " + ex.what();
                break;
            }
        }
        // leave nothing held for whoever drives the engine next
        fingers_.clear();
        keys_.clear();
        accel_ = Vec3(0, 0, -1);
        mouseDown_ = false;
        e.raw = RawInput{};
        e.raw.mousePos = mousePos_;
        e.onLoadError = prevHandler;
        e.devicePath = prevDevice;
        // Counts frames up to a failure too: 90 frames give 1.5 s.
        r.gameSeconds = frames_ / 60.0;
        r.frames = frames_;
        return r;
    }

private:
    // A finger with down == false has been lifted but still has to be shown to the engine for one
    // frame.
    struct Finger {
        Vec2 pos;
        bool down;
    };

    [[noreturn]] void fail(const std::string& what) { throw Failure{what}; }

    // One frame with the current held state; lifted fingers are gone afterwards.
    void frame() {
        Engine& e = engine();
        RawInput raw;
        // Lifted fingers are included here, so the engine sees the release at the finger's last
        // position; the loop after e.frame() then drops them.
        for (auto& [id, f] : fingers_) raw.fingers.push_back({id, f.pos, f.down});
        raw.mouseDown = mouseDown_;
        raw.mousePos = mousePos_;
        raw.keysHeld = keys_;
        raw.acceleration = accel_;
        raw.wheel = wheel_;
        wheel_ = Vec2(0, 0);  // a turn is one frame's
        e.raw = raw;
        e.frame(1.0f / 60.0f);
        ++frames_;
        for (auto it = fingers_.begin(); it != fingers_.end();)
            it = it->second.down ? std::next(it) : fingers_.erase(it);
    }
    void frames(long n) {
        for (long i = 0; i < n; ++i) frame();
    }
    // Rounds to the nearest frame but gives at least one: 0.25 s is 15 frames, and 0.001 s rounds
    // to 0 and becomes 1.
    static long framesFor(float seconds) { return std::max(1L, (long)std::lround(seconds * 60.0)); }

    // Turns a failed lookup into a script failure, so callers can use the result without a null
    // check. Actions keep the default and find active objects only; expectations pass false.
    SceneObject* object(const std::string& wanted, bool activeOnly = true) {
        std::string err;
        SceneObject* o = resolveObject(wanted, activeOnly, err);
        if (!o) fail(err);
        return o;
    }
    // Computed from where the object and camera are at the moment of the call, so when a command
    // calls this relative to its frames matters.
    Vec2 pointOf(const Target& t) {
        if (t.isPoint) return Camera::main()->worldToScreen(Vec3(t.world.x, t.world.y, 0));
        return screenPointOf(object(t.object));
    }

    // The default finger is the mouse on the desktop path; "finger N" is always a touch.
    bool usesMouse(const Command& c) const { return !device_ && !c.explicitFinger; }
    // A finger without an entry in fingers_ counts as up, which is its state before the first
    // press and after a lift has been reported.
    bool isDown(const Command& c) const {
        if (usesMouse(c)) return mouseDown_;
        auto it = fingers_.find(c.finger);
        return it != fingers_.end() && it->second.down;
    }
    Vec2 where(const Command& c) const {
        if (usesMouse(c)) return mousePos_;
        auto it = fingers_.find(c.finger);
        return it == fingers_.end() ? Vec2(0, 0) : it->second.pos;
    }
    std::string fingerName(const Command& c) const {
        return c.explicitFinger ? "finger " + std::to_string(c.finger) : "the finger";
    }
    // Changes the position only; the engine learns of it at the next frame().
    void put(const Command& c, Vec2 p) {
        if (usesMouse(c)) mousePos_ = p;
        else fingers_[c.finger].pos = p;
    }
    // Both checks come before any state changes, so a refused press leaves nothing held. The
    // screen edges themselves are accepted. The frame at the end makes the engine see the press
    // before a later move or release.
    void down(const Command& c, Vec2 p) {
        if (isDown(c)) fail(fingerName(c) + " is already down (release it first)");
        // no player can touch there: a script that does would prove what no one can play
        if (p.x < 0 || p.x > Camera::screenWidth || p.y < 0 || p.y > Camera::screenHeight) {
            std::ostringstream s;
            s << "screen point (" << p.x << ", " << p.y << ") is off the 480 x 800 screen: nothing can touch it";
            fail(s.str());
        }
        if (usesMouse(c)) { mousePos_ = p; mouseDown_ = true; }
        else fingers_[c.finger] = Finger{p, true};
        frame();
    }
    // The finger stays in fingers_ with down == false through this frame, and frame() erases it
    // afterwards.
    void up(const Command& c) {
        if (!isDown(c)) fail(fingerName(c) + " is not down (press first)");
        if (usesMouse(c)) mouseDown_ = false;
        else fingers_[c.finger].down = false;
        frame();
    }
    void moveTo(const Command& c, Vec2 to, int steps) {
        if (!isDown(c)) fail(fingerName(c) + " is not down (press first)");
        Vec2 from = where(c);
        // With zero steps the pointer jumps without using a frame; the next frame, often the one
        // in up(), carries the new position.
        if (steps == 0) { put(c, to); return; }
        for (int i = 1; i <= steps; ++i) {
            // Each position is computed from the start, so rounding does not build up. With 10
            // steps from x = 100 to x = 200 the first frame is at 110 and the tenth at 200.
            put(c, from + (to - from) * ((float)i / (float)steps));
            frame();
        }
    }
    // The keys leave the held set after the last frame, so the engine sees them released at the
    // next frame, whichever command runs it.
    void holdKeys(const std::vector<std::string>& ks, float seconds) {
        for (auto& k : ks) keys_.insert(k);
        frames(seconds > 0 ? framesFor(seconds) : 1);
        for (auto& k : ks) keys_.erase(k);
    }
    void needScene() {
        if (!engine().scene()) fail("no scene is loaded (start the script with 'scene NAME')");
    }

    void exec(const Command& c) {
        Engine& e = engine();
        // Everything else needs a scene, even a wait, since targets and checks refer to its
        // contents.
        if (c.op != Op::Scene && c.op != Op::Seed) needScene();
        switch (c.op) {
        case Op::Scene: {
            // a scene of the build, or a scene file (what a session recorded with --scene FILE names)
            bool isFile = !e.sceneExists(c.name) && c.name.size() > 5 && c.name.ends_with(".json");
            // A scene known to the build wins over a file of the same name. A bare ".json" is
            // exactly 5 characters and is not taken as a file.
            if (!e.sceneExists(c.name) && !isFile) fail("no scene named '" + c.name + "'");
            try {
                if (isFile) e.loadSceneFile(c.name);
                else e.loadSceneNow(c.name);
            } catch (const std::exception& ex) {
                fail(std::string("scene '") + c.name + "' failed to load: " + ex.what());
            }
            // Gives the loaded scene one frame before the next command looks for objects in it.
            frame();
            break;
        }
        case Op::Seed:
            e.random().seed(c.seed);
            break;
        // Takes two frames, one down and one up, both at the point found before the press.
        case Op::Tap: {
            Vec2 p = pointOf(c.a);
            down(c, p);
            up(c);
            break;
        }
        // With the UI present the click goes around down() and up(), so held pointer state is
        // untouched and one frame passes; otherwise it takes two.
        case Op::Click: {
            Vec2 p = pointOf(c.a);
#ifdef LK_SCRIPT_HAVE_UI
            // through the UI's own hit test, so a covered or disabled widget does not take it
            if (!ui::clickAt(p)) {
                std::ostringstream s;
                s << "click on " << c.a.text() << " at screen point (" << p.x << ", " << p.y
                  << ") was not taken (expected a button, found "
                  << (ui::hitTest(p) ? ui::hitTest(p)->path() : std::string("nothing")) << ")";
                fail(s.str());
            }
            frame();  // what the click started (a scene change) happens at the end of a frame
#else
            // The UI reads the same pointer the game does: a click is a down and an up on it.
            down(c, p);
            up(c);
#endif
            break;
        }
        case Op::Press:
            down(c, pointOf(c.a));
            break;
        case Op::Release:
            up(c);
            break;
        case Op::Move:
            moveTo(c, pointOf(c.a), c.steps);
            break;
        case Op::Drag: {
            Vec2 from = pointOf(c.a);
            down(c, from);
            // The destination is looked up after the press frame, so a target that the press moved
            // or activated is found as it is now.
            moveTo(c, pointOf(c.b), c.steps);
            up(c);
            break;
        }
        case Op::Swipe: {
            Vec2 from = pointOf(c.a);
            down(c, from);
            // Always 5 frames: direction (1, 0) and 150 pixels move 30 pixels per frame. Only the
            // starting point is checked against the screen.
            moveTo(c, from + c.dir * c.pixels, 5);
            up(c);
            break;
        }
        case Op::Wheel: {
            // The wheel belongs to the mouse, so the pointer is moved directly on either input
            // path. frame() clears wheel_ once it has been sent.
            mousePos_ = pointOf(c.a);
            wheel_ = Vec2(0, c.pixels);
            frame();
            break;
        }
        case Op::Use: {
            auto& hook = scriptHooks().inventorySlotOf;
            if (!hook) fail("no inventory in this scene");
            SceneObject* slot = hook(c.name);
            if (!slot) fail("item '" + c.name + "' is not in the inventory");
            // Unlike in a drag, the destination is fixed before the press, so nothing the press
            // changes can shift it.
            Vec2 to = pointOf(c.b);
            down(c, screenPointOf(slot));
            moveTo(c, to, c.steps);
            up(c);
            break;
        }
        case Op::Tilt: {
            long n = framesFor(c.seconds);
            if (device_) {
                accel_ = Vec3(c.dir.x, c.dir.y, -1);
                frames(n);
                accel_ = Vec3(0, 0, -1);
            } else {
                // the desktop tilts with the arrow keys
                std::vector<std::string> ks;
                // Only the sign of each component counts: (0.3, 0) holds "right" just as (1, 0)
                // does. With (0, 0) no key is held but the time still passes.
                if (c.dir.x > 0) ks.push_back("right");
                if (c.dir.x < 0) ks.push_back("left");
                if (c.dir.y > 0) ks.push_back("up");
                if (c.dir.y < 0) ks.push_back("down");
                holdKeys(ks, c.seconds);
            }
            break;
        }
        case Op::Shake:
            // Two frames, so that at least one physics step (0.02 s) sees the jolt.
            accel_ = Vec3(3, 3, -1);
            // One frame lasts about 0.0167 s, less than a physics step; two last about 0.033 s.
            frames(2);
            accel_ = Vec3(0, 0, -1);
            break;
        case Op::Key:
            holdKeys(c.keys, c.seconds);
            break;
        case Op::Wait:
            // Does not use framesFor(), because a wait may round to nothing: 0.005 s is 0.3 frames
            // and gives 0.
            frames(c.seconds > 0 ? (long)std::lround(c.seconds * 60.0) : 0);
            break;
        case Op::ExpectOpen: {
            auto& hook = scriptHooks().exitOpened;
            if (!hook) fail("no exit door in this scene");
            if (!hook()) fail("the exit door is not open (expected open, found closed)");
            break;
        }
        case Op::ExpectScene:
            if (e.activeSceneName() != c.name)
                fail("wrong scene (expected " + c.name + ", found " + e.activeSceneName() + ")");
            break;
        case Op::ExpectActive:
        case Op::ExpectInactive: {
            // Inactive objects are searched too, but the name must still match exactly one object,
            // so expecting "inactive" of an object that does not exist fails.
            SceneObject* o = object(c.a.object, false);
            bool want = c.op == Op::ExpectActive;
            if (o->activeInHierarchy() != want)
                fail(o->path() + " is not " + (want ? "active" : "inactive") + " (expected " +
                     (want ? "active" : "inactive") + ", found " + (want ? "inactive" : "active") + ")");
            break;
        }
        case Op::ExpectDrawn:
        case Op::ExpectHidden: {
            SceneObject* o = object(c.a.object, false);
            Sprite* s = o->get<Sprite>();
            // An object without a sprite counts as hidden, and so does a drawn sprite on an
            // inactive object.
            bool drawn = s && s->drawn() && o->activeInHierarchy();
            bool want = c.op == Op::ExpectDrawn;
            if (drawn != want) {
                // The first cause in this order is reported, so an inactive object is named as
                // such whatever its sprite's own state.
                std::string found = drawn ? "drawn" : !s ? "no sprite" : !o->activeInHierarchy() ? "inactive" : "sprite not drawn";
                fail(o->path() + " is not " + (want ? "drawn" : "hidden") + " (expected " + (want ? "drawn" : "hidden") +
                     ", found " + found + ")");
            }
            break;
        }
        case Op::ExpectPref: {
            Prefs& p = e.prefs();
            // A missing key is a failure of its own, even when the expected value is 0.
            if (!p.hasKey(c.name))
                fail("preference " + c.name + " (expected " + std::to_string(c.value) + ", found no value)");
            int v = p.getInt(c.name);
            if (v != c.value)
                fail("preference " + c.name + " (expected " + std::to_string(c.value) + ", found " + std::to_string(v) + ")");
            break;
        }
        case Op::ExpectText: {
            SceneObject* o = object(c.a.object, false);
            std::string found;
            if (auto* t = o->get<Text>()) found = t->text;
            else if (auto* m = o->get<TextMesh>()) found = m->text;
            else fail(o->path() + " has no text label (Text or TextMesh)");
            if (found != c.text)
                fail("text of " + o->path() + " (expected \"" + c.text + "\", found \"" + found + "\")");
            break;
        }
        }
    }

    std::string file_;
    bool device_;
    int line_ = 0;
    long frames_ = 0;
    // Keyed by finger number. An entry lives from the press until the frame that reports the lift.
    std::map<int, Finger> fingers_;
    bool mouseDown_ = false;
    Vec2 mousePos_{0, 0};
    std::set<std::string> keys_;
    // (0, 0, -1) is the resting value that tilt and shake return to.
    Vec3 accel_{0, 0, -1};
    Vec2 wheel_{0, 0};
};

}  // namespace

// Each call gets a new Runner, so held input and the frame count start afresh, while scene and
// preferences stay as the engine has them.
RunResult runScript(const std::vector<Command>& commands, const std::string& fileName, bool device) {
    Runner r(fileName, device);
    return r.run(commands);
}

RunResult runScriptFile(const std::string& path, bool device) {
    RunResult r;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        r.code = 2;
        r.message = path + ": cannot read the script";
        return r;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // The whole text is parsed first, so an error on the last line means that no command was
    // played.
    ParseResult p = parseScript(ss.str(), path);
    if (!p.ok()) {
        r.code = 2;
        for (auto& m : p.errors) r.message += (r.message.empty() ? "" : "\n") + m;
        return r;
    }
    return runScript(p.commands, path, device);
}

}  // namespace script

int runScriptMode(const Options& o) {
    Engine& e = engine();
    // A script starts from a fresh store unless one is named, so runs never touch real progress.
    if (o.prefs.empty()) {
        e.setPrefs(Prefs::inMemory());
    }
    // Seeded before the scene loads, so random numbers drawn during loading follow the seed too.
    e.random().seed(o.seed);
    if (!o.scene.empty()) {
        if (!e.sceneExists(o.scene)) {
            std::cerr << "latchkey: no scene named '" << o.scene << "' (see --list-scenes)\n";
            return 2;
        }
        e.loadSceneNow(o.scene);
    }
    script::RunResult r = script::runScriptFile(o.script, o.device);
    e.prefs().flush();
    if (r.code != 0) std::cerr << r.message << "\n";
    // --screenshot with a script pictures where the script ended (an opened door, say)
    if (!o.screenshot.empty()) {
        if (!appModes().screenshotNow) {
            std::cerr << "latchkey: this build has no display layer for --screenshot\n";
            // A script failure keeps its own code; a script that passed ends with 2 here because
            // the picture cannot be made.
            return r.code ? r.code : 2;
        }
        // The picture is attempted after a failed script as well, but a failed screenshot changes
        // the code only when the script had passed.
        if (!appModes().screenshotNow(o.screenshot) && r.code == 0) return 1;
    }
    return r.code;
}

namespace {
// The variable exists for its initialiser, which enters this mode in appModes() during static
// initialisation.
const bool registered = [] {
    appModes().script = runScriptMode;
    return true;
}();
}  // namespace

}  // namespace lk
