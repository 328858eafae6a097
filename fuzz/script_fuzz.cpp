// The input-script parser: any text gives commands or errors that name the file and line.
#include "app/ScriptRunner.h"
#include "fuzz/common.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lk::fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = "walk.txt";
    auto r = lk::script::parseScript(std::string(reinterpret_cast<const char*>(data), size), file);
    for (auto& e : r.errors) lk::fuzz::requireErrorLine(e, file + ":");
    for (auto& c : r.commands) lk::fuzz::require(c.line >= 1, "a command without its line");
    return 0;
}
