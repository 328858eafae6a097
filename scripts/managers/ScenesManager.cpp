/*
 * Requests scene changes and translates between level numbers and scene names. Numbers are 1-based
 * positions in levelAssociation, so the order of that table decides which scene a level number
 * means. changeScene() also resets input and audio for the new scene, while reloadScene() and
 * waitForOpen() only make the request.
 */
#include "scripts/managers/ScenesManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "scripts/managers/AudioManager.h"

namespace lk {

// levelAssociation is generated from scenes/levels.txt at build time.

ScenesManager* ScenesManager::Instance() {
    if (!instance || instance->destroyed()) {
        SceneObject* o = engine().createObject("ScenesManager");
        instance = o->add<ScenesManager>();
        engine().dontDestroyOnLoad(o);
    }
    return instance;
}

bool ScenesManager::changeScene(std::string targetSceneName) {
    // Some levels switch multi-touch off; every scene starts with it on.
    engine().input().multiTouchEnabled = true;
    // Kept in a variable because the name may be replaced on the next line; the caller learns from
    // it that the fallback was used.
    bool loadable = engine().sceneExists(targetSceneName);
    if (!loadable) targetSceneName = levelAssociation[0];
    engine().requestScene(targetSceneName);
    AudioManager* audio = AudioManager::Instance();
    // Sets the volume from the preference again, which also ends an earlier AudioVolumeOff() if
    // sound is on.
    audio->updateSoundVolume();
    audio->pauseBackground();
    return loadable;
}

void ScenesManager::reloadScene() { engine().requestScene(engine().activeSceneName()); }

Seq ScenesManager::waitForOpen(std::string targetSceneName) {
    // The name is taken by value, so the coroutine keeps its own copy across the wait.
    co_await wait(closeDuration);
    engine().requestScene(targetSceneName);
}

std::string ScenesManager::getCurrentLevelName() const { return engine().activeSceneName(); }

std::string ScenesManager::getLevelById(int id) const {
    // Id 1 is index 0. An id of 0 or beyond the count gives an empty name instead of reading
    // outside the table.
    if (id < 1 || id > getLevelsCount()) return "";
    return levelAssociation[id - 1];
}

int ScenesManager::levelNumberOf(const std::string& sceneName) {
    for (size_t i = 0; i < levelAssociation.size(); ++i)
        if (levelAssociation[i] == sceneName) return (int)i + 1;
    // Numbers start at 1, which leaves 0 free to mean not found.
    return 0;
}

// A scene outside the table counts as level 1 for everything that asks.
int ScenesManager::getIdByLevelName(const std::string& levelName) {
    int n = levelNumberOf(levelName);
    return n ? n : 1;
}

// A case-sensitive prefix test that does not consult the table.
bool ScenesManager::isGameScene(const std::string& sceneName) { return sceneName.starts_with("Level"); }

bool ScenesManager::isRunGameScene() const { return isGameScene(engine().activeSceneName()); }

int ScenesManager::getLevelsCount() { return (int)levelAssociation.size(); }

void ScenesManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace lk

using lk::ScenesManager;
LK_CLASS(ScenesManager, lk::Component);
LK_FIELDS(ScenesManager, mainWrapperObject, closeDuration);
LK_OPS(ScenesManager, changeScene, reloadScene);
// Registered by hand so that the call goes through startSequence(), with its one argument read as
// the scene name.
LK_OP_FN(ScenesManager, "waitForOpen", 1, [](ScenesManager& s, const lk::Arg& a) {
            s.startSequence(s.waitForOpen(lk::argAs<std::string>(a)));
        });
