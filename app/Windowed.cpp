// The windowed run: registered only when the desktop layer is built in.
#ifdef LK_HAVE_PLATFORM
#include <iostream>
#include "app/App.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/System.h"

namespace {

int windowed(const lk::Options& o) {
    if (!o.record.empty()) {
        std::cerr << "latchkey: --record is not available in this build yet\n";
        return 2;
    }
    lk::platform::WindowOptions w;
    if (!o.scene.empty()) w.scene = o.scene;
    w.device = o.device;
    w.screenshot = o.screenshot;
    w.frames = o.frames;
    if (o.frames < 0 && o.seconds >= 0) w.frames = (long)(o.seconds * 60.0 + 0.5);
    if (!w.screenshot.empty() && w.frames < 0) w.frames = 60;
    if (o.lang.empty()) lk::engine().systemLanguage = lk::platform::systemLanguage();
    return lk::platform::runWindowed(w);
}

const bool registered = [] {
    lk::appModes().windowed = windowed;
    return true;
}();

}  // namespace
#endif
