// Drives the ad network from the frame loop: its events reach game code on the main thread,
// inside the frame, and a full-screen ad holds the game's input and clock as on a phone.
#include "engine/ads/AdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"

namespace lk {
namespace {

struct AdDriver : Subsystem {
    void afterScripts(float) override {
        AdNetwork& n = AdNetwork::get();
        taps(n);
        n.tick(engine().unscaledDeltaTime());
        engine().overlayPaused = n.fullscreenShowing();
    }

    // A full-screen ad holds the game's input; the player's taps on it are its own: one that
    // starts and ends on the close button closes it, one on its body is a click on the ad. A
    // press that began before the ad appeared (the tap that led to it) is neither.
    void taps(AdNetwork& n) {
        const RawInput& raw = engine().raw;
        bool down = raw.mouseDown;
        Vec2 at = raw.mousePos;
        if (!raw.fingers.empty()) {
            down = raw.fingers.front().down;
            at = raw.fingers.front().pos;
        }
        const FullscreenPlaceholder* ad = n.fullscreen();
        if (down && !held_) {
            pressOnAd_ = ad != nullptr;
            pressAt_ = at;
        }
        if (!down && held_ && pressOnAd_ && ad) {
            auto both = [&](const AdRect& r) { return r.contains(pressAt_.x, pressAt_.y) && r.contains(at.x, at.y); };
            if (both(ad->closeButton)) n.closeFullscreen();
            else if (both(ad->body)) n.clickFullscreen();
        }
        held_ = down;
        if (!down) pressOnAd_ = false;
    }
    bool held_ = false, pressOnAd_ = false;
    Vec2 pressAt_{0, 0};
};

// The placeholder of a full-screen ad, over everything else, in screen pixels.
struct AdOverlay : OverlayProvider {
    void drawOverlay(DrawList& dl) override {
        const FullscreenPlaceholder* ad = AdNetwork::get().fullscreen();
        if (!ad) return;
        auto rectCmd = [&](const AdRect& r, Color fill, Color outline, float ow) {
            DrawCmd c;
            c.shape = Shape::Rect;
            c.xf = Xform(1.0f);
            c.xf[2] = glm::vec3(r.x + r.w / 2, r.y + r.h / 2, 1);
            c.size = Vec2(r.w, r.h);
            c.fill = fill;
            c.outline = outline;
            c.outlineWidth = ow;
            dl.add(std::move(c));
        };
        auto textCmd = [&](const std::string& s, Vec2 at, float size, Color col, float wrap) {
            DrawCmd c;
            c.kind = DrawCmd::Kind::Text;
            c.xf = Xform(1.0f);
            c.xf[2] = glm::vec3(at, 1);
            c.text = s;
            c.textSize = size;
            c.textColor = col;
            c.wrapWidth = wrap;
            dl.add(std::move(c));
        };
        rectCmd(ad->screen, {0.05f, 0.05f, 0.08f, 1}, {0, 0, 0, 0}, 0);
        rectCmd(ad->body, {0.85f, 0.85f, 0.9f, 1}, {0.4f, 0.4f, 0.5f, 1}, 3);
        textCmd(ad->title, {ad->screen.x + ad->screen.w / 2, ad->body.y + ad->body.h + 60}, 40, {1, 1, 1, 1}, ad->screen.w - 40);
        textCmd(ad->unitId, {ad->body.x + ad->body.w / 2, ad->body.y + ad->body.h / 2}, 22, {0.2f, 0.2f, 0.25f, 1}, ad->body.w - 20);
        rectCmd(ad->closeButton, {0.3f, 0.3f, 0.35f, 1}, {1, 1, 1, 1}, 2);
        textCmd("X", {ad->closeButton.x + ad->closeButton.w / 2, ad->closeButton.y + ad->closeButton.h / 2}, 30, {1, 1, 1, 1}, 0);
    }
};

AdDriver g_driver;
AdOverlay g_overlay;
const bool g_registered = (engine().addSubsystem(&g_driver), DrawList::setOverlayProvider(&g_overlay), true);

}  // namespace
}  // namespace lk
