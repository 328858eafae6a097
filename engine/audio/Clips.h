#pragma once
// Clip definitions: short synthesised sounds described in scene files or resources/sounds.json,
// or WAV files. The engine and the sound device read them; game code names clips only.
#include <map>
#include <string>
#include <nlohmann/json.hpp>
#include "engine/audio/Audio.h"
#include "engine/core/Service.h"

namespace lk {

struct ClipDef {
    std::string name;
    float length = 0.2f;   // seconds
    nlohmann::json desc;   // synthesis settings or {"wav": "file"}
};

// The sounds scenes and resources/sounds.json define; the engine owns it, a reset empties it.
class AudioClips : public Service {
public:
    static AudioClips& get();
    // Empty when defined; otherwise what is wrong, naming the sound (the caller adds the file).
    std::string define(const std::string& name, const nlohmann::json& desc, const std::string& file);
    const ClipDef* find(const std::string& name);  // loads resources/sounds.json on first use
    void clear() { clips_.clear(); loadedShared_ = false; }
    void engineReset() override { clear(); }
private:
    std::map<std::string, ClipDef> clips_;
    bool loadedShared_ = false;
};

}  // namespace lk
