// The hint reader, as the game and --validate use it: every error names the file and a line,
// and quotes briefly; what it keeps is text for a key.
#include "fuzz/common.h"
#include "scripts/Help/LevelsHelp.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lk::fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size), file = "hints.json";
    lk::StringStringDictionaryArray arr;
    std::vector<std::string> errors;
    bool usable = arr.read(text, file, errors);
    lk::fuzz::require(usable || arr.items.empty(), "an unusable file that kept items");
    lk::fuzz::require(usable || !errors.empty(), "an unusable file without a reason");
    for (auto& e : errors) lk::fuzz::requireErrorLine(e, file + ":");
    (void)arr.GetItemsDictionary();
    for (auto& e : lk::checkHintText(text, file)) lk::fuzz::requireErrorLine(e, file + ":");
    return 0;
}
