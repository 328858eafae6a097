// The tilt that levels read: the accelerometer on a phone, the arrow keys on the desktop.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include "engine/core/Engine.h"
#include "scripts/levels/Level.h"

using namespace lk;

namespace {

// Feeds made-up raw input to the engine and checks what level::tilt() returns with the device path
// on and off. Each reading sets both sources, runs one frame and then asks for the tilt, so a
// value from the wrong source would show. TearDown clears the shared input and flag for later
// tests.
class LevelTilt : public ::testing::Test {
protected:
    void SetUp() override { engine().reset(); }
    void TearDown() override {
        engine().raw = RawInput{};
        engine().devicePath = false;
        engine().reset();
    }
    static Vec2 tiltWith(bool device, const std::set<std::string>& keys, Vec3 accel) {
        engine().devicePath = device;
        // Replaces the whole set, so no key stays held from an earlier case.
        engine().raw.keysHeld = keys;
        engine().raw.acceleration = accel;
        engine().frame(1.0f / 60);
        return level::tilt();
    }
};

TEST_F(LevelTilt, DesktopReadsTheArrowKeysAndIgnoresTheAccelerometer) {
    struct Case { const char* name; std::set<std::string> keys; Vec2 want; };
    const Case cases[] = {
        {"nothing held", {}, {0, 0}},
        {"left", {"left"}, {-1, 0}},
        {"right", {"right"}, {1, 0}},
        {"up", {"up"}, {0, 1}},
        {"down", {"down"}, {0, -1}},
        {"left and right cancel", {"left", "right"}, {0, 0}},
        {"right and down", {"right", "down"}, {1, -1}},
        {"other keys", {"ctrl", "t"}, {0, 0}},
    };
    for (const Case& c : cases) {
        // The accelerometer is tilted in every case, even where the wanted result is zero. Right
        // and down together give (1, -1): a diagonal is not scaled to length one.
        const Vec2 t = tiltWith(false, c.keys, {0.8f, -0.6f, -1});
        EXPECT_EQ(t.x, c.want.x) << c.name;
        EXPECT_EQ(t.y, c.want.y) << c.name;
    }
}

TEST_F(LevelTilt, PhoneReadsTheAccelerometerAndIgnoresTheKeys) {
    // The held keys alone would read (-1, 1), far from the expected (0.8, -0.6).
    const Vec2 t = tiltWith(true, {"left", "up"}, {0.8f, -0.6f, -1});
    EXPECT_FLOAT_EQ(t.x, 0.8f);
    EXPECT_FLOAT_EQ(t.y, -0.6f);
    const Vec2 flat = tiltWith(true, {}, {0, 0, -1});
    EXPECT_EQ(flat.x, 0);
    EXPECT_EQ(flat.y, 0);
}

}  // namespace
