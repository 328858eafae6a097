#pragma once
// Plays every level's walkthrough from a fresh state: the proof that each level can be solved.
#include <functional>
#include <string>
#include <vector>

namespace lk {

struct Options;

struct LevelResult {
    enum Status { Pass, Fail, Missing };
    int level = 0;            // 1-based position in the level table
    std::string scene;
    Status status = Missing;
    double gameSeconds = 0;
    double wallMs = 0;
    std::string message;      // why it failed
};

// The walkthrough of a scene: walkthrough.txt next to its scene file; empty when the build has
// no such scene.
std::string walkthroughPath(const std::string& scene);

// Plays the walkthroughs of `table` in order, each after engine().reset() on a fresh in-memory
// store with seed 1. `progress` sees each result as soon as it is known.
std::vector<LevelResult> verifyLevels(const std::vector<std::string>& table, bool device,
                                      const std::function<void(const LevelResult&)>& progress = {});

// Plays the walkthroughs of `table` one after another in one run of the engine, with nothing
// reset between them (one store, the generator as the level before left it): each must hold
// whatever ran before it.
std::vector<LevelResult> chainLevels(const std::vector<std::string>& table, bool device);

// One line of the report: "  5  Level001   pass     12.40 s     31 ms".
std::string formatLevelLine(const LevelResult& r);

// --verify-levels mode of the command line.
int runVerifyLevels(const Options& o);

}  // namespace lk
