#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/System.h"

namespace lk {

size_t Engine::newServiceSlot() {
    static size_t next = 0;
    return next++;
}

bool Engine::openLink(const std::string& url) {
    // a link from a scene never runs anything but the browser, and only for web addresses; the
    // desktop launcher's own rule, so that a link it would refuse is not reported as opened
    if (!isWebLink(url)) {
        log::warn("not opening '" + url + "': only http and https links are opened");
        return false;
    }
    if (openUrl) return openUrl(url);
    log::info("open " + url);
    return true;
}

}  // namespace lk
