/*
 * Raises the quit flag before calling the optional quit hook; links go to the engine.
 */
#include "scripts/App.h"
#include "engine/core/Engine.h"

namespace lk {

void quitApplication() {
    engine().quitRequested = true;
    if (engine().quit) engine().quit();
}

bool openUrl(const std::string& url) { return engine().openLink(url); }

}  // namespace lk
