/*
 * Forwards game code's text to the engine log at info level. The object behind it is made on
 * demand and is not persistent, so callers should fetch it through Instance() each time.
 */
#include "scripts/managers/LogManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace lk {

LogManager* LogManager::Instance() {
    if (!instance || instance->destroyed()) {
        SceneObject* o = engine().createObject("LogManager");
        instance = o->add<LogManager>();
    }
    return instance;
}

void LogManager::Log(std::string text) { log::info(text); }

void LogManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace lk

using lk::LogManager;
LK_CLASS(LogManager, lk::Component);
LK_OPS(LogManager, Log);
