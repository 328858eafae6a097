// The windowed run: registered only when the desktop layer is built in.
#ifdef LK_HAVE_PLATFORM
#include <iostream>
#include "app/App.h"
#include "app/Recorder.h"
#include "engine/core/Engine.h"
#include "engine/text/Text.h"
#include "engine/platform/Platform.h"
#include "engine/platform/System.h"

namespace {

int windowed(const lk::Options& o) {
    lk::platform::WindowOptions w;
    lk::InputRecorder rec;
    if (!o.record.empty()) {
        std::string err;
        if (!rec.open(o.record, o.device, err)) {
            std::cerr << "latchkey: " << err << "\n";
            return 2;
        }
        rec.seed(o.seed);  // 1 unless --seed names another: the generator's seed either way
        rec.scene(o.scene.empty() ? "MainMenu" : o.scene);
        w.onInput = [&rec](const lk::RawInput& raw) { rec.frame(raw); };
        w.onSceneReload = [&rec](const std::string& name) { rec.scene(name); };
    }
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
    lk::appModes().screenshotNow = [](const std::string& f) { return lk::platform::screenshotNow(f); };
    // with a display, text is measured as it is drawn (a hint panel sizes its scroll content)
    lk::setTextHeightMeasure(lk::platform::measureTextHeight);
    return true;
}();

}  // namespace
#endif
