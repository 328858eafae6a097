// Drives the ad network from the frame loop: its events reach game code on the main thread,
// inside the frame, and a full-screen ad holds the game's input and clock as on a phone.
#include "engine/ads/AdNetwork.h"
#include "engine/core/Engine.h"

namespace lk {
namespace {

struct AdDriver : Subsystem {
    void afterScripts(float) override {
        AdNetwork& n = AdNetwork::get();
        n.tick(engine().unscaledDeltaTime());
        engine().overlayPaused = n.fullscreenShowing();
    }
};

AdDriver g_driver;
const bool g_registered = (engine().addSubsystem(&g_driver), true);

}  // namespace
}  // namespace lk
