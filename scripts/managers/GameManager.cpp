/*
 * Starts the persistent services and stores the current stage number in the preferences. A copy
 * placed in a scene only triggers Instance(), which spawns the lasting manager if there is none.
 */
#include "scripts/managers/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/prefs/Prefs.h"
#include "scripts/managers/AudioManager.h"
#include "scripts/managers/ScenesManager.h"

namespace lk {

GameManager* GameManager::Instance() {
    if (!inst || inst->destroyed()) spawn();
    return inst;
}

GameManager* GameManager::spawn() {
    SceneObject* o = engine().createObject(containerName);
    engine().dontDestroyOnLoad(o);
    inst = o->add<GameManager>();
    // inst is set before init(), so a call to Instance() from within the setup would find this
    // manager instead of spawning another.
    inst->init();
    return inst;
}

void GameManager::init() {
    AudioManager* audio = AudioManager::Instance();
    // Called only to create the scene service; the result is not needed.
    ScenesManager::Instance();
    audio->updatePlaying();
}

void GameManager::start() {
    // The object name tells the lasting copy from a placed one, so spawn() must keep using
    // containerName.
    if (inst && !inst->destroyed() && object()->name == containerName) return;
    Instance();
    // The component is passed, not its object.
    engine().destroy(this);
}

void GameManager::enable() {
    for (auto& c : object()->components()) c->setEnabled(true);
}

void GameManager::disable() {
    for (auto& c : object()->components()) c->setEnabled(false);
}

int GameManager::getCurrentStage() const { return engine().prefs().getInt(CURRENT_STAGE, 0); }

void GameManager::setCurrentStage(int stageNumber) { engine().prefs().setInt(CURRENT_STAGE, stageNumber); }

void GameManager::stageNext() {
    int v = getCurrentStage();
    setCurrentStage(v > 6 ? 0 : v + 1);
}

void GameManager::stagePrevious() {
    int v = getCurrentStage();
    setCurrentStage(v <= 0 ? 7 : v - 1);
}

void GameManager::onDestroy() {
    if (inst == this) inst = nullptr;
}

}  // namespace lk

using lk::GameManager;
LK_CLASS(GameManager, lk::Component);
LK_OPS(GameManager, enable, disable, setCurrentStage, stageNext, stagePrevious);
