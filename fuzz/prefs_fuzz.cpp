// The store's reader: any text is a store, damage, or some good keys and some bad ones, and
// what it keeps writes back and reads again unchanged.
#include <nlohmann/json.hpp>
#include "engine/prefs/Prefs.h"
#include "fuzz/common.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lk::fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > lk::Prefs::kMaxBytes) return 0;  // open() never reads more
    lk::Prefs::Parsed p = lk::Prefs::parse(std::string(reinterpret_cast<const char*>(data), size));
    using lk::fuzz::require;
    require(p.damage.empty() || (p.values.empty() && p.bad.empty()), "damage that still kept values");
    for (auto& b : p.bad) require(b.size() < 200, "a bad-value line that quotes too much: " + b.substr(0, 200));
    lk::Prefs::Parsed again = lk::Prefs::parse(nlohmann::json(p.values).dump(2) + "\n");
    require(again.damage.empty() && again.bad.empty() && again.values == p.values, "the kept values do not read back");
    return 0;
}
