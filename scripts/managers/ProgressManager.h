#pragma once
#include <string>
#include "engine/core/Component.h"

namespace lk {

// Saved progress in the preference store; holds nothing itself and goes with the scene.
class ProgressManager : public Component {
public:
    enum class LevelState { Closed = 0, Available = 1, Opened = 2 };

    static inline ProgressManager* instance = nullptr;
    static ProgressManager* Instance();

    LevelState getLevelState(int levelNumber) const;
    void setLevelState(int levelId, LevelState state);
    int getLastLevel() const;
    void setLastLevel(int levelId);
    bool loadLevel(int levelId);
    bool StageIsOpen(int stageNumber) const;

    static std::string stateKey(int levelNumber);
    static const char* stateName(LevelState s);
    void onDestroy() override;
};

}  // namespace lk
