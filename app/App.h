#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lk {

struct Options {
    bool headless = false;
    std::string scene;          // first scene; default "MainMenu"
    long frames = -1;
    double seconds = -1;
    bool seedSet = false;
    uint64_t seed = 1;
    std::string prefs;          // preference file; default the user's data directory
    bool listScenes = false;
    bool validate = false;
    bool help = false;
    std::string script;         // input script to play headless
    bool device = false;        // phone-build input path
    bool verifyLevels = false;
    std::string ads = "test";   // ad network mode: test, off, flaky
    std::string lang;           // language override
    std::string logFile;
    std::string record;         // write an input script of the session
    std::string screenshot;     // write a PNG after --frames frames
    bool quiet = false;
};

// Parses argv; returns false with a message for bad arguments.
bool parseArgs(int argc, char** argv, Options& o, std::string& err);
std::string usage();

// Sets up the engine for a run (root, catalog, prefs, seed, ads). Returns an exit code != 0
// when the run cannot start.
int bootEngine(const Options& o, std::string& err);
// Runs the frame loop headless for the given frames/seconds at 60 frames per second.
int runHeadless(const Options& o);
// Checks every scene file and the level table; prints each error; returns the number of bad
// files plus the number of problems with the table.
int validateScenes(bool print);

// Hooks that other parts of the app register (script runner, level verifier, window).
struct AppModes {
    std::function<int(const Options&)> script;
    std::function<int(const Options&)> verifyLevels;
    std::function<int(const Options&)> windowed;
    // Pictures the engine's current frame (after a headless script); absent without a display layer.
    std::function<bool(const std::string& file)> screenshotNow;
};
AppModes& appModes();
int runApp(const Options& o);

}  // namespace lk
