#pragma once
// Shared by the fuzz targets: quiet logs, and a check that stops the run like a crash would.
#include <cstdio>
#include <cstdlib>
#include <string>
#include "engine/core/Log.h"

namespace lk::fuzz {

inline void quiet() { lk::log::setQuiet(true); }

// A broken promise of the code under test: libFuzzer keeps the input that caused it.
inline void require(bool ok, const std::string& what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::abort();
}

// Error lines name their file first and quote offending text briefly.
inline void requireErrorLine(const std::string& e, const std::string& file) {
    require(e.rfind(file, 0) == 0, "an error that does not start with its file: " + e.substr(0, 200));
    require(e.size() < file.size() + 400, "an error line that quotes too much: " + e.substr(0, 200));
}

}  // namespace lk::fuzz
