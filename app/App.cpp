/*
 * Turns the command line into one run of the game and an exit code. parseArgs fills an Options,
 * and runApp boots the engine from it and picks one mode: a listing, validation, level
 * verification, an input script, the window or the plain headless loop. The script, verifier and
 * window modes are reached through the function slots that appModes returns, so nothing here names
 * their code, and an empty slot means the mode is absent. bootEngine has to come before the modes,
 * because they work on the shared engine it configures. Exit code 2 is used here for a run that
 * cannot start.
 */
#include "app/App.h"
#include "app/LevelChecks.h"
#include <cstdio>
#include <dlfcn.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include "engine/ads/AdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneLoader.h"
#include "scripts/Help/LevelsHelp.h"

namespace fs = std::filesystem;

namespace lk {

// The object is built on the first call, so a static initialiser elsewhere, or the desktop module
// while it loads, can register a mode without depending on initialisation order.
AppModes& appModes() {
    static AppModes m;
    return m;
}

// This text is kept by hand beside the chain of comparisons in parseArgs, so an option added there
// needs its line here too.
std::string usage() {
    return "usage: latchkey [options]\n"
           "  (no options)            open the game window on the main menu\n"
           "  --headless              run without a window\n"
           "  --scene NAME            start in scene NAME (default MainMenu)\n"
           "  --frames N              headless: run N frames (60 per second of game time)\n"
           "  --seconds S             headless: run S seconds of game time\n"
           "  --script FILE           headless: play an input script, exit 0 when it holds\n"
           "  --verify-levels         play every level's walkthrough\n"
           "  --seed N                seed the random generator\n"
           "  --prefs FILE            use this preference file instead of the user's\n"
           "  --device                input as on a phone (touches, accelerometer)\n"
           "  --ads MODE              ad network: test (default), off, flaky\n"
           "  --lang LANGUAGE         override the system language\n"
           "  --log FILE              also write the log to FILE\n"
           "  --record FILE           write an input script of the session\n"
           "  --screenshot FILE.png   write a picture after --frames frames\n"
           "  --list-scenes           list the scenes of the build\n"
           "  --validate              check every scene file and the level table, and exit\n"
           "  --quiet                 keep the information log off the terminal\n"
           "  --help                  this text\n";
}

// Later arguments overwrite earlier ones, so "--scene A --scene B" leaves B. On failure o keeps
// whatever was set before the bad argument, so a caller should drop it when this returns false.
bool parseArgs(int argc, char** argv, Options& o, std::string& err) {
    // Takes the argument after a flag and advances the loop's own index, which is why i is passed
    // by reference: the value is then not read as an option in the next turn. The next argument is
    // taken whatever it looks like, even if it starts with dashes.
    auto need = [&](int& i, const char* flag) -> const char* {
        if (i + 1 >= argc) { err = std::string(flag) + " needs a value"; return nullptr; }
        return argv[++i];
    };
    // Numbers go through long double because a double has 53 bits of precision and would round
    // large 64-bit seeds, while the x86-64 long double has 64.
    auto num = [&](const char* s, long double& out) {
        char* end = nullptr;
        out = std::strtold(s, &end);
        // The whole text must be consumed: "12x" stops at the x, and an empty value leaves end at
        // s, so both are refused.
        return end && *end == 0 && end != s;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const char* v = nullptr;
        long double n = 0;
        if (a == "--headless") o.headless = true;
        else if (a == "--scene") { if (!(v = need(i, "--scene"))) return false; o.scene = v; }
        else if (a == "--frames") {
            if (!(v = need(i, "--frames"))) return false;
            // The cast drops a fraction, so 2.5 becomes 2 and compares unequal, while "1e3" passes
            // as 1000.
            if (!num(v, n) || n < 0 || n != (long)n) { err = "--frames needs a whole number"; return false; }
            o.frames = (long)n;
        } else if (a == "--seconds") {
            if (!(v = need(i, "--seconds"))) return false;
            if (!num(v, n) || n < 0) { err = "--seconds needs a number of seconds"; return false; }
            o.seconds = (double)n;
        } else if (a == "--seed") {
            if (!(v = need(i, "--seed"))) return false;
            if (!num(v, n) || n < 0 || n != (long double)(uint64_t)n) { err = "--seed needs a whole number"; return false; }
            // seedSet is kept apart from the value because the default seed is 1: without the
            // flag, "--seed 1" and no seed at all would look the same.
            o.seed = (uint64_t)n; o.seedSet = true;
        } else if (a == "--prefs") { if (!(v = need(i, "--prefs"))) return false; o.prefs = v; }
        else if (a == "--script") { if (!(v = need(i, "--script"))) return false; o.script = v; }
        else if (a == "--ads") {
            if (!(v = need(i, "--ads"))) return false;
            o.ads = v;
            // Checked while parsing, so a misspelt mode ends the run with a message before any
            // engine state is touched.
            if (o.ads != "test" && o.ads != "off" && o.ads != "flaky") { err = "--ads is test, off or flaky"; return false; }
        } else if (a == "--lang") { if (!(v = need(i, "--lang"))) return false; o.lang = v; }
        else if (a == "--log") { if (!(v = need(i, "--log"))) return false; o.logFile = v; }
        else if (a == "--record") { if (!(v = need(i, "--record"))) return false; o.record = v; }
        else if (a == "--screenshot") { if (!(v = need(i, "--screenshot"))) return false; o.screenshot = v; }
        else if (a == "--device") o.device = true;
        else if (a == "--verify-levels") o.verifyLevels = true;
        else if (a == "--list-scenes") o.listScenes = true;
        else if (a == "--validate") o.validate = true;
        else if (a == "--quiet") o.quiet = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else { err = "unknown option '" + a + "' (see --help)"; return false; }
    }
    return true;
}

// Logging is set up first so that the warnings further down already follow --quiet and --log. The
// one failure here is a log file that cannot be opened; trouble with preferences does not stop the
// run.
int bootEngine(const Options& o, std::string& err) {
    Engine& e = engine();
    if (o.quiet) log::setQuiet(true);
    if (!o.logFile.empty() && !log::openFile(o.logFile)) { err = "cannot open log file " + o.logFile; return 2; }
    // no scan of every scene folder here: scenes are looked up by name as they are wanted
    if (o.seedSet) e.random().seed(o.seed);
    e.devicePath = o.device;
    // A script or a level verification implies headless even without the flag, and the ad setting
    // below relies on this combined value, not on o.headless.
    e.headless = o.headless || !o.script.empty() || o.verifyLevels;
    if (!o.lang.empty()) e.systemLanguage = o.lang;
    AdNetwork& ads = AdNetwork::get();
    ads.reset();
    ads.setMode(o.ads);
    // Without --seed the ad network still gets a fixed seed of 1, whereas the game's own generator
    // is left as it is.
    ads.setSeed(o.seedSet ? o.seed : 1);
    // nobody is there to close a full-screen ad in a headless run
    if (e.headless) ads.setAutoDismiss(AdNetwork::kDefaultAutoDismiss);
    else ads.setAutoDismiss(std::nullopt);
    auto p = std::make_unique<Prefs>();
    std::string path = o.prefs.empty() ? Prefs::defaultPath() : o.prefs;
    if (path.empty()) {
        log::warn("no home directory: progress is kept in memory only");
        p->openMemory();
    } else {
        p->open(path);  // on failure it says why in one line and keeps progress in memory
    }
    // Ownership moves to the engine here, so p is null afterwards and must not be used.
    e.setPrefs(std::move(p));
    return 0;
}

// Checks run in the order scenes, prefabs and resources, hint files, level table. With print false
// the same work is done silently and the result is the same number. Scenes sharing a name and
// problems in hint files count in the result too.
int validateScenes(bool print) {
    Engine& e = engine();
    e.scanScenes();
    int bad = 0;
    std::vector<std::string> files;
    for (auto& s : e.catalog()) files.push_back(s.file);
    // a scene is loaded by its name: of two files with one name, one would never be played
    int twins = 0;
    // Compares neighbours, so it relies on the catalog keeping equal names next to each other.
    // Three files with one name give two messages.
    for (size_t i = 1; i < e.catalog().size(); ++i)
        if (auto& a = e.catalog()[i - 1], &b = e.catalog()[i]; a.name == b.name) {
            ++twins;
            if (print) std::cerr << b.file << ": a second scene named '" << b.name << "' (the other is " << a.file
                                 << "); scenes are found by name, so only one of them can be loaded\n";
        }
    // resource templates and prefabs are checked too
    std::error_code ec;
    // The error_code overloads are used so that a folder that is absent or cannot be read is
    // skipped instead of throwing.
    for (auto dir : {e.scenesDir() + "/prefabs", e.resourcesDir()})
        if (fs::is_directory(dir, ec))
            for (auto& f : fs::directory_iterator(dir, ec)) {
                std::string p = f.path().string();
                if (f.path().extension() != ".json") continue;
                // only object files: resource texts (hints, sounds) are read by their owners
                try {
                    // A file that parses but has no "objects" is passed over. One that cannot be
                    // read throws, falls through the empty catch and is still added, so that
                    // validate gets to report it.
                    json j = SceneLoader::readAnnotated(p);
                    if (!j.is_object() || !j.contains("objects")) continue;
                } catch (...) {}
                files.push_back(p);
            }
    // A fault in a shared prefab is reported by every scene that includes it: say it once.
    std::set<std::string> said;
    int repeats = 0;
    for (auto& f : files) {
        SceneLoader l;
        auto errs = l.validate(f);
        if (!errs.empty()) {
            ++bad;
            if (print)
                for (auto& m : errs) {
                    // insert reports false in second when the message is already in the set. The
                    // file still counts as bad, since only the printing is shortened.
                    if (said.insert(m).second) std::cerr << m << "\n";
                    else ++repeats;
                }
        }
    }
    if (print) {
        std::cerr << files.size() << " scene files checked, " << bad << " with errors";
        if (repeats) std::cerr << " (" << repeats << " repeats of a message above not shown)";
        std::cerr << "\n";
    }
    // the shipped hint files, read as the game reads them
    int badHints = 0;
    for (const char* name : {"HelpEn", "HelpRu"}) {
        auto errs = checkHintFile(e.resourcesDir() + "/" + name + ".json");
        badHints += (int)errs.size();
        if (print) for (auto& m : errs) std::cerr << m << "\n";
    }
    if (print) std::cerr << "2 hint files checked, " << badHints << " problems\n";
    bad += badHints;
    LevelReport levels = checkLevels();
    if (print) {
        for (auto& m : levels.problems) std::cerr << m << "\n";
        std::cerr << levels.levels << " levels in the table, " << levels.built << " built, "
                  << levels.problems.size() << " problems";
        if (!levels.notBuilt.empty()) {
            std::cerr << "; " << levels.notBuilt.size() << " not built yet:";
            for (auto& n : levels.notBuilt) std::cerr << " " << n;
        }
        std::cerr << "\n";
    }
    return bad + twins + (int)levels.problems.size();
}

// The first scene is loaded directly so that a wrong name or a broken file ends with 2 before any
// frame runs. A load that fails later, while frames are running, ends with 1.
int runHeadless(const Options& o) {
    Engine& e = engine();
    std::string first = o.scene.empty() ? "MainMenu" : o.scene;
    if (!e.sceneExists(first)) {
        std::cerr << "latchkey: no scene named '" << first << "' (see --list-scenes)\n";
        return 2;
    }
    try {
        e.loadSceneNow(first);
    } catch (const std::exception& ex) {
        std::cerr << ex.what() << "\n";
        return 2;
    }
    bool loadFailed = false;
    e.onLoadError = [&](const std::string&) { loadFailed = true; };
    const float dt = 1.0f / 60.0f;
    // --frames wins over --seconds, and with neither the run lasts 60 frames, one second of game
    // time. Adding 0.5 rounds to the nearest frame: 0.33 seconds is 19.8 frames and becomes 20.
    long frames = o.frames >= 0 ? o.frames : (o.seconds >= 0 ? (long)(o.seconds * 60.0 + 0.5) : 60);
    for (long i = 0; i < frames && !e.quitRequested; ++i) {
        e.frame(dt);
        if (loadFailed) return 1;
    }
    e.prefs().flush();
    return 0;
}

// The desktop layer is a module next to the executable, loaded the first time a window or a
// picture is wanted; it registers the windowed modes when it loads.
static bool loadDesktop() {
    if (appModes().windowed) return true;
    char self[4096];
    // readlink does not terminate the string, so one byte is held back for the zero written below.
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return false;
    self[n] = 0;
    std::string dir = fs::path(self).parent_path().string();
    std::string module = dir + "/latchkey-desktop.so";
    if (!fs::exists(module)) return false;
    // The handle is not kept and the module is not closed again: the functions it registers live
    // in its code, which must stay mapped while appModes refers to them.
    if (!dlopen(module.c_str(), RTLD_NOW | RTLD_GLOBAL)) {
        log::error(std::string("cannot load the desktop layer: ") + dlerror());
        return false;
    }
    // Loading alone is not enough. The module has to have filled the windowed slot, or runApp
    // would call an empty function.
    return appModes().windowed != nullptr;
}

int runApp(const Options& o) {
    if (o.help) { std::cout << usage(); return 0; }
    std::string err;
    if (int rc = bootEngine(o, err)) { std::cerr << "latchkey: " << err << "\n"; return rc; }
    if (o.listScenes) {
        for (auto& s : engine().catalog()) std::cout << s.name << "\n";
        return 0;
    }
    // The count is folded to 0 or 1 because a process exit status keeps just its low 8 bits: 256
    // problems would otherwise read as success.
    if (o.validate) return validateScenes(true) ? 1 : 0;
    if (o.verifyLevels) {
        if (!appModes().verifyLevels) { std::cerr << "latchkey: level verification is not built in\n"; return 2; }
        return appModes().verifyLevels(o);
    }
    if (!o.script.empty()) {
        // The result is ignored on purpose of the flow: the script runs with or without a display
        // layer, and loading it first gives the module the chance to fill screenshotNow.
        if (!o.screenshot.empty()) loadDesktop();
        if (!appModes().script) { std::cerr << "latchkey: input scripts are not built in\n"; return 2; }
        return appModes().script(o);
    }
    // loadDesktop is not tried with --headless. If it fails, the run goes on without a window
    // after a notice, so a machine lacking the module still plays the frames.
    if (!o.headless && loadDesktop()) return appModes().windowed(o);
    if (!o.headless) std::cerr << "latchkey: no window in this build; running headless\n";
    return runHeadless(o);
}

}  // namespace lk
