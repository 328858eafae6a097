#pragma once
#include <array>
#include <string>
#include "engine/core/Component.h"
#include "engine/core/Seq.h"

namespace lk {

// Every scene change of the game goes through here; owns the level table.
class ScenesManager : public Component {
public:
    static inline ScenesManager* instance = nullptr;
    static ScenesManager* Instance();

    SceneObject* mainWrapperObject = nullptr;
    float closeDuration = 0;

    // The play order of the level scenes, generated from scenes/levels.txt. A level number is
    // the 1-based position here; the number in a scene's name is not its level number.
    static const std::array<std::string, 131> levelAssociation;

    // Loads the scene (or level 1 when the build has no such scene); true when it was there.
    bool changeScene(std::string targetSceneName);
    void reloadScene();
    Seq waitForOpen(std::string targetSceneName);
    std::string getCurrentLevelName() const;
    // Empty text for a number outside the table.
    std::string getLevelById(int id) const;
    static int getIdByLevelName(const std::string& levelName);
    // The level number of a scene in the table; 0 for a scene outside it.
    static int levelNumberOf(const std::string& sceneName);
    static bool isGameScene(const std::string& sceneName);
    bool isRunGameScene() const;
    static int getLevelsCount();

    void onDestroy() override;
};

}  // namespace lk
