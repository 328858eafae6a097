#pragma once
// Input scripts: a small language of player actions played headless through the real input
// path (screen points, touch phases, hit tests). Walkthroughs, tests and benchmarks run on it,
// so the command names are a stable contract: extend, never rename.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "engine/core/ScriptHooks.h"
#include "engine/core/Types.h"

namespace lk {

class SceneObject;
struct Options;

namespace script {

// Where an action happens: a named object (name, path or @Class) or a world point.
struct Target {
    bool isPoint = false;
    std::string object;
    Vec2 world{0, 0};
    std::string text() const;
};

enum class Op {
    Scene, Seed, Tap, Press, Release, Move, Drag, Swipe, Wheel, Use, Tilt, Shake, Key, Click, Wait,
    ExpectOpen, ExpectScene, ExpectActive, ExpectInactive, ExpectDrawn, ExpectHidden,
    ExpectPref, ExpectText,
};

struct Command {
    Op op = Op::Wait;
    int line = 0;
    int finger = 0;
    bool explicitFinger = false;  // written as "finger N ...": always a touch
    std::string name;             // scene, item, pref key
    Target a, b;                  // action target / destination, expected object
    int steps = 10;               // move, drag: frames of the movement
    float pixels = 150;           // swipe length; wheel notches
    Vec2 dir{0, 0};               // swipe direction, tilt (x, y)
    float seconds = 0;            // wait, tilt, held keys (0: one frame)
    std::vector<std::string> keys;  // engine key names held together
    int value = 0;                // expected pref value
    std::string text;             // expected label text
    std::uint64_t seed = 0;       // seed: the generator's new seed
};

struct ParseResult {
    std::vector<Command> commands;
    std::vector<std::string> errors;  // "FILE:LINE: what"
    bool ok() const { return errors.empty(); }
};

// Pure text -> commands; needs no engine.
ParseResult parseScript(const std::string& text, const std::string& fileName);

struct RunResult {
    int code = 0;             // 0 ran to the end with every expectation met, 1 failed
    std::string message;      // "FILE:LINE: what failed (expected X, found Y)"
    double gameSeconds = 0;   // game time the script advanced
    long frames = 0;
};

// Plays commands on the engine as it is (a scene may already be loaded). `device` selects the
// phone input path: touches and the accelerometer instead of the mouse and arrow keys.
RunResult runScript(const std::vector<Command>& commands, const std::string& fileName, bool device);

// Reads, parses and plays a file: exit code 0 / 1 (failed) / 2 (bad file); message on failure.
RunResult runScriptFile(const std::string& path, bool device);

// Screen point (logical pixels, origin bottom left) of an object: the centre of its collider,
// else of its sprite, else its position, through the main camera.
Vec2 screenPointOf(SceneObject* o);

// Resolves OBJ: name, path or @Class. Null with `error` naming the candidates when none or
// several match. `activeOnly` limits the search to objects active in the hierarchy.
SceneObject* resolveObject(const std::string& wanted, bool activeOnly, std::string& error);

}  // namespace script

// --script mode of the command line.
int runScriptMode(const Options& o);

}  // namespace lk
