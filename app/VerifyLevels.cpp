/*
 * Checks levels by playing the walkthrough script that lies beside each scene file and collecting
 * one result per table entry. verifyLevels gives each level that has a script a fresh engine
 * state, while chainLevels plays them in sequence on shared state. Both go through playLevel,
 * which turns script failures and exceptions into results, so one bad level does not stop the
 * others. runVerifyLevels prints results as they arrive and returns the exit code.
 */
#include "app/VerifyLevels.h"
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include "app/App.h"
#include "app/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "scripts/managers/ScenesManager.h"

namespace fs = std::filesystem;

namespace lk {

// A scene file "levels/a/scene.json" gives "levels/a/walkthrough.txt". An empty result means that
// the engine does not know the scene.
std::string walkthroughPath(const std::string& scene) {
    const SceneInfo* info = engine().sceneInfo(scene);
    if (!info) return "";
    return (fs::path(info->file).parent_path() / "walkthrough.txt").string();
}

namespace {

// One level's walkthrough on the engine as it is; `before` runs just before its script.
LevelResult playLevel(int level, const std::string& scene, bool device, const std::function<void()>& before) {
    LevelResult r;
    r.level = level;
    r.scene = scene;
    std::string path = walkthroughPath(scene);
    std::error_code ec;
    // An unknown scene is Missing, which does not fail the run; a known scene without a
    // walkthrough is a Fail.
    if (path.empty()) {
        r.status = LevelResult::Missing;
        return r;
    }
    if (!fs::is_regular_file(path, ec)) {
        r.status = LevelResult::Fail;
        r.message = path + ": no walkthrough for this level";
        return r;
    }
    // Runs after the checks and before the clock starts, so levels without a script skip it and
    // its cost is not in wallMs.
    if (before) before();
    auto t0 = std::chrono::steady_clock::now();
    script::RunResult run;
    try {
        run = script::runScriptFile(path, device);
    } catch (const std::exception& ex) {
        run.code = 1;
        run.message = path + ": " + ex.what();
    }
    r.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    r.gameSeconds = run.gameSeconds;
    r.status = run.code == 0 ? LevelResult::Pass : LevelResult::Fail;
    r.message = run.message;
    return r;
}

}  // namespace

std::vector<LevelResult> verifyLevels(const std::vector<std::string>& table, bool device,
                                      const std::function<void(const LevelResult&)>& progress) {
    Engine& e = engine();
    // Comes before the loop because walkthroughPath looks scenes up in the engine.
    e.scanScenes();
    std::vector<LevelResult> out;
    for (size_t i = 0; i < table.size(); ++i) {
        // each level from scratch: nothing carried over from the one before
        LevelResult r = playLevel((int)i + 1, table[i], device, [&] {
            e.reset();
            e.setPrefs(Prefs::inMemory());
            // The same seed for every level, so a result does not depend on which levels ran
            // before.
            e.random().seed(1);
        });
        if (progress) progress(r);
        out.push_back(std::move(r));
    }
    e.reset();
    return out;
}

// Reset and preferences are set up once, so what one level stores is there for the next, and a
// failed level does not end the chain.
std::vector<LevelResult> chainLevels(const std::vector<std::string>& table, bool device) {
    Engine& e = engine();
    e.scanScenes();
    e.reset();
    e.setPrefs(Prefs::inMemory());
    std::vector<LevelResult> out;
    for (size_t i = 0; i < table.size(); ++i) out.push_back(playLevel((int)i + 1, table[i], device, {}));
    e.reset();
    return out;
}

std::string formatLevelLine(const LevelResult& r) {
    // snprintf cuts the line to fit, so a very long scene name shortens the output instead of
    // overrunning the buffer.
    char buf[160];
    if (r.status == LevelResult::Missing)
        std::snprintf(buf, sizeof buf, "%4d  %-10s missing", r.level, r.scene.c_str());
    else
        std::snprintf(buf, sizeof buf, "%4d  %-10s %-7s %8.2f s %8.1f ms", r.level, r.scene.c_str(),
                      r.status == LevelResult::Pass ? "pass" : "FAIL", r.gameSeconds, r.wallMs);
    return buf;
}

int runVerifyLevels(const Options& o) {
    std::vector<std::string> table(ScenesManager::levelAssociation.begin(), ScenesManager::levelAssociation.end());
    int passed = 0, failed = 0, missing = 0;
    verifyLevels(table, o.device, [&](const LevelResult& r) {
        std::cout << formatLevelLine(r) << "\n";
        if (r.status == LevelResult::Fail) {
            std::cout << "      " << r.message << "\n";
            ++failed;
        } else if (r.status == LevelResult::Pass) {
            ++passed;
        } else {
            ++missing;
        }
        std::cout.flush();
    });
    if (missing) std::cout << missing << " levels have no scene yet\n";
    std::cout << passed << " passed, " << failed << " failed\n";
    // Missing levels are reported but leave the exit code at 0.
    return failed ? 1 : 0;
}

namespace {
const bool registered = [] {
    appModes().verifyLevels = runVerifyLevels;
    return true;
}();
}  // namespace

}  // namespace lk
