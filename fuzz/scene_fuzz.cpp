// The scene loader, includes and all: a scene file is checked as --validate checks it, with the
// tree's own prefabs to include. A bad file is a list of errors, never a crash or a hang.
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include "engine/audio/Clips.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "fuzz/common.h"

namespace {
std::string g_file;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lk::fuzz::quiet();
    lk::engine().setRoot(LK_SOURCE_DIR);  // includes resolve against the real scenes folder
    std::string dir = (std::filesystem::temp_directory_path() / ("lk_fuzz_scene_" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir);
    g_file = dir + "/Fuzzed.json";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(g_file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    lk::SceneLoader l;
    auto errors = l.validate(g_file);
    for (auto& e : errors) lk::fuzz::require(!e.empty(), "an empty error");
    lk::AudioClips::get().clear();  // sounds a file defined stay with it
    return 0;
}
