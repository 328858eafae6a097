#pragma once
#include <string>
#include "engine/core/Component.h"

namespace lk {

// Log output for game code, on a scene object that goes with the scene.
class LogManager : public Component {
public:
    static inline LogManager* instance = nullptr;
    static LogManager* Instance();
    void Log(std::string text);
    void onDestroy() override;
};

}  // namespace lk
