#pragma once
#include <string>
#include "engine/core/Component.h"

namespace lk {

// Bootstrap: placed in a scene, it brings the persistent services up once per run and then
// removes itself; the copy on "_GameManager" stays for the whole run.
class GameManager : public Component {
public:
    static inline GameManager* inst = nullptr;
    static inline std::string containerName = "_GameManager";
    static constexpr int stageCount = 7;
    std::string CURRENT_STAGE = "CurrentStage";

    static GameManager* Instance();

    void enable();
    void disable();

    int getStageCount() const { return stageCount; }
    int getCurrentStage() const;
    void setCurrentStage(int stageNumber);
    void stageNext();
    void stagePrevious();

    void start() override;
    void onDestroy() override;

private:
    static GameManager* spawn();
    void init();
};

}  // namespace lk
