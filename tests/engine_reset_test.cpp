// Engine::reset() between levels and between tests: what a run left in the engine's services
// is gone, what the command line set up stays, and every service is the same instance after.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/ads/AdNetwork.h"
#include "engine/audio/Clips.h"
#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/render/Overlay.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"

using namespace lk;

namespace {

class EngineReset : public ::testing::Test {
protected:
    void SetUp() override {
        engine().reset();
        AdNetwork::get().reset();
    }
    void TearDown() override {
        AdNetwork::get().reset();
        engine().reset();
    }
    // Which of n interstitial loads fail, in order (flaky mode draws from the network's seed).
    static std::vector<bool> loadFailures(int n) {
        std::vector<bool> failed;
        for (int i = 0; i < n; ++i)
            InterstitialAd::load("unit", {}, [&](std::shared_ptr<InterstitialAd>, const LoadAdError* e) { failed.push_back(e != nullptr); });
        AdNetwork::get().tick(AdNetwork::kLoadDelay);
        return failed;
    }
};

}  // namespace

TEST_F(EngineReset, SoundsAScenesDefinedAreGoneAndTheSharedOnesComeBack) {
    AudioClips& clips = AudioClips::get();
    ASSERT_NE(clips.find("click"), nullptr);
    const float shared = clips.find("click")->length;
    clips.define("click", nlohmann::json{{"tone", 100}, {"length", 1.5}}, "scene.json");  // a scene's own
    clips.define("only_here", nlohmann::json{{"tone", 200}, {"length", 0.5}}, "scene.json");
    ASSERT_FLOAT_EQ(clips.find("click")->length, 1.5f);
    engine().reset();
    EXPECT_EQ(&AudioClips::get(), &clips);
    EXPECT_EQ(clips.find("only_here"), nullptr);
    ASSERT_NE(clips.find("click"), nullptr);
    EXPECT_FLOAT_EQ(clips.find("click")->length, shared);
}

TEST_F(EngineReset, RunningTweensEndAndTheirIdsNeverComeBack) {
    float seen = -1;
    TweenId before = Tween::value(0, 1, 10, [&](float v) { seen = v; });
    SceneObject* o = engine().createObject("mover");
    Tween::moveLocal(o, Vec3(5, 0, 0), 10);
    ASSERT_EQ(Tween::count(), 2);
    engine().reset();
    EXPECT_EQ(Tween::count(), 0);
    EXPECT_FALSE(Tween::isRunning(before));
    seen = -1;
    engine().frame(1.0f / 60);
    EXPECT_EQ(seen, -1) << "a tween of the run before must not step";
    TweenId after = Tween::value(0, 1, 10, [](float) {});
    EXPECT_NE(after, before);
    EXPECT_TRUE(Tween::isRunning(after));
    EXPECT_FALSE(Tween::isRunning(before));
}

TEST_F(EngineReset, TheAdNetworkStartsASessionAfreshWithItsSettingsKept) {
    AdNetwork& net = AdNetwork::get();
    net.setMode(AdMode::Flaky);
    net.setSeed(42);
    net.setAutoDismiss(2.0);
    const std::vector<bool> first = loadFailures(16);
    ASSERT_EQ(first.size(), 16u);
    // leave things behind: a load in flight and an ad on screen
    InterstitialAd::load("unit", {}, [](std::shared_ptr<InterstitialAd>, const LoadAdError*) {});
    net.setMode(AdMode::Test);
    std::shared_ptr<InterstitialAd> ad;
    InterstitialAd::load("unit", {}, [&](std::shared_ptr<InterstitialAd> a, const LoadAdError*) { ad = a; });
    net.tick(AdNetwork::kLoadDelay);
    ASSERT_TRUE(ad);
    ad->show();
    net.tick(0);
    InterstitialAd::load("unit", {}, [](std::shared_ptr<InterstitialAd>, const LoadAdError*) {});
    ASSERT_TRUE(net.fullscreenShowing());
    ASSERT_GT(net.pendingEvents(), 0u);
    net.setMode(AdMode::Flaky);

    engine().reset();
    EXPECT_EQ(&AdNetwork::get(), &net);
    EXPECT_FALSE(net.fullscreenShowing());
    EXPECT_EQ(net.pendingEvents(), 0u);
    EXPECT_EQ(net.requestCount(), 0);
    EXPECT_EQ(net.now(), 0);
    EXPECT_FALSE(net.initialized());
    EXPECT_EQ(net.mode(), AdMode::Flaky);
    EXPECT_EQ(net.autoDismiss(), std::optional<double>(2.0));
    // the generator is back at the seed the run set: the same loads fail as in its first session
    EXPECT_EQ(loadFailures(16), first);
}

TEST_F(EngineReset, TheLastDrawListIsDropped) {
    SceneObject* o = engine().createObject("wall");
    o->add<Sprite>()->shape = Shape::Rect;
    DrawList::current().build();
    ASSERT_FALSE(DrawList::current().commands().empty());
    engine().reset();  // its commands point at objects that are gone now
    EXPECT_TRUE(DrawList::current().commands().empty());
}

TEST_F(EngineReset, WhatTheGameSetOnTheEngineGoesBackToAFreshRunsValues) {
    Engine& e = engine();
    e.timeScale = 0;
    e.masterVolume = 0.25f;
    e.keepScreenAwake = true;  // the main menu asks for it
    e.quitRequested = true;
    e.reset();
    EXPECT_EQ(e.timeScale, 1.0f);
    EXPECT_EQ(e.masterVolume, 1.0f);
    EXPECT_FALSE(e.keepScreenAwake);
    EXPECT_FALSE(e.quitRequested);
}

TEST_F(EngineReset, DebugOverlayCallbacksGoTheShownFlagStays) {
    const bool wasShown = overlay::visible();
    overlay::setVisible(true);
    int runs = 0;
    const int stale = overlay::add([&] { ++runs; });
    ASSERT_EQ(overlay::count(), 1);
    engine().reset();
    EXPECT_EQ(overlay::count(), 0);
    EXPECT_TRUE(overlay::visible());
    overlay::runAll();
    EXPECT_EQ(runs, 0);
    const int fresh = overlay::add([&] { ++runs; });
    overlay::remove(stale);  // an id from before names nothing now
    EXPECT_EQ(overlay::count(), 1);
    overlay::runAll();
    EXPECT_EQ(runs, 1);
    overlay::remove(fresh);
    overlay::setVisible(wasShown);
}
