#include "scripts/managers/ExtraManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

namespace lk {

ExtraManager* ExtraManager::Instance() {
    if (!instance || instance->destroyed()) {
        SceneObject* o = engine().createObject("ExtraManager");
        instance = o->add<ExtraManager>();
    }
    return instance;
}

bool ExtraManager::isDesktop() { return !engine().devicePath; }

std::string ExtraManager::getLevelId(int levelId) const {
    std::string s = std::to_string(levelId);
    if (levelId < 10) return "00" + s;
    if (levelId < 100) return "0" + s;
    return s;
}

std::vector<SceneObject*> ExtraManager::getChildren(const SceneObject* parent) const {
    if (!parent) return {};
    return parent->children();
}

void ExtraManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace lk

using lk::ExtraManager;
LK_COMPONENT(ExtraManager, lk::Component) {}
