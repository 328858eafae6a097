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
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Sprite.h"
#include "engine/text/Text.h"
#include "engine/physics/Physics2D.h"
#if __has_include("engine/ui/Ui.h")
#include "engine/ui/Ui.h"
#define LK_SCRIPT_HAVE_UI 1
#endif

namespace lk {

namespace script {

std::string Target::text() const {
    if (!isPoint) return object;
    std::ostringstream s;
    s << world.x << " " << world.y;
    return s.str();
}

// ---------------------------------------------------------------------------------------------
// parsing

namespace {

struct Token {
    std::string s;
    bool quoted = false;
    size_t end = 0;  // offset just past the token in the line
};

struct LineError {
    std::string what;
};

std::vector<Token> tokenize(const std::string& line) {
    std::vector<Token> out;
    size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && std::isspace((unsigned char)line[i])) ++i;
        if (i >= n) break;
        Token t;
        if (line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) throw LineError{"unterminated quoted name"};
            t.s = line.substr(i + 1, close - i - 1);
            t.quoted = true;
            i = close + 1;
            if (i < n && !std::isspace((unsigned char)line[i])) throw LineError{"text right after a closing quote"};
        } else {
            size_t start = i;
            while (i < n && !std::isspace((unsigned char)line[i])) ++i;
            t.s = line.substr(start, i - start);
        }
        t.end = i;
        out.push_back(t);
    }
    return out;
}

bool asNumber(const Token& t, float& out) {
    if (t.quoted || t.s.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(t.s.c_str(), &end);
    if (!end || *end || !std::isfinite(v)) return false;
    out = (float)v;
    return true;
}

bool asInt(const Token& t, long& out) {
    if (t.quoted || t.s.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(t.s.c_str(), &end, 10);
    if (!end || *end) return false;
    out = v;
    return true;
}

class LineParser {
public:
    LineParser(const std::string& line, std::vector<Token> toks) : line_(line), t_(std::move(toks)) {}

    bool more() const { return i_ < t_.size(); }
    const Token& peek(size_t k = 0) const { return t_[i_ + k]; }
    size_t left() const { return t_.size() - i_; }
    const Token& next(const char* what) {
        if (!more()) throw LineError{std::string("missing ") + what};
        return t_[i_++];
    }
    void word(const char* w) {
        if (!more() || peek().quoted || peek().s != w)
            throw LineError{std::string("expected '") + w + "'" + (more() ? " instead of '" + peek().s + "'" : "")};
        ++i_;
    }
    float number(const char* what) {
        const Token& t = next(what);
        float v;
        if (!asNumber(t, v)) throw LineError{std::string(what) + " must be a number, not '" + t.s + "'"};
        return v;
    }
    std::string object(const char* what = "object") {
        const Token& t = next(what);
        if (!t.quoted && t.s == "@") throw LineError{"'@' needs a class name"};
        if (t.s.empty()) throw LineError{std::string("empty ") + what + " name"};
        return t.s;
    }
    // An object, or a world point "X Y" (two unquoted numbers).
    Target target(const char* what = "object") {
        Target tg;
        float x, y;
        if (left() >= 2 && asNumber(peek(), x) && asNumber(peek(1), y)) {
            i_ += 2;
            tg.isPoint = true;
            tg.world = Vec2(x, y);
        } else {
            tg.object = object(what);
        }
        return tg;
    }
    int optSteps(int def, int minSteps) {
        if (!more()) return def;
        long v;
        if (!asInt(peek(), v)) throw LineError{"STEPS must be a whole number of frames, not '" + peek().s + "'"};
        if (v < minSteps || v > 100000) throw LineError{"STEPS must be between " + std::to_string(minSteps) + " and 100000"};
        ++i_;
        return (int)v;
    }
    float seconds(const char* what = "SECONDS") {
        float s = number(what);
        if (s < 0 || s > 86400) throw LineError{std::string(what) + " must be between 0 and 86400"};
        return s;
    }
    std::string rest() const {  // the remainder of the line after the current token
        size_t from = i_ == 0 ? 0 : t_[i_ - 1].end;
        while (from < line_.size() && std::isspace((unsigned char)line_[from])) ++from;
        size_t to = line_.size();
        while (to > from && std::isspace((unsigned char)line_[to - 1])) --to;
        return line_.substr(from, to - from);
    }
    void done() {
        if (more()) throw LineError{"unexpected '" + peek().s + "' at the end of the line"};
    }

private:
    const std::string& line_;
    std::vector<Token> t_;
    size_t i_ = 0;
};

const std::set<std::string>& knownKeys() {
    static const std::set<std::string> k = [] {
        std::set<std::string> s{"escape", "left", "right", "up", "down", "ctrl", "shift", "alt",
                                "space", "return", "enter", "tab", "backspace", "delete"};
        for (char c = 'a'; c <= 'z'; ++c) s.insert(std::string(1, c));
        for (char c = '0'; c <= '9'; ++c) s.insert(std::string(1, c));
        for (int f = 1; f <= 12; ++f) s.insert("f" + std::to_string(f));
        return s;
    }();
    return k;
}

Vec2 directionOf(const std::string& d) {
    if (d == "left") return {-1, 0};
    if (d == "right") return {1, 0};
    if (d == "up") return {0, 1};
    if (d == "down") return {0, -1};
    throw LineError{"direction must be left, right, up or down, not '" + d + "'"};
}

// finger N press|move|release ...
void parsePointer(LineParser& p, Command& c, const std::string& verb) {
    if (verb == "press") {
        c.op = Op::Press;
        c.a = p.target();
    } else if (verb == "release") {
        c.op = Op::Release;
    } else if (verb == "move") {
        c.op = Op::Move;
        c.a = p.target();
        // 0 steps on a finger: place it without a frame of its own, so several fingers can
        // move in the same frame (the next command that runs frames carries it).
        c.steps = p.optSteps(10, c.explicitFinger ? 0 : 1);
    } else {
        throw LineError{"finger commands are press, move or release, not '" + verb + "'"};
    }
}

Command parseLine(LineParser& p) {
    Command c;
    const Token& head = p.next("command");
    std::string cmd = head.s;
    if (cmd == "scene") {
        c.op = Op::Scene;
        c.name = p.object("scene");
    } else if (cmd == "tap" || cmd == "click") {
        c.op = cmd == "tap" ? Op::Tap : Op::Click;
        c.a = p.target();
    } else if (cmd == "press" || cmd == "release" || cmd == "move") {
        parsePointer(p, c, cmd);
    } else if (cmd == "finger") {
        long n;
        const Token& t = p.next("finger number");
        if (!asInt(t, n) || n < 0 || n > 9) throw LineError{"finger number must be 0 to 9, not '" + t.s + "'"};
        c.finger = (int)n;
        c.explicitFinger = true;
        parsePointer(p, c, p.next("press, move or release").s);
    } else if (cmd == "drag") {
        c.op = Op::Drag;
        c.a = p.target();
        p.word("to");
        c.b = p.target("destination");
        c.steps = p.optSteps(10, 1);
    } else if (cmd == "swipe") {
        c.op = Op::Swipe;
        c.a = p.target();
        c.dir = directionOf(p.next("direction").s);
        if (p.more()) {
            c.pixels = p.number("PIXELS");
            if (c.pixels <= 0 || c.pixels > 10000) throw LineError{"PIXELS must be between 0 and 10000"};
        }
    } else if (cmd == "use") {
        c.op = Op::Use;
        c.name = p.object("item");
        p.word("on");
        c.b = p.target();
    } else if (cmd == "tilt") {
        c.op = Op::Tilt;
        c.dir.x = p.number("X");
        c.dir.y = p.number("Y");
        if (std::fabs(c.dir.x) > 16 || std::fabs(c.dir.y) > 16) throw LineError{"tilt is at most 16 g on an axis"};
        c.seconds = p.seconds();
    } else if (cmd == "shake") {
        c.op = Op::Shake;
    } else if (cmd == "key") {
        c.op = Op::Key;
        std::string combo = p.next("key").s;
        std::stringstream ss(combo);
        std::string k;
        while (std::getline(ss, k, '+')) {
            std::transform(k.begin(), k.end(), k.begin(), [](unsigned char ch) { return (char)std::tolower(ch); });
            if (k == "back") k = "escape";
            if (k == "control") k = "ctrl";
            if (!knownKeys().count(k)) throw LineError{"unknown key '" + k + "' in '" + combo + "'"};
            c.keys.push_back(k);
        }
        if (c.keys.empty() || combo.back() == '+') throw LineError{"bad key combination '" + combo + "'"};
        if (p.more()) c.seconds = p.seconds();
    } else if (cmd == "wait") {
        c.op = Op::Wait;
        c.seconds = p.seconds();
    } else if (cmd == "expect") {
        std::string what = p.next("what to expect").s;
        if (what == "open") c.op = Op::ExpectOpen;
        else if (what == "scene") { c.op = Op::ExpectScene; c.name = p.object("scene"); }
        else if (what == "active" || what == "inactive" || what == "drawn" || what == "hidden") {
            c.op = what == "active" ? Op::ExpectActive : what == "inactive" ? Op::ExpectInactive
                 : what == "drawn" ? Op::ExpectDrawn : Op::ExpectHidden;
            c.a.object = p.object();
        } else if (what == "pref") {
            c.op = Op::ExpectPref;
            c.name = p.object("preference key");
            long v;
            const Token& t = p.next("VALUE");
            if (!asInt(t, v) || v < INT32_MIN || v > INT32_MAX) throw LineError{"VALUE must be a whole number, not '" + t.s + "'"};
            c.value = (int)v;
        } else if (what == "text") {
            c.op = Op::ExpectText;
            c.a.object = p.object();
            c.text = p.rest();
            return c;  // the rest of the line is the text
        } else {
            throw LineError{"unknown expectation '" + what +
                            "' (open, scene, active, inactive, drawn, hidden, pref, text)"};
        }
    } else {
        throw LineError{"unknown command '" + cmd + "'"};
    }
    p.done();
    return c;
}

}  // namespace

ParseResult parseScript(const std::string& text, const std::string& fileName) {
    ParseResult r;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // '#' starts a comment, except inside a quoted name
        bool q = false;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"') q = !q;
            else if (line[i] == '#' && !q) { line.resize(i); break; }
        }
        try {
            auto toks = tokenize(line);
            if (toks.empty()) continue;
            LineParser p(line, std::move(toks));
            Command c = parseLine(p);
            c.line = n;
            r.commands.push_back(std::move(c));
        } catch (const LineError& e) {
            r.errors.push_back(fileName + ":" + std::to_string(n) + ": " + e.what);
        }
    }
    return r;
}

// ---------------------------------------------------------------------------------------------
// objects and screen points

namespace {

std::vector<SceneObject*> candidatesOf(const std::string& wanted, bool activeOnly, std::string& error) {
    Engine& e = engine();
    std::vector<SceneObject*> out;
    auto ok = [&](SceneObject* o) { return !o->destroyed() && (!activeOnly || o->activeInHierarchy()); };
    if (wanted[0] == '@') {
        std::string cls = wanted.substr(1);
        if (!Registry::get().find(cls)) { error = "no component class named '" + cls + "'"; return out; }
        for (auto* o : e.allObjects()) {
            if (!ok(o)) continue;
            for (auto& c : o->components())
                if (!c->destroyed() && c->cls() && c->cls()->isA(cls)) { out.push_back(o); break; }
        }
        return out;
    }
    size_t slash = wanted.find('/');
    std::string first = wanted.substr(0, slash);
    std::string rest = slash == std::string::npos ? "" : wanted.substr(slash + 1);
    for (auto* o : e.allObjects()) {
        if (o->name != first || !ok(o)) continue;
        SceneObject* r = rest.empty() ? o : o->findChild(rest);
        if (r && ok(r) && std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
    }
    return out;
}

}  // namespace

SceneObject* resolveObject(const std::string& wanted, bool activeOnly, std::string& error) {
    error.clear();
    if (wanted.empty()) { error = "empty object name"; return nullptr; }
    if (!engine().scene()) { error = "no scene is loaded (start the script with 'scene NAME')"; return nullptr; }
    auto c = candidatesOf(wanted, activeOnly, error);
    if (!error.empty()) return nullptr;
    if (c.size() == 1) return c[0];
    if (c.empty()) {
        std::string what = wanted[0] == '@' ? "no " + std::string(activeOnly ? "active " : "") + "object carries " + wanted.substr(1)
                                          : "no " + std::string(activeOnly ? "active " : "") + "object '" + wanted + "'";
        // an inactive match explains most of these mistakes
        if (activeOnly) {
            std::string dummy;
            auto all = candidatesOf(wanted, false, dummy);
            if (!all.empty()) what += " (" + all[0]->path() + " exists but is inactive)";
        }
        error = what;
        return nullptr;
    }
    std::string names;
    for (size_t i = 0; i < c.size() && i < 8; ++i) names += (i ? ", " : "") + c[i]->path();
    if (c.size() > 8) names += ", ...";
    error = std::to_string(c.size()) + " objects match '" + wanted + "': " + names;
    return nullptr;
}

Vec2 screenPointOf(SceneObject* o) {
#ifdef LK_SCRIPT_HAVE_UI
    if (ui::canvasOf(o)) return ui::screenPointOf(o);  // a widget: the centre of its rect
#endif
    Vec3 w = o->position();
    bool found = false;
    if (auto* col = o->get<Collider2D>()) {
        Vec2 c = col->bounds().center();
        w = Vec3(c.x, c.y, w.z);
        found = true;
    }
    if (!found)
        if (auto* s = o->get<Sprite>()) {
            Vec2 mn, mx;
            s->worldBounds(mn, mx);
            w = Vec3((mn.x + mx.x) * 0.5f, (mn.y + mx.y) * 0.5f, w.z);
        }
    return Camera::main()->worldToScreen(w);
}

// ---------------------------------------------------------------------------------------------
// running

namespace {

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
        auto prevHandler = e.onLoadError;
        // the game picks mouse or touches from the same flag
        bool prevDevice = e.devicePath;
        e.devicePath = device_;
        e.onLoadError = [&](const std::string& what) { loadError = what; };
        for (auto& c : cmds) {
            line_ = c.line;
            try {
                exec(c);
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
        r.gameSeconds = frames_ / 60.0;
        r.frames = frames_;
        return r;
    }

private:
    struct Finger {
        Vec2 pos;
        bool down;
    };

    [[noreturn]] void fail(const std::string& what) { throw Failure{what}; }

    // One frame with the current held state; lifted fingers are gone afterwards.
    void frame() {
        Engine& e = engine();
        RawInput raw;
        for (auto& [id, f] : fingers_) raw.fingers.push_back({id, f.pos, f.down});
        raw.mouseDown = mouseDown_;
        raw.mousePos = mousePos_;
        raw.keysHeld = keys_;
        raw.acceleration = accel_;
        e.raw = raw;
        e.frame(1.0f / 60.0f);
        ++frames_;
        for (auto it = fingers_.begin(); it != fingers_.end();)
            it = it->second.down ? std::next(it) : fingers_.erase(it);
    }
    void frames(long n) {
        for (long i = 0; i < n; ++i) frame();
    }
    static long framesFor(float seconds) { return std::max(1L, (long)std::lround(seconds * 60.0)); }

    SceneObject* object(const std::string& wanted, bool activeOnly = true) {
        std::string err;
        SceneObject* o = resolveObject(wanted, activeOnly, err);
        if (!o) fail(err);
        return o;
    }
    Vec2 pointOf(const Target& t) {
        if (t.isPoint) return Camera::main()->worldToScreen(Vec3(t.world.x, t.world.y, 0));
        return screenPointOf(object(t.object));
    }

    // The default finger is the mouse on the desktop path; "finger N" is always a touch.
    bool usesMouse(const Command& c) const { return !device_ && !c.explicitFinger; }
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
    void put(const Command& c, Vec2 p) {
        if (usesMouse(c)) mousePos_ = p;
        else fingers_[c.finger].pos = p;
    }
    void down(const Command& c, Vec2 p) {
        if (isDown(c)) fail(fingerName(c) + " is already down (release it first)");
        if (usesMouse(c)) { mousePos_ = p; mouseDown_ = true; }
        else fingers_[c.finger] = Finger{p, true};
        frame();
    }
    void up(const Command& c) {
        if (!isDown(c)) fail(fingerName(c) + " is not down (press first)");
        if (usesMouse(c)) mouseDown_ = false;
        else fingers_[c.finger].down = false;
        frame();
    }
    void moveTo(const Command& c, Vec2 to, int steps) {
        if (!isDown(c)) fail(fingerName(c) + " is not down (press first)");
        Vec2 from = where(c);
        if (steps == 0) { put(c, to); return; }
        for (int i = 1; i <= steps; ++i) {
            put(c, from + (to - from) * ((float)i / (float)steps));
            frame();
        }
    }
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
        if (c.op != Op::Scene) needScene();
        switch (c.op) {
        case Op::Scene: {
            // a scene of the build, or a scene file (what a session recorded with --scene FILE names)
            bool isFile = !e.sceneExists(c.name) && c.name.size() > 5 && c.name.ends_with(".json");
            if (!e.sceneExists(c.name) && !isFile) fail("no scene named '" + c.name + "'");
            try {
                if (isFile) e.loadSceneFile(c.name);
                else e.loadSceneNow(c.name);
            } catch (const std::exception& ex) {
                fail(std::string("scene '") + c.name + "' failed to load: " + ex.what());
            }
            frame();
            break;
        }
        case Op::Tap: {
            Vec2 p = pointOf(c.a);
            down(c, p);
            up(c);
            break;
        }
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
            moveTo(c, pointOf(c.b), c.steps);
            up(c);
            break;
        }
        case Op::Swipe: {
            Vec2 from = pointOf(c.a);
            down(c, from);
            moveTo(c, from + c.dir * c.pixels, 5);
            up(c);
            break;
        }
        case Op::Use: {
            auto& hook = scriptHooks().inventorySlotOf;
            if (!hook) fail("no inventory in this scene");
            SceneObject* slot = hook(c.name);
            if (!slot) fail("item '" + c.name + "' is not in the inventory");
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
            frames(2);
            accel_ = Vec3(0, 0, -1);
            break;
        case Op::Key:
            holdKeys(c.keys, c.seconds);
            break;
        case Op::Wait:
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
            bool drawn = s && s->drawn() && o->activeInHierarchy();
            bool want = c.op == Op::ExpectDrawn;
            if (drawn != want) {
                std::string found = drawn ? "drawn" : !s ? "no sprite" : !o->activeInHierarchy() ? "inactive" : "sprite not drawn";
                fail(o->path() + " is not " + (want ? "drawn" : "hidden") + " (expected " + (want ? "drawn" : "hidden") +
                     ", found " + found + ")");
            }
            break;
        }
        case Op::ExpectPref: {
            Prefs& p = e.prefs();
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
    std::map<int, Finger> fingers_;
    bool mouseDown_ = false;
    Vec2 mousePos_{0, 0};
    std::set<std::string> keys_;
    Vec3 accel_{0, 0, -1};
};

}  // namespace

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
            return r.code ? r.code : 2;
        }
        if (!appModes().screenshotNow(o.screenshot) && r.code == 0) return 1;
    }
    return r.code;
}

namespace {
const bool registered = [] {
    appModes().script = runScriptMode;
    return true;
}();
}  // namespace

}  // namespace lk
