#pragma once
// Our stand-in for a mobile ad SDK. It has the shape of one (static loaders with completion
// callbacks, full-screen ads with content events, a banner view, pixel to dp conversion) so the
// game's ads code is written as it would be against the real thing, and a real SDK can replace
// this file behind the same interface.
//
// Time and threads: nothing here reads wall time or starts a thread. The engine calls
// AdNetwork::tick() once per frame with the frame's unscaled time; every callback and event is
// queued and delivered from inside tick(), never synchronously from inside load() or show().
// So handlers always run on the main thread inside the frame loop and a headless run is
// repeatable frame for frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/Service.h"

namespace lk {

class AdNetwork;

// Request options; the stand-in serves every request the same way.
struct AdRequest {
    std::vector<std::string> keywords;
};

struct AdError {
    enum Code { InternalError = 0, InvalidRequest = 1, NetworkError = 2, NoFill = 3, AlreadyShown = 4, AnotherAdShowing = 5 };
    int code = InternalError;
    std::string message;
    const std::string& getMessage() const { return message; }
};
struct LoadAdError : AdError {};

struct Reward {
    std::string type;
    double amount = 0;
};

struct InitializationStatus {
    bool ready = false;
};

// A rectangle in the 480 x 800 logical screen, origin bottom left.
struct AdRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    bool operator==(const AdRect&) const = default;
};

enum class AdFormat { Banner, Interstitial, Rewarded };
enum class AdMode { Test, Off, Flaky };
enum class AdPosition { Bottom, Top };  // centred horizontally

struct AdSize {
    int width = 0, height = 0;  // density-independent pixels
    bool valid() const { return width > 0 && height > 0; }
    bool operator==(const AdSize&) const = default;

    // Full-width anchored banner for the current orientation: height follows the width,
    // 50 to 90 dp. A width of 0 or less gives an invalid size, which fails its load.
    static AdSize getCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int dpWidth);
    // Inline adaptive banner: like the anchored one, but never taller than maxHeightDp.
    static AdSize getInlineAdaptiveBannerAdSize(int dpWidth, int maxHeightDp);
};

// Interstitial and rewarded ads share their life: loaded, shown once, then released.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void()> OnAdClicked;

    // True while the ad is neither shown nor destroyed.
    bool canShowAd() const { return !shown_ && !destroyed_; }
    // Releases the ad: no event of it is delivered any more, and if it is on screen it goes away.
    void destroy();
    bool isDestroyed() const { return destroyed_; }
    const std::string& getAdUnitID() const { return unitId_; }
    AdFormat format() const { return format_; }

protected:
    FullScreenAd(AdFormat format, std::string unitId) : format_(format), unitId_(std::move(unitId)) {}

private:
    friend class AdNetwork;
    AdFormat format_;
    std::string unitId_;
    bool shown_ = false;
    bool destroyed_ = false;
};

class InterstitialAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd> ad, const LoadAdError* error)>;
    // Answers once, from a later tick: with the ad and a null error, or a null ad and the error.
    // Throws std::invalid_argument when callback is empty.
    static void load(const std::string& unitId, const AdRequest& request, LoadCallback callback);
    // Throws std::logic_error after destroy(); every other failure comes as OnAdFullScreenContentFailed.
    void show();

private:
    friend class AdNetwork;
    explicit InterstitialAd(std::string unitId) : FullScreenAd(AdFormat::Interstitial, std::move(unitId)) {}
};

class RewardedAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd> ad, const LoadAdError* error)>;
    static void load(const std::string& unitId, const AdRequest& request, LoadCallback callback);
    // The reward comes after OnAdImpressionRecorded and always before OnAdFullScreenContentClosed.
    void show(std::function<void(const Reward&)> rewardCallback);

private:
    friend class AdNetwork;
    explicit RewardedAd(std::string unitId) : FullScreenAd(AdFormat::Rewarded, std::move(unitId)) {}
};

// Loader objects with loaded / failed events, for code that prefers subscribing once over
// passing a callback to every load. Events stop when the loader is destroyed.
template <class Ad>
class AdLoader {
public:
    AdLoader() = default;
    AdLoader(const AdLoader&) = delete;
    AdLoader& operator=(const AdLoader&) = delete;

    std::function<void(std::shared_ptr<Ad>)> OnAdLoaded;
    std::function<void(const LoadAdError&)> OnAdFailedToLoad;

    void loadAd(const std::string& unitId, const AdRequest& request = {}) {
        std::weak_ptr<AdLoader*> self = self_;
        Ad::load(unitId, request, [self](std::shared_ptr<Ad> ad, const LoadAdError* error) {
            auto s = self.lock();
            if (!s) return;
            AdLoader* loader = *s;
            if (error) {
                if (loader->OnAdFailedToLoad) loader->OnAdFailedToLoad(*error);
            } else if (loader->OnAdLoaded) {
                loader->OnAdLoaded(std::move(ad));
            }
        });
    }

private:
    std::shared_ptr<AdLoader*> self_ = std::make_shared<AdLoader*>(this);
};
using InterstitialAdLoader = AdLoader<InterstitialAd>;
using RewardedAdLoader = AdLoader<RewardedAd>;

// A banner: created visible but drawn only once loaded; show() and hide() switch it at once.
class BannerView {
public:
    BannerView(std::string unitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    std::function<void()> OnBannerAdLoaded;
    std::function<void(const LoadAdError&)> OnBannerAdLoadFailed;

    // Each of these throws std::logic_error after destroy().
    void loadAd(const AdRequest& request = {});
    void show();
    void hide();
    void destroy();  // may be called more than once

    bool isLoaded() const { return loaded_; }
    bool isVisible() const { return visible_; }
    bool isDestroyed() const { return destroyed_; }
    bool onScreen() const { return loaded_ && visible_ && !destroyed_; }
    const std::string& getAdUnitID() const { return unitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    // Where it is drawn, in logical pixels (its dp size times the density).
    AdRect rect() const;

private:
    friend class AdNetwork;
    void requireAlive(const char* op) const;
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    bool loaded_ = false;
    bool visible_ = true;
    bool destroyed_ = false;
    std::shared_ptr<BannerView*> self_ = std::make_shared<BannerView*>(this);
};

struct MobileAds {
    // Answers from the next tick.
    static void initialize(std::function<void(const InitializationStatus&)> callback);
    static float getDeviceScale();
    static float pixelsToDp(float px);
    static float dpToPixels(float dp);
};

// What a renderer needs to draw the full-screen ad on top of everything.
struct FullscreenPlaceholder {
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    std::string title = "Advertisement";
    AdRect screen{0, 0, 480, 800};
    AdRect closeButton{416, 736, 48, 48};
    AdRect body{40, 200, 400, 400};  // tapping here counts as a click on the ad
    double shownAt = 0;              // network clock when it appeared
};

struct BannerPlaceholder {
    AdRect rect;
    std::string label = "Advertisement";
};

class AdNetwork : public Service {
public:
    static constexpr double kLoadDelay = 1.0;
    static constexpr double kDefaultAutoDismiss = 3.0;
    static constexpr double kDefaultFailureShare = 0.5;
    static constexpr float kDefaultDensity = 2.0f;
    static constexpr float kScreenWidth = 480, kScreenHeight = 800;
    static constexpr std::uint64_t kDefaultSeed = 1;

    static AdNetwork& get();
    // Back to a fresh network: test mode, clock 0, no queued events, no placeholder,
    // counters 0, auto-dismiss off. Banners still alive are detached (destroyed).
    void reset();
    // Engine::reset(): a fresh session as a new run with the same settings starts it (clock 0,
    // nothing queued or showing, counters 0, the generator back at the set seed); mode, seed,
    // failure share, auto-dismiss and density stay as set.
    void restart();
    void engineReset() override { restart(); }

    // "test" fills every request after kLoadDelay; "off" fails every load with "No fill" after
    // the same delay; "flaky" fails a seeded share of loads and shows.
    void setMode(AdMode mode) { mode_ = mode; }
    bool setMode(std::string_view name);  // false, mode unchanged, for an unknown name
    AdMode mode() const { return mode_; }
    static std::optional<AdMode> parseMode(std::string_view name);
    static const char* modeName(AdMode mode);
    void setSeed(std::uint64_t seed) { seed_ = seed; rng_.seed(seed); }
    bool setFailureShare(double share);  // false, unchanged, outside [0, 1]
    double failureShare() const { return failureShare_; }
    // Headless runs: a full-screen ad closes itself this many seconds after it appeared.
    void setAutoDismiss(std::optional<double> seconds = kDefaultAutoDismiss);
    std::optional<double> autoDismiss() const { return autoDismiss_; }
    bool setDensity(float pixelsPerDp);  // false, unchanged, unless positive and finite
    float density() const { return density_; }

    // Advances the network's clock by one frame's unscaled seconds (negative or non-finite
    // counts as 0) and delivers what is due. Events queued while delivering wait for the next tick.
    void tick(double unscaledSeconds);
    double now() const { return now_; }

    bool fullscreenShowing() const { return fullscreen_.has_value(); }
    const FullscreenPlaceholder* fullscreen() const { return fullscreen_ ? &fullscreen_->view : nullptr; }
    bool closeFullscreen();  // the player's close button; false when nothing is showing
    bool clickFullscreen();  // a tap on the ad's body; false when nothing is showing
    std::vector<BannerPlaceholder> visibleBanners() const;

    bool initialized() const { return initialized_; }
    int requestCount() const;  // load requests of every format since reset()
    int requestCount(AdFormat format) const { return requests_[static_cast<int>(format)]; }
    std::size_t pendingEvents() const { return queue_.size(); }

private:
    friend class FullScreenAd;
    friend class InterstitialAd;
    friend class RewardedAd;
    friend class BannerView;
    friend struct MobileAds;

    struct Event {
        double due;
        std::uint64_t seq;
        std::function<void()> fire;
    };
    struct Showing {
        FullscreenPlaceholder view;
        std::shared_ptr<FullScreenAd> ad;  // the network keeps an ad alive while it is on screen
    };

    friend class Engine;  // owns the one network
    AdNetwork() = default;
    void post(double delay, std::function<void()> fire);
    std::optional<LoadAdError> decideLoad(AdFormat format, const std::string& unitId, bool sizeValid);
    bool drawFailure();
    template <class Ad>
    void load(AdFormat format, const std::string& unitId, std::function<void(std::shared_ptr<Ad>, const LoadAdError*)> cb);
    void show(FullScreenAd& ad, std::function<void(const Reward&)> onReward);
    void postAdEvent(const std::shared_ptr<FullScreenAd>& ad, std::function<void(FullScreenAd&)> fire);
    void loadBanner(BannerView& banner);
    void unregisterBanner(BannerView* banner);

    AdMode mode_ = AdMode::Test;
    double failureShare_ = kDefaultFailureShare;
    std::optional<double> autoDismiss_;
    float density_ = kDefaultDensity;
    std::uint64_t seed_ = kDefaultSeed;
    std::mt19937_64 rng_{kDefaultSeed};
    double now_ = 0;
    std::uint64_t nextSeq_ = 0;
    std::uint64_t generation_ = 0;
    std::vector<Event> queue_;
    std::optional<Showing> fullscreen_;
    std::vector<BannerView*> banners_;
    int requests_[3] = {0, 0, 0};
    bool initialized_ = false;
};

}  // namespace lk
