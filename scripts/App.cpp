#include "scripts/App.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/System.h"

namespace lk {

void quitApplication() {
    engine().quitRequested = true;
    if (engine().quit) engine().quit();
}

bool openUrl(const std::string& url) {
    // a link from a scene never runs anything but the browser, and only for web addresses; the
    // launcher's own rule, so that a link it would refuse is not reported as opened
    if (!platform::isWebLink(url)) {
        log::warn("not opening '" + url + "': only http and https links are opened");
        return false;
    }
    if (engine().openUrl) engine().openUrl(url);
    else log::info("open " + url);
    return true;
}

}  // namespace lk
