#include "scripts/levels/main/Defaults.h"
#include "engine/core/Registry.h"
#include "scripts/managers/Constants.h"

namespace lk {
void Defaults::start() { Constants::levelID = LevelID; }
}  // namespace lk

using lk::Defaults;
LK_COMPONENT(Defaults, lk::Component) { c.field("LevelID", &Defaults::LevelID); }
