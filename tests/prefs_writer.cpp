// Writes an endless stream of store updates so that a test can kill it mid-write.
// Usage: lk_prefs_writer <path>. Prints "ready" once the first update is on disk.
#include "engine/prefs/Prefs.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lk_prefs_writer <path>\n");
        return 2;
    }
    lk::Prefs prefs;
    if (!prefs.open(argv[1])) return 3;
    bool announced = false;
    // Start after what is on disk, so progress only moves forward across runs.
    for (int i = prefs.getInt("n") + 1;; ++i) {
        prefs.setInt("n", i);
        prefs.setInt("check", i * 7);
        // Filler makes each write long enough for kills to land inside it.
        for (int k = 0; k < 64; ++k) prefs.setInt("fill" + std::to_string(k), i + k);
        if (!prefs.flush()) return 4;
        if (!announced) {
            std::printf("ready\n");
            std::fflush(stdout);
            announced = true;
        }
    }
}
