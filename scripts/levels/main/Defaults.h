#pragma once
#include "engine/core/Component.h"

namespace lk {

// Per-level-scene settings; publishes the scene's level number (from the level table) for the
// rest of the game.
class Defaults : public Component {
public:
    int LevelID = 0;
    void start() override;
};

}  // namespace lk
