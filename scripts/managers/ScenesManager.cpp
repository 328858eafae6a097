#include "scripts/managers/ScenesManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "scripts/managers/AudioManager.h"

namespace lk {

const std::array<std::string, 131> ScenesManager::levelAssociation = {
    "Level005", "Level020", "Level003", "Level011", "Level001", "Level015", "Level007", "Level012", "Level009", "Level013",
    "Level004", "Level018", "Level010", "Level017", "Level006", "Level016", "Level002", "Level127", "Level019", "Level014",
    "Level021", "Level022", "Level023", "Level024", "Level025", "Level026", "Level027", "Level028", "Level029", "Level030",
    "Level031", "Level032", "Level033", "Level034", "Level036", "Level035", "Level037", "Level038", "Level039", "Level040",
    "Level041", "Level042", "Level043", "Level044", "Level045", "Level046", "Level047", "Level048", "Level049", "Level050",
    "Level051", "Level052", "Level053", "Level054", "Level055", "Level056", "Level057", "Level058", "Level059", "Level060",
    "Level061", "Level062", "Level063", "Level064", "Level065", "Level066", "Level067", "Level068", "Level069", "Level070",
    "Level071", "Level072", "Level073", "Level074", "Level075", "Level076", "Level077", "Level078", "Level079", "Level080",
    "Level081", "Level082", "Level083", "Level084", "Level085", "Level086", "Level087", "Level088", "Level089", "Level090",
    "Level091", "Level092", "Level093", "Level094", "Level095", "Level096", "Level097", "Level098", "Level099", "Level100",
    "Level101", "Level106", "Level103", "Level104", "Level105", "Level102", "Level107", "Level108", "Level109", "Level110",
    "Level111", "Level112", "Level120", "Level114", "Level115", "Level116", "Level117", "Level118", "Level119", "Level113",
    "Level129", "Level131", "Level123", "Level124", "Level121", "Level132", "Level125", "Level133", "Level130", "Level135",
    "Level136",
};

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
    bool loadable = engine().sceneExists(targetSceneName);
    if (!loadable) targetSceneName = levelAssociation[0];
    engine().requestScene(targetSceneName);
    AudioManager* audio = AudioManager::Instance();
    audio->updateSoundVolume();
    audio->pauseBackground();
    return loadable;
}

void ScenesManager::reloadScene() { engine().requestScene(engine().activeSceneName()); }

Seq ScenesManager::waitForOpen(std::string targetSceneName) {
    co_await wait(closeDuration);
    engine().requestScene(targetSceneName);
}

std::string ScenesManager::getCurrentLevelName() const { return engine().activeSceneName(); }

std::string ScenesManager::getLevelById(int id) const {
    if (id < 1 || id > getLevelsCount()) return "";
    return levelAssociation[id - 1];
}

int ScenesManager::getIdByLevelName(const std::string& levelName) {
    for (size_t i = 0; i < levelAssociation.size(); ++i)
        if (levelAssociation[i] == levelName) return (int)i + 1;
    return 1;
}

bool ScenesManager::isGameScene(const std::string& sceneName) { return sceneName.starts_with("Level"); }

bool ScenesManager::isRunGameScene() const { return isGameScene(engine().activeSceneName()); }

int ScenesManager::getLevelsCount() { return (int)levelAssociation.size(); }

void ScenesManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace lk

using lk::ScenesManager;
LK_COMPONENT(ScenesManager, lk::Component) {
    c.field("mainWrapperObject", &ScenesManager::mainWrapperObject)
        .field("closeDuration", &ScenesManager::closeDuration)
        .op("changeScene", &ScenesManager::changeScene)
        .op("reloadScene", &ScenesManager::reloadScene)
        .opFn("waitForOpen", 1, [](ScenesManager& s, const lk::Arg& a) {
            s.startSequence(s.waitForOpen(lk::argAs<std::string>(a)));
        });
}
