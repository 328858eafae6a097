/*
 * Reads and writes level states, the last level and stage locks as integers in the preference
 * store. Nothing is cached, so a new instance in the next scene sees the same progress. Loading a
 * level is passed on to ScenesManager.
 */
#include "scripts/managers/ProgressManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/prefs/Prefs.h"
#include "scripts/managers/ExtraManager.h"
#include "scripts/managers/ScenesManager.h"

namespace lk {

ProgressManager* ProgressManager::Instance() {
    if (!instance || instance->destroyed()) {
        SceneObject* o = engine().createObject("ProgressManager");
        instance = o->add<ProgressManager>();
    }
    return instance;
}

std::string ProgressManager::stateKey(int levelNumber) {
    // Level 5 gives "level005.state". Changing this format would cut players off from their saved
    // states.
    return "level" + ExtraManager::Instance()->getLevelId(levelNumber) + ".state";
}

const char* ProgressManager::stateName(LevelState s) {
    switch (s) {
        case LevelState::Closed: return "Closed";
        case LevelState::Available: return "Available";
        case LevelState::Opened: return "Opened";
    }
    // Reached only when the value is none of the named states.
    return "Closed";
}

ProgressManager::LevelState ProgressManager::getLevelState(int levelNumber) const {
    // A missing key reads as 0 and falls to default with any unknown number, so both count as
    // Closed.
    switch (engine().prefs().getInt(stateKey(levelNumber), 0)) {
        case 1: return LevelState::Available;
        case 2: return LevelState::Opened;
        default: return LevelState::Closed;
    }
}

void ProgressManager::setLevelState(int levelId, LevelState state) {
    // The enum's number is what gets saved, so existing values must not be renumbered.
    engine().prefs().setInt(stateKey(levelId), static_cast<int>(state));
    log::info("level " + ExtraManager::Instance()->getLevelId(levelId) + " has been opened" + stateName(state));
}

int ProgressManager::getLastLevel() const {
    int v = engine().prefs().getInt("LastLevel", 0);
    // Nothing stored, 0 and negative values all give level 1.
    return v <= 1 ? 1 : v;
}

void ProgressManager::setLastLevel(int levelId) { engine().prefs().setInt("LastLevel", levelId); }

bool ProgressManager::loadLevel(int levelId) {
    ScenesManager* sm = ScenesManager::Instance();
    // The result tells whether the requested scene exists, not whether it has finished loading.
    return sm->changeScene(sm->getLevelById(levelId));
}

bool ProgressManager::StageIsOpen(int stageNumber) const {
    // Stage 1 needs no entry; stage 2 is open when "Stage2isOpen" holds 1.
    return stageNumber == 1 || engine().prefs().getInt("Stage" + std::to_string(stageNumber) + "isOpen", 0) == 1;
}

void ProgressManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace lk

// These pairs repeat the enum and stateName(), so a new state has to be added in all three.
LK_ENUM_NAMES(lk::ProgressManager::LevelState, {"Closed", 0}, {"Available", 1}, {"Opened", 2})

using lk::ProgressManager;
LK_CLASS(ProgressManager, lk::Component);
LK_OPS(ProgressManager, setLastLevel, loadLevel);
