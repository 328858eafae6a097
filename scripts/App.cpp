#include "scripts/App.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace lk {

void quitApplication() {
    engine().quitRequested = true;
    if (engine().quit) engine().quit();
}

bool openUrl(const std::string& url) {
    // a link from a scene never runs anything but the browser, and only for web addresses
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        log::warn("not opening '" + url + "': only http and https links are opened");
        return false;
    }
    if (engine().openUrl) engine().openUrl(url);
    else log::info("open " + url);
    return true;
}

}  // namespace lk
