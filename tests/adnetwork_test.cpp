/*
 * Drives the simulated ad network through its public calls and checks what the callbacks record:
 * loads, shows, closes, rewards, banners and settings. The network's clock moves by the seconds
 * given to tick(), so a test asks for an ad, ticks past the load delay and then looks at its
 * counters. Loads, shows and closes queue their events and a tick delivers them, which is why many
 * checks stand on both sides of one. The network is a single shared instance, so the fixture
 * resets it around its tests. Tests that also use the engine reset that themselves.
 */
#include "engine/ads/AdNetwork.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace lk;

namespace {

class AdNetworkTest : public ::testing::Test {
protected:
    // Mode, seed, density, clock and request counts live in the singleton, so whatever an earlier
    // test left there would change this one's results.
    void SetUp() override { AdNetwork::get().reset(); }
    // Many callbacks capture a test's local variables by reference. Resetting here drops the
    // requests still pending, so a later tick cannot write into a finished test's stack frame.
    void TearDown() override { AdNetwork::get().reset(); }

    AdNetwork& net = AdNetwork::get();

    // Frames at a steady rate, the way the engine's loop calls tick().
    void run(double seconds, int fps = 60) {
        // Rounded, not truncated: a product such as 2.9 * 60 may land just below 174 in binary,
        // and a plain cast would then lose a frame.
        const int frames = static_cast<int>(std::lround(seconds * fps));
        for (int i = 0; i < frames; ++i) net.tick(1.0 / fps);
    }

    // Returns null when the load is refused, so callers assert on the result before using it. The
    // tick moves the shared clock by the whole load delay, which also brings anything else pending
    // closer to being due.
    std::shared_ptr<InterstitialAd> loadInterstitial() {
        std::shared_ptr<InterstitialAd> out;
        // Capturing the local by reference works because the tick below delivers the answer before
        // this function returns.
        InterstitialAd::load("unit-i", {}, [&](std::shared_ptr<InterstitialAd> ad, const LoadAdError*) { out = ad; });
        net.tick(AdNetwork::kLoadDelay);
        return out;
    }
    std::shared_ptr<RewardedAd> loadRewarded() {
        std::shared_ptr<RewardedAd> out;
        RewardedAd::load("unit-r", {}, [&](std::shared_ptr<RewardedAd> ad, const LoadAdError*) { out = ad; });
        net.tick(AdNetwork::kLoadDelay);
        return out;
    }
};

// ------------------------------------------------------------------ loading

TEST_F(AdNetworkTest, TestModeFillsEveryFormatAfterOneSecondNotBefore) {
    std::shared_ptr<InterstitialAd> inter;
    std::shared_ptr<RewardedAd> rewarded;
    int interCalls = 0, rewardedCalls = 0, bannerLoaded = 0;
    InterstitialAd::load("unit-i", {}, [&](std::shared_ptr<InterstitialAd> ad, const LoadAdError* e) {
        ++interCalls;
        EXPECT_EQ(e, nullptr);
        inter = ad;
    });
    RewardedAd::load("unit-r", {}, [&](std::shared_ptr<RewardedAd> ad, const LoadAdError* e) {
        ++rewardedCalls;
        EXPECT_EQ(e, nullptr);
        rewarded = ad;
    });
    // The banner is loaded beside the two full-screen formats to show that one delay serves all
    // three.
    BannerView banner("unit-b", AdSize::getInlineAdaptiveBannerAdSize(240, 60), AdPosition::Bottom);
    banner.OnBannerAdLoaded = [&] { ++bannerLoaded; };
    banner.loadAd();

    run(59.0 / 60);  // 59 frames: just short of a second
    EXPECT_EQ(interCalls + rewardedCalls + bannerLoaded, 0);
    EXPECT_FALSE(banner.isLoaded());

    // Sixty additions of 1.0 / 60 need not sum to exactly 1.0, so a due time compared without any
    // tolerance could slip to the 61st frame and fail here.
    net.tick(1.0 / 60);  // the 60th frame reaches 1.0 s
    EXPECT_EQ(interCalls, 1);
    EXPECT_EQ(rewardedCalls, 1);
    EXPECT_EQ(bannerLoaded, 1);
    ASSERT_TRUE(inter && rewarded);
    EXPECT_TRUE(inter->canShowAd());
    EXPECT_TRUE(rewarded->canShowAd());
    EXPECT_EQ(inter->getAdUnitID(), "unit-i");
    EXPECT_TRUE(banner.isLoaded());

    // A request left in the queue after its answer would be answered again during these five
    // seconds. The count without an argument sums the formats: 1 + 1 + 1 = 3.
    run(5);
    EXPECT_EQ(interCalls, 1);  // answered exactly once
    EXPECT_EQ(net.requestCount(), 3);
    EXPECT_EQ(net.requestCount(AdFormat::Banner), 1);
}

TEST_F(AdNetworkTest, OffModeNeverFillsAndImmediateReRequestsArePaced) {
    net.setMode(AdMode::Off);
    int fills = 0;
    std::vector<std::string> messages;
    // The game's pattern: on every failure, ask again at once.
    std::function<void()> request = [&] {
        // The callback runs inside a tick and asks again from there. The new request has to wait a
        // full delay of its own; if it were answered in the same tick, this loop would not end.
        InterstitialAd::load("unit-i", {}, [&](std::shared_ptr<InterstitialAd> ad, const LoadAdError* e) {
            if (ad) ++fills;
            if (e) {
                messages.push_back(e->getMessage());
                EXPECT_EQ(e->code, AdError::NoFill);
                request();
            }
        });
    };
    request();
    run(10);  // 600 frames

    EXPECT_EQ(fills, 0);
    // One request at the start plus one after each answer, at 1 s, 2 s and so on to 10 s, makes
    // 11. Ten is accepted too, since rounding may push the last answer past the 600th frame.
    EXPECT_GE(net.requestCount(AdFormat::Interstitial), 10);
    EXPECT_LE(net.requestCount(AdFormat::Interstitial), 11);
    ASSERT_FALSE(messages.empty());
    for (const auto& m : messages) EXPECT_EQ(m, "No fill");
}

TEST_F(AdNetworkTest, BadRequestsFailThroughTheCallbackAfterTheDelay) {
    std::vector<std::string> errors;
    InterstitialAd::load("", {}, [&](std::shared_ptr<InterstitialAd> ad, const LoadAdError* e) {
        EXPECT_EQ(ad, nullptr);
        if (e) errors.push_back(e->message);
    });
    // A width of 0 yields an empty AdSize without complaint. The error surfaces later, through the
    // load callback, just like the empty unit id above.
    BannerView banner("unit-b", AdSize::getInlineAdaptiveBannerAdSize(0, 60), AdPosition::Bottom);
    banner.OnBannerAdLoadFailed = [&](const LoadAdError& e) { errors.push_back(e.message); };
    banner.loadAd();
    net.tick(0.5);
    EXPECT_TRUE(errors.empty());
    net.tick(0.5);
    // Both requests fall due at the same moment, so the errors come in the order the requests were
    // made.
    EXPECT_EQ(errors, (std::vector<std::string>{"Invalid ad unit id", "Invalid ad size"}));
    EXPECT_FALSE(banner.isLoaded());

    // With no callback there is nowhere to report a failure, so this mistake throws at the call
    // instead of waiting for a tick.
    EXPECT_THROW(InterstitialAd::load("unit-i", {}, nullptr), std::invalid_argument);
    EXPECT_THROW(RewardedAd::load("unit-r", {}, nullptr), std::invalid_argument);
}

// ------------------------------------------------------------------ flaky

std::vector<bool> flakyLoadOutcomes(std::optional<std::uint64_t> seed, int n) {
    auto& net = AdNetwork::get();
    // The reset has to come first: it puts back test mode and the default seed, and would undo the
    // two settings below.
    net.reset();
    net.setMode("flaky");
    // An empty seed keeps the default one, which lets the caller check unseeded runs as well.
    if (seed) net.setSeed(*seed);
    std::vector<bool> filled;
    for (int i = 0; i < n; ++i)
        RewardedAd::load("unit-r", {}, [&](std::shared_ptr<RewardedAd> ad, const LoadAdError*) { filled.push_back(ad != nullptr); });
    // The n requests were made at the same clock time, so one tick answers them together and the
    // vector holds the outcomes in request order.
    net.tick(AdNetwork::kLoadDelay);
    return filled;
}

TEST_F(AdNetworkTest, FlakyIsRepeatableForTheSameSeed) {
    const auto a = flakyLoadOutcomes(42, 200);
    const auto b = flakyLoadOutcomes(42, 200);
    const auto c = flakyLoadOutcomes(43, 200);
    // Without the size check, two empty vectors would compare equal and the test would prove
    // nothing.
    ASSERT_EQ(a.size(), 200u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // reset() goes back to the default seed, so unseeded runs repeat too.
    EXPECT_EQ(flakyLoadOutcomes(std::nullopt, 200), flakyLoadOutcomes(std::nullopt, 200));
}

TEST_F(AdNetworkTest, FlakyFailsRoughlyTheSetShareOfLoadsAndShows) {
    struct Case { double share; };
    for (const Case c : {Case{0.0}, Case{0.25}, Case{0.5}, Case{0.8}, Case{1.0}}) {
        SCOPED_TRACE(c.share);
        // Going back to the default seed makes each case draw the same random sequence on every
        // run, so the tolerances below cannot fail now and then.
        net.reset();
        ASSERT_TRUE(net.setFailureShare(c.share));

        // Loads.
        net.setMode(AdMode::Flaky);
        const int n = 2000;
        int failedLoads = 0;
        for (int i = 0; i < n; ++i)
            InterstitialAd::load("unit-i", {}, [&](std::shared_ptr<InterstitialAd>, const LoadAdError* e) { failedLoads += e != nullptr; });
        net.tick(AdNetwork::kLoadDelay);
        // At a share of 0.5 the standard deviation over 2000 loads is about 0.011, so 0.05 is more
        // than four of them. The 400 shows below have 0.025 and get a wider 0.08.
        EXPECT_NEAR(static_cast<double>(failedLoads) / n, c.share, 0.05);

        // Shows: ads filled in test mode, then shown while flaky.
        net.setMode(AdMode::Test);
        // Filling in test mode gives 400 usable ads, so that failures counted afterwards come from
        // show() and not from loading.
        std::vector<std::shared_ptr<InterstitialAd>> ads;
        for (int i = 0; i < 400; ++i)
            InterstitialAd::load("unit-i", {}, [&](std::shared_ptr<InterstitialAd> ad, const LoadAdError*) { ads.push_back(ad); });
        net.tick(AdNetwork::kLoadDelay);
        ASSERT_EQ(ads.size(), 400u);
        net.setMode(AdMode::Flaky);
        int failedShows = 0, opened = 0;
        for (auto& ad : ads) {
            ad->OnAdFullScreenContentFailed = [&](const AdError&) { ++failedShows; };
            ad->OnAdFullScreenContentOpened = [&] { ++opened; };
            // The counter grows by one just when this show succeeded, so comparing it with its old
            // value tells success from failure for this one ad.
            const int openedBefore = opened;
            ad->show();
            net.tick(0);
            // On screen exactly when this show succeeded.
            EXPECT_EQ(net.fullscreenShowing(), opened == openedBefore + 1);
            // Frees the screen for the next ad, which would otherwise be refused because another
            // one is showing and be counted as a random failure. After a failed show there is
            // nothing to close and the call merely returns false.
            net.closeFullscreen();
            net.tick(0);
        }
        // A show ends in exactly one of the two events: a missing or doubled event would break the
        // sum.
        EXPECT_EQ(failedShows + opened, 400);
        EXPECT_NEAR(failedShows / 400.0, c.share, 0.08);
    }
}

// ------------------------------------------------------------------ delivery and order

TEST_F(AdNetworkTest, CallbacksArriveOnlyFromInsideTick) {
    int init = 0;
    MobileAds::initialize([&](const InitializationStatus& s) {
        EXPECT_TRUE(s.ready);
        ++init;
    });
    EXPECT_EQ(init, 0);
    EXPECT_FALSE(net.initialized());
    // A tick of zero seconds delivers what is due without moving the clock, so initialization
    // needs no delay, just a tick.
    net.tick(0);
    EXPECT_EQ(init, 1);
    EXPECT_TRUE(net.initialized());

    auto ad = loadInterstitial();
    ASSERT_TRUE(ad);
    int opened = 0;
    ad->OnAdFullScreenContentOpened = [&] { ++opened; };
    ad->show();
    EXPECT_EQ(opened, 0);              // not from inside show()
    EXPECT_TRUE(net.fullscreenShowing());  // but on screen at once, so input stops this frame
    net.tick(0);
    EXPECT_EQ(opened, 1);
}

TEST_F(AdNetworkTest, EventsQueuedByAHandlerWaitForTheNextTick) {
    int opened = 0;
    std::shared_ptr<InterstitialAd> held;  // as a manager holds its ad
    InterstitialAd::load("unit-i", {}, [&](std::shared_ptr<InterstitialAd> ad, const LoadAdError*) {
        held = ad;
        ad->OnAdFullScreenContentOpened = [&] { ++opened; };
        // show() is called while the tick is still delivering, so its opened event joins the queue
        // too late for this round. That keeps a single tick finite even when handlers keep
        // queueing more.
        ad->show();
    });
    net.tick(AdNetwork::kLoadDelay);
    EXPECT_TRUE(net.fullscreenShowing());
    EXPECT_EQ(opened, 0);
    net.tick(0);
    EXPECT_EQ(opened, 1);
    net.closeFullscreen();
}

TEST_F(AdNetworkTest, InterstitialShowImpressionDismissOrder) {
    auto ad = loadInterstitial();
    ASSERT_TRUE(ad);
    std::vector<std::string> seen;
    ad->OnAdFullScreenContentOpened = [&] { seen.push_back("opened"); };
    ad->OnAdImpressionRecorded = [&] { seen.push_back("impression"); };
    ad->OnAdClicked = [&] { seen.push_back("clicked"); };
    ad->OnAdFullScreenContentClosed = [&] { seen.push_back("closed"); };
    ad->OnAdFullScreenContentFailed = [&](const AdError&) { seen.push_back("failed"); };

    ad->show();
    // The ad is spent by the call itself, before the opened event has been delivered.
    EXPECT_FALSE(ad->canShowAd());
    run(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"opened", "impression"}));

    const FullscreenPlaceholder* p = net.fullscreen();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->title, "Advertisement");
    EXPECT_EQ(p->format, AdFormat::Interstitial);
    EXPECT_GE(p->closeButton.x, 0);
    EXPECT_LE(p->closeButton.x + p->closeButton.w, AdNetwork::kScreenWidth);
    EXPECT_GE(p->closeButton.y, 0);
    EXPECT_LE(p->closeButton.y + p->closeButton.h, AdNetwork::kScreenHeight);
    EXPECT_GT(p->closeButton.w, 0);
    // A point just inside the button's corner must lie outside the body, or a tap on the X could
    // count as a click on the ad.
    EXPECT_FALSE(p->body.contains(p->closeButton.x + 1, p->closeButton.y + 1));

    // A click leaves the ad on screen, as the successful close right after it shows. The second
    // close finds nothing and returns false, so it queues no second event.
    EXPECT_TRUE(net.clickFullscreen());
    EXPECT_TRUE(net.closeFullscreen());
    EXPECT_FALSE(net.fullscreenShowing());
    EXPECT_FALSE(net.closeFullscreen());
    EXPECT_EQ(seen.size(), 2u);  // the close is queued, not synchronous
    net.tick(0);
    EXPECT_EQ(seen, (std::vector<std::string>{"opened", "impression", "clicked", "closed"}));
}

// The draw list does not know the network: the placeholder comes through its overlay, after the
// world and the UI, and goes with the ad.
TEST_F(AdNetworkTest, AFullScreenAdIsDrawnOverEverything) {
    // The fixture resets the network but not the engine, so this test clears the scene both before
    // and after itself.
    engine().reset();
    SceneObject* o = engine().createObject("wall");
    // Gives the world layer something to draw; without it there would be nothing for the overlay
    // to come after.
    o->add<Sprite>()->shape = Shape::Rect;
    auto ad = loadInterstitial();
    ASSERT_TRUE(ad);
    ad->show();
    run(1);
    ASSERT_TRUE(net.fullscreenShowing());
    DrawList l;
    l.build();
    const auto& cmds = l.commands();
    ASSERT_GE(cmds.size(), 2u);
    EXPECT_EQ(cmds.front().layer, DrawLayer::World);
    auto first = std::find_if(cmds.begin(), cmds.end(), [](const DrawCmd& c) { return c.layer == DrawLayer::Overlay; });
    ASSERT_NE(first, cmds.end());
    // Checking from the first overlay command to the end proves that nothing from the world or the
    // UI is drawn on top of the ad.
    EXPECT_TRUE(std::all_of(first, cmds.end(), [](const DrawCmd& c) { return c.layer == DrawLayer::Overlay; }));
    // it starts with the whole screen, and ends with the close button's X
    EXPECT_EQ(first->size, Vec2(AdNetwork::kScreenWidth, AdNetwork::kScreenHeight));
    EXPECT_EQ(cmds.back().text, "X");
    EXPECT_TRUE(net.closeFullscreen());
    // The commands are gathered by build(), so the list has to be built again before the closed ad
    // disappears from it.
    l.build();
    EXPECT_TRUE(std::none_of(l.commands().begin(), l.commands().end(), [](const DrawCmd& c) { return c.layer == DrawLayer::Overlay; }));
    engine().reset();
}

TEST_F(AdNetworkTest, ShowFailuresComeAsEvents) {
    auto first = loadInterstitial();
    auto second = loadInterstitial();
    ASSERT_TRUE(first && second);
    std::vector<std::string> failures;
    first->OnAdFullScreenContentFailed = [&](const AdError& e) { failures.push_back("first: " + e.message); };
    second->OnAdFullScreenContentFailed = [&](const AdError& e) { failures.push_back("second: " + e.message); };

    first->show();
    // The refusal is queued as an event of the refused ad, so it does not disturb the one on
    // screen.
    second->show();  // the screen is taken
    net.tick(0);
    net.closeFullscreen();
    // The screen is free again by now, so the failure can only come from this ad having been shown
    // before.
    first->show();  // used up
    net.tick(0);
    EXPECT_EQ(failures, (std::vector<std::string>{"second: Another full-screen ad is already showing",
                                                  "first: The ad has already been shown"}));
    EXPECT_FALSE(net.fullscreenShowing());
    EXPECT_TRUE(second->canShowAd());  // refused, not used up
}

TEST_F(AdNetworkTest, RewardComesBeforeCloseEvenWhenClosedAtOnce) {
    auto ad = loadRewarded();
    ASSERT_TRUE(ad);
    std::vector<std::string> seen;
    ad->OnAdFullScreenContentOpened = [&] { seen.push_back("opened"); };
    ad->OnAdImpressionRecorded = [&] { seen.push_back("impression"); };
    ad->OnAdFullScreenContentClosed = [&] { seen.push_back("closed"); };
    Reward got;
    ad->show([&](const Reward& r) {
        got = r;
        seen.push_back("reward");
    });
    ASSERT_TRUE(net.fullscreenShowing());
    EXPECT_EQ(net.fullscreen()->format, AdFormat::Rewarded);
    // At this point opened, impression and reward are still queued. The close lines up behind
    // them, so the one tick below delivers the four in order and the player keeps the reward.
    net.closeFullscreen();  // before a single frame has run
    net.tick(0);
    EXPECT_EQ(seen, (std::vector<std::string>{"opened", "impression", "reward", "closed"}));
    EXPECT_FALSE(got.type.empty());
    EXPECT_GT(got.amount, 0);
}

TEST_F(AdNetworkTest, AutoDismissClosesAfterThreeSecondsOfTheClock) {
    // Called without a value, it uses the default of three seconds, counted from the show and not
    // from the load.
    net.setAutoDismiss();
    auto ad = loadRewarded();
    ASSERT_TRUE(ad);
    std::vector<std::string> seen;
    ad->OnAdFullScreenContentClosed = [&] { seen.push_back("closed"); };
    ad->show([&](const Reward&) { seen.push_back("reward"); });
    run(2.9);
    EXPECT_TRUE(net.fullscreenShowing());
    // The reward arrives soon after the show and does not wait for the ad to be dismissed.
    EXPECT_EQ(seen, (std::vector<std::string>{"reward"}));
    // 174 frames have run and these 6 make 180, or 3.0 s. The closed event must be out by the end
    // of that last tick, with no extra one to deliver it.
    run(0.1);  // 180 frames of 1/60 s in all
    EXPECT_FALSE(net.fullscreenShowing());
    EXPECT_EQ(seen, (std::vector<std::string>{"reward", "closed"}));
}

TEST_F(AdNetworkTest, WithoutAutoDismissOnlyThePlayerCloses) {
    auto ad = loadInterstitial();
    ASSERT_TRUE(ad);
    ad->show();
    run(30);
    EXPECT_TRUE(net.fullscreenShowing());
    // An empty value switches the timer off, which is also the state after a reset.
    net.setAutoDismiss(std::nullopt);
    run(5);
    EXPECT_TRUE(net.fullscreenShowing());
    net.closeFullscreen();
}

// The player closes a full-screen ad with its button, by finger or mouse, through the engine's
// frame; a press that was already down when the ad came up does not close it.
TEST_F(AdNetworkTest, ThePlayersTapOnTheCloseButtonClosesTheAd) {
    // A close needs both the press and the release on the button. The finger that moves from (440,
    // 760) to (441, 761) still closes, while the one that slides to (240, 700) neither closes nor
    // clicks.
    struct Case {
        const char* name;
        bool finger;
        Vec2 press, release;
        bool heldBefore;  // the press began before the ad showed
        bool closed, clicked;
    } cases[] = {
        {"finger on the button", true, {440, 760}, {441, 761}, false, true, false},
        {"mouse on the button", false, {440, 760}, {440, 760}, false, true, false},
        {"on the body", true, {240, 400}, {240, 400}, false, false, true},
        {"slid off the button", true, {440, 760}, {240, 700}, false, false, false},
        {"beside everything", true, {20, 20}, {20, 20}, false, false, false},
        {"held since before the ad", true, {440, 760}, {440, 760}, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine().reset();
        net.reset();
        auto ad = loadInterstitial();
        ASSERT_TRUE(ad);
        bool closed = false, clicked = false;
        ad->OnAdFullScreenContentClosed = [&] { closed = true; };
        ad->OnAdClicked = [&] { clicked = true; };
        // Feeds one frame of input by finger or mouse. The engine's frame also ticks the network,
        // so no separate tick is needed in this test.
        auto put = [&](Vec2 p, bool down) {
            RawInput r;
            if (c.finger) r.fingers.push_back({0, p, down});
            else { r.mouseDown = down; r.mousePos = p; }
            engine().raw = r;
            engine().frame(1.0f / 60);
        };
        // Puts the pointer down one frame before the ad appears. The later frames continue the
        // same press, so the ad sees a release without a press of its own.
        if (c.heldBefore) put(c.press, true);
        ad->show();
        engine().frame(1.0f / 60);
        ASSERT_TRUE(net.fullscreenShowing());
        // Press, move while still down, then release: three frames, so that a slide is seen as one
        // gesture.
        put(c.press, true);
        put(c.release, true);
        put(c.release, false);
        // One more frame without input gives the queued closed or clicked event a tick in which to
        // arrive.
        engine().raw = RawInput{};
        engine().frame(1.0f / 60);
        EXPECT_EQ(!net.fullscreenShowing(), c.closed);
        EXPECT_EQ(closed, c.closed);
        EXPECT_EQ(clicked, c.clicked);
        net.closeFullscreen();
    }
    engine().reset();
}

TEST_F(AdNetworkTest, DestroyStopsEveryEvent) {
    // Destroyed before the queued open arrives.
    auto a = loadInterstitial();
    ASSERT_TRUE(a);
    int events = 0;
    a->OnAdFullScreenContentOpened = [&] { ++events; };
    a->OnAdImpressionRecorded = [&] { ++events; };
    a->OnAdFullScreenContentClosed = [&] { ++events; };
    a->show();
    // The opened and impression events are already queued here, so destroy() has to silence these
    // as well as later ones.
    a->destroy();
    EXPECT_FALSE(net.fullscreenShowing());  // taken off screen with it
    run(1);
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(a->canShowAd());
    // A destroyed ad can no longer report a failure through its events, so showing it throws
    // instead.
    EXPECT_THROW(a->show(), std::logic_error);

    // Destroyed while on screen: no close event, and the screen is free again.
    auto r = loadRewarded();
    ASSERT_TRUE(r);
    int rewards = 0;
    r->OnAdFullScreenContentClosed = [&] { ++events; };
    r->show([&](const Reward&) { ++rewards; });
    // Delivers the reward while the ad is alive. What destroy() must hold back afterwards is just
    // the closed event.
    net.tick(0);
    EXPECT_EQ(rewards, 1);
    r->destroy();
    EXPECT_FALSE(net.fullscreenShowing());
    run(1);
    EXPECT_EQ(events, 0);

    // A banner destroyed while loading never reports.
    int bannerEvents = 0;
    BannerView b("unit-b", AdSize::getInlineAdaptiveBannerAdSize(240, 60), AdPosition::Bottom);
    b.OnBannerAdLoaded = [&] { ++bannerEvents; };
    b.loadAd();
    b.destroy();
    run(2);
    EXPECT_EQ(bannerEvents, 0);
    EXPECT_FALSE(b.isLoaded());
}

TEST_F(AdNetworkTest, DroppedLoaderAndDeletedBannerGetNothing) {
    int loaded = 0;
    {
        // The loader and the banner die at the end of this block with their loads still pending.
        // The counter lives outside it, so a wrong call would be counted rather than write to a
        // dead variable.
        InterstitialAdLoader loader;
        loader.OnAdLoaded = [&](std::shared_ptr<InterstitialAd>) { ++loaded; };
        loader.loadAd("unit-i");
        auto banner = std::make_unique<BannerView>("unit-b", AdSize::getInlineAdaptiveBannerAdSize(240, 60), AdPosition::Bottom);
        banner->OnBannerAdLoaded = [&] { ++loaded; };
        banner->loadAd();
    }
    run(2);  // would crash under ASan if a dead object were called
    EXPECT_EQ(loaded, 0);
    EXPECT_TRUE(net.visibleBanners().empty());
}

TEST_F(AdNetworkTest, LoaderReportsLoadedAndFailed) {
    RewardedAdLoader loader;
    std::shared_ptr<RewardedAd> got;
    std::vector<std::string> errors;
    loader.OnAdLoaded = [&](std::shared_ptr<RewardedAd> ad) { got = ad; };
    loader.OnAdFailedToLoad = [&](const LoadAdError& e) { errors.push_back(e.message); };
    loader.loadAd("unit-r");
    net.tick(1);
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->canShowAd());
    net.setMode(AdMode::Off);
    // The same loader serves a second request after its first success. The failure goes to the
    // other handler and leaves the ad already received alone.
    loader.loadAd("unit-r");
    net.tick(1);
    EXPECT_EQ(errors, (std::vector<std::string>{"No fill"}));
}

TEST_F(AdNetworkTest, AFailingHandlerDoesNotSwallowTheRest) {
    // Quiet and capture together keep the expected error out of the test output while still
    // recording it for the check below.
    log::setQuiet(true);
    log::setCapture(true);
    int second = 0;
    // The exception must stop at the delivery of this one event: it is logged with its text, and
    // the next event in the same tick still goes out.
    MobileAds::initialize([](const InitializationStatus&) { throw std::runtime_error("boom"); });
    MobileAds::initialize([&](const InitializationStatus&) { ++second; });
    net.tick(0);
    EXPECT_EQ(second, 1);
    ASSERT_EQ(log::captured().size(), 1u);
    EXPECT_NE(log::captured()[0].find("boom"), std::string::npos);
    // The log settings are global and the fixture does not restore them.
    log::setCapture(false);
    log::setQuiet(false);
}

// ------------------------------------------------------------------ banner

TEST_F(AdNetworkTest, BannerLoadShowHideState) {
    const int widthDp = static_cast<int>(MobileAds::pixelsToDp(480));
    BannerView banner("unit-b", AdSize::getInlineAdaptiveBannerAdSize(widthDp, 60), AdPosition::Bottom);
    // 480 px at the default density of 2 are 240 dp. The height for that width is 50 dp, below the
    // cap of 60, so the cap has no effect.
    EXPECT_EQ(banner.size(), (AdSize{240, 50}));
    banner.loadAd();
    // Hiding during the load sticks: the banner finishes loading but does not appear until show()
    // is called.
    banner.hide();
    EXPECT_FALSE(banner.isVisible());
    net.tick(1);
    EXPECT_TRUE(banner.isLoaded());
    EXPECT_TRUE(net.visibleBanners().empty());  // loaded but hidden

    banner.show();
    auto shown = net.visibleBanners();
    ASSERT_EQ(shown.size(), 1u);
    // 240 x 50 dp at density 2 give 480 x 100 px. A y of 0 for a bottom banner means that y grows
    // upwards here.
    EXPECT_EQ(shown[0].rect, (AdRect{0, 0, 480, 100}));  // full width, bottom centre
    EXPECT_EQ(shown[0].label, "Advertisement");

    banner.hide();
    banner.hide();
    EXPECT_TRUE(net.visibleBanners().empty());
    banner.show();
    EXPECT_EQ(net.visibleBanners().size(), 1u);

    // Destroying twice is allowed, unlike the other calls, which throw once the banner is gone.
    banner.destroy();
    banner.destroy();
    EXPECT_TRUE(net.visibleBanners().empty());
    EXPECT_THROW(banner.show(), std::logic_error);
    EXPECT_THROW(banner.hide(), std::logic_error);
    EXPECT_THROW(banner.loadAd(), std::logic_error);
}

TEST_F(AdNetworkTest, BannerIsDrawnOnlyOnceLoadedAndNotInOffMode) {
    BannerView narrow("unit-b", AdSize::getInlineAdaptiveBannerAdSize(160, 60), AdPosition::Bottom);
    narrow.loadAd();
    EXPECT_TRUE(narrow.isVisible());
    EXPECT_TRUE(net.visibleBanners().empty());  // visible, but nothing loaded yet
    net.tick(1);
    ASSERT_EQ(net.visibleBanners().size(), 1u);
    // 160 x 50 dp become 320 x 100 px, and (480 - 320) / 2 = 80 is left free on either side.
    EXPECT_EQ(net.visibleBanners()[0].rect, (AdRect{80, 0, 320, 100}));  // centred

    // The mode decides about loads answered from now on; the banner that is already loaded stays
    // on screen.
    net.setMode(AdMode::Off);
    BannerView off("unit-b", AdSize::getInlineAdaptiveBannerAdSize(240, 60), AdPosition::Bottom);
    std::string error;
    off.OnBannerAdLoadFailed = [&](const LoadAdError& e) { error = e.message; };
    off.loadAd();
    run(3);
    EXPECT_EQ(error, "No fill");
    EXPECT_FALSE(off.isLoaded());
    EXPECT_EQ(net.visibleBanners().size(), 1u);  // only the earlier one
}

TEST(AdSizeTest, AdaptiveSizes) {
    struct Case { int width, maxHeight; AdSize anchored, inlined; };
    // In these cases the height follows the width between 50 and 90 dp. The inline size is also
    // cut to maxHeight: a width of 400 gives 63 anchored but 60 inline. A maxHeight of 0 empties
    // just the inline size, while a width of 0 or less empties both.
    const Case cases[] = {
        {240, 60, {240, 50}, {240, 50}},
        {400, 60, {400, 63}, {400, 60}},
        {700, 200, {700, 90}, {700, 90}},
        {320, 40, {320, 50}, {320, 40}},
        {0, 60, {}, {}},
        {-5, 60, {}, {}},
        {240, 0, {240, 50}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(AdSize::getCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(c.width), c.anchored);
        EXPECT_EQ(AdSize::getInlineAdaptiveBannerAdSize(c.width, c.maxHeight), c.inlined);
    }
    EXPECT_FALSE(AdSize{}.valid());
}

TEST_F(AdNetworkTest, PixelsToDpFollowsTheDensity) {
    struct Case { float density, px, dp; };
    // dp is px divided by the density, for example 1080 / 3 = 360 and 480 / 1.5 = 320.
    for (const Case c : {Case{2.0f, 480, 240}, Case{3.0f, 1080, 360}, Case{1.5f, 480, 320}, Case{1.0f, 7, 7}}) {
        ASSERT_TRUE(net.setDensity(c.density));
        EXPECT_FLOAT_EQ(MobileAds::pixelsToDp(c.px), c.dp);
        EXPECT_FLOAT_EQ(MobileAds::dpToPixels(c.dp), c.px);
        EXPECT_FLOAT_EQ(MobileAds::getDeviceScale(), c.density);
    }
    net.reset();
    EXPECT_FLOAT_EQ(MobileAds::pixelsToDp(480), 240);  // default density 2
    // The density is a divisor, so zero, negative and non-finite values are refused and the old
    // density stays in force.
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_FALSE(net.setDensity(bad));
    EXPECT_FLOAT_EQ(net.density(), 2.0f);
}

// ------------------------------------------------------------------ settings

TEST_F(AdNetworkTest, ModeNamesAndBadSettings) {
    EXPECT_TRUE(net.setMode("off"));
    EXPECT_EQ(net.mode(), AdMode::Off);
    EXPECT_TRUE(net.setMode("flaky"));
    EXPECT_EQ(net.mode(), AdMode::Flaky);
    EXPECT_FALSE(net.setMode("sometimes"));
    EXPECT_FALSE(net.setMode(""));
    EXPECT_EQ(net.mode(), AdMode::Flaky);  // unchanged
    EXPECT_TRUE(net.setMode("test"));
    EXPECT_EQ(net.mode(), AdMode::Test);
    // Each mode's name must parse back to the same mode, so the two tables cannot drift apart.
    for (AdMode m : {AdMode::Test, AdMode::Off, AdMode::Flaky}) EXPECT_EQ(AdNetwork::parseMode(AdNetwork::modeName(m)), m);

    EXPECT_DOUBLE_EQ(net.failureShare(), 0.5);
    EXPECT_FALSE(net.setFailureShare(1.5));
    EXPECT_FALSE(net.setFailureShare(-0.1));
    // Comparisons with NaN are false, so a range check that just looks for values below 0 or above
    // 1 would let it through.
    EXPECT_FALSE(net.setFailureShare(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_DOUBLE_EQ(net.failureShare(), 0.5);

    // A bad frame time does not move the clock.
    net.tick(-1);
    // Once added to the clock, a NaN would stay there and no due time could be reached again.
    net.tick(std::numeric_limits<double>::quiet_NaN());
    net.tick(std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(net.now(), 0);
}

TEST_F(AdNetworkTest, ResetForgetsEverything) {
    net.setMode(AdMode::Off);
    net.setAutoDismiss(5);
    int answered = 0;
    InterstitialAd::load("unit-i", {}, [&](std::shared_ptr<InterstitialAd>, const LoadAdError*) { ++answered; });
    // This banner has not asked for a load, yet the network knows it and must detach it on reset.
    // Its destructor runs after that, at the end of the test.
    BannerView banner("unit-b", AdSize::getInlineAdaptiveBannerAdSize(240, 60), AdPosition::Bottom);
    net.tick(0.5);

    net.reset();
    EXPECT_EQ(net.mode(), AdMode::Test);
    EXPECT_FALSE(net.autoDismiss().has_value());
    EXPECT_EQ(net.requestCount(), 0);
    EXPECT_EQ(net.pendingEvents(), 0u);
    EXPECT_DOUBLE_EQ(net.now(), 0);
    EXPECT_TRUE(banner.isDestroyed());  // detached, not left dangling
    // Runs well past the time at which the dropped request would have been answered.
    run(2);
    EXPECT_EQ(answered, 0);
}

}  // namespace
