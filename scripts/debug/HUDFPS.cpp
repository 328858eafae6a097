#include "scripts/debug/HUDFPS.h"
#include <algorithm>
#include <cstdio>
#include "engine/core/Engine.h"

namespace lk {

void HUDFPS::start() {
    window_.x = startRect.x, window_.y = startRect.y;
    window_.w = startRect.width, window_.h = startRect.height;
    window_.id = 0;
    if (!overlayId_) overlayId_ = overlay::add([this] { draw(); });
    startSequence(readings());
}

void HUDFPS::update() {
    // Real frame time: equal to time scale over scaled frame time while the game runs, and
    // still a rate (not 0 / 0) while a menu holds the game at time scale 0.
    float dt = engine().unscaledDeltaTime();
    if (dt <= 0) return;
    accum += 1.0f / dt;
    ++frames;
}

void HUDFPS::onDestroy() {
    if (overlayId_) overlay::remove(overlayId_);
    overlayId_ = 0;
}

Color HUDFPS::colorFor(float fps) {
    if (fps >= 30) return Color{0, 1, 0, 1};
    if (fps > 10) return Color{1, 0, 0, 1};
    return Color{1, 235.0f / 255, 4.0f / 255, 1};
}

void HUDFPS::takeReading() {
    if (frames > 0) {
        float fps = accum / frames;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*f", std::clamp(nbDecimal, 0, 10), fps);
        sFPS = buf;
        color = colorFor(fps);
    }
    accum = 0;
    frames = 0;
}

Seq HUDFPS::readings() {
    for (;;) {
        takeReading();
        // real time, so the readout goes on while the game is paused
        co_await waitRealtime(std::max(frequency, 0.01f));
    }
}

void HUDFPS::draw() {
    if (!isActiveAndEnabled()) return;
    style = true;
    Color c = updateColor ? color : Color{1, 1, 1, 1};
    window_.r = c.r, window_.g = c.g, window_.b = c.b, window_.a = c.a;
    window_.text = label();
    window_.draggable = allowDrag;
    overlay::labelWindow(window_);
    startRect.x = window_.x, startRect.y = window_.y;
}

}  // namespace lk

using namespace lk;

LK_CLASS(HUDFPS, lk::Component);
LK_FIELDS(HUDFPS, updateColor, allowDrag, frequency, nbDecimal);
