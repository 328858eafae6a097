#include "scripts/levels/main/Defaults.h"
#include "engine/core/Registry.h"
#include "engine/core/Engine.h"
#include "scripts/managers/Constants.h"
#include "scripts/managers/ScenesManager.h"

namespace lk {
void Defaults::start() {
    // A level scene's number comes from the level table; only a scene outside it (the menu, a
    // test scene) keeps what its file says, 0 by default.
    const Scene* s = object()->scene();
    if (int n = ScenesManager::levelNumberOf(s ? s->name : engine().activeSceneName())) LevelID = n;
    Constants::levelID = LevelID;
}
}  // namespace lk

using lk::Defaults;
LK_CLASS(Defaults, lk::Component);
LK_FIELDS(Defaults, LevelID);
