// Level 074: what its input scripts cannot show (the water's height, the cork, where the pail
// settles), played through the input path.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include "level_fixture.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics2D.h"

using namespace lk;

namespace {

struct Level074 : LevelFixture {
    static constexpr float kCorkStart = -0.61f;
    static constexpr float kPailY = 0.17f;

    // the rope tied on: the pail can bring water up
    void withRope() {
        std::string msg;
        ASSERT_EQ(play("scene Level074\ntap Items/coil\nuse coil on Items/pail2\n", &msg), 0) << msg;
    }
    static std::string pour() {
        return "drag Items/pail2 to -2.1 0.17\nwait 0.4\ndrag Items/pail2 to 2.0 2.45\nwait 0.6\n";
    }
    float scaleY(const char* path) { return find(path)->localScale().y; }
};

// Each pail raises the water by one mark and the cork with it; the round bottom fills with the
// first; the sixth frees the key, and later pails change nothing in the tube.
TEST_F(Level074, EachPourRaisesTheWaterAndTheCorkUpToTheSixth) {
    withRope();
    EXPECT_EQ(scaleY("Items/test_tube/woter2"), 0.0f);
    auto* keyBox = find("Items/test_tube/cork/key")->get<BoxCollider2D>();
    ASSERT_NE(keyBox, nullptr);
    EXPECT_FALSE(keyBox->enabled());
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE(n);
        std::string msg;
        ASSERT_EQ(play(pour(), &msg), 0) << msg;
        const int shown = std::min(n, 6);
        EXPECT_FLOAT_EQ(scaleY("Items/test_tube/woter2"), 25.0f);
        EXPECT_FLOAT_EQ(scaleY("Items/test_tube/woter1"), 25.0f * shown);
        EXPECT_FLOAT_EQ(scaleY("Items/test_tube/woter3"), 25.0f * shown);
        EXPECT_NEAR(find("Items/test_tube/cork")->localPosition().y, kCorkStart + 0.22f * shown, 1e-4f);
        EXPECT_EQ(keyBox->enabled(), n >= 6);
        EXPECT_FALSE(find("Items/pail2/water")->activeSelf());  // poured out every time
    }
}

// A full pail brought to the mouth tips its water out over the rim and stands up again; an
// empty one brought there stays upright.
TEST_F(Level074, APourTipsThePailAndAnEmptyPailStaysUpright) {
    withRope();
    auto tilt = [this] {
        const float z = find("Items/pail2/body")->localEuler().z;
        return z > 180 ? z - 360 : z;
    };
    std::string msg;
    ASSERT_EQ(play("press Items/pail2\nmove 2.0 2.6 20\nwait 0.25\n", &msg), 0) << msg;
    EXPECT_NEAR(tilt(), 0.0f, 1e-3f);  // brought up empty
    EXPECT_FALSE(find("Items/pail2/stream")->activeSelf());
    ASSERT_EQ(play("wait 0.3\ndrag Items/pail2 to -2.1 0.17\nwait 0.4\npress Items/pail2\nmove 2.0 2.6 20\nwait 0.25\n", &msg), 0) << msg;
    EXPECT_LT(tilt(), -30.0f);
    EXPECT_TRUE(find("Items/pail2/stream")->activeSelf());
    ASSERT_EQ(play("wait 0.5\n", &msg), 0) << msg;
    EXPECT_NEAR(tilt(), 0.0f, 1e-3f);
    EXPECT_FALSE(find("Items/pail2/stream")->activeSelf());
    EXPECT_FLOAT_EQ(scaleY("Items/test_tube/woter1"), 25.0f);
}

// Pails brought faster than the cork rises still leave it floating on the water.
TEST_F(Level074, QuickPoursLeaveTheCorkOnTheWater) {
    withRope();
    const std::string quick =
        "press Items/pail2\nmove -2.1 0.17 2\nrelease\nwait 0.25\npress Items/pail2\nmove 2.0 2.45 2\nrelease\n";
    std::string msg;
    ASSERT_EQ(play(quick + quick + quick + "wait 0.6\n", &msg), 0) << msg;
    EXPECT_FLOAT_EQ(scaleY("Items/test_tube/woter1"), 75.0f);
    EXPECT_NEAR(find("Items/test_tube/cork")->localPosition().y, kCorkStart + 0.66f, 1e-4f);
}

// Let go, the pail settles on the ground where it is, or hangs three units lower over the well.
TEST_F(Level074, ReleasedPailSettlesOnTheGroundOrDownTheWell) {
    struct Case {
        float x;
        bool inWell;
    };
    for (const Case c : {Case{-1.0f, false}, Case{-1.78f, false}, Case{-1.82f, true}, Case{-2.6f, true}, Case{1.5f, false}}) {
        SCOPED_TRACE(c.x);
        SetUp();
        std::string msg;
        ASSERT_EQ(play("scene Level074\npress Items/pail2\nmove " + std::to_string(c.x) + " 1.4 10\nrelease\nwait 0.4\n", &msg), 0)
            << msg;
        const Vec3 p = find("Items/pail2")->position();
        EXPECT_NEAR(p.x, c.x, 0.02f);
        EXPECT_NEAR(p.y, c.inWell ? kPailY - 3 : kPailY, 1e-4f);
        EXPECT_FLOAT_EQ(p.z, -0.5f);
    }
}

// Taken again while it is still settling, the pail stays under the finger.
TEST_F(Level074, PailTakenWhileSettlingFollowsTheFinger) {
    std::string msg;
    ASSERT_EQ(play("scene Level074\npress Items/pail2\nmove -2.1 0.17 5\nrelease\npress Items/pail2\nmove 0.5 1.5 3\nwait 0.3\n",
                   &msg), 0) << msg;
    const Vec3 p = find("Items/pail2")->position();
    EXPECT_NEAR(p.x, 0.5f, 0.05f);
    EXPECT_NEAR(p.y, 1.5f, 0.05f);
    ASSERT_EQ(play("wait 0.4\n", &msg), 0) << msg;  // the script let go at its end
    EXPECT_NEAR(find("Items/pail2")->position().y, kPailY, 1e-4f);
}

}  // namespace
