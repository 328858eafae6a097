/*
 * Reports a desktop run whenever the engine's devicePath flag is off.
 */
#include "scripts/managers/Constants.h"
#include "engine/core/Engine.h"

namespace lk {
bool Const::isDesktop() { return !engine().devicePath; }
}  // namespace lk
