#include "engine/ads/AdNetwork.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace lk {
namespace {
// Frame times summed in doubles drift by far less than this; without it 60 frames of 1/60 s
// could miss a 1 s deadline by a rounding error and answer a frame late.
constexpr double kEps = 1e-9;

LoadAdError loadError(int code, std::string message) {
    LoadAdError e;
    e.code = code;
    e.message = std::move(message);
    return e;
}
}  // namespace

// ---------------------------------------------------------------- sizes and conversion

AdSize AdSize::getCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int dpWidth) {
    if (dpWidth <= 0) return {};
    // Keeps the classic 320 x 50 proportion, within the 50..90 dp band anchored banners use.
    const int h = static_cast<int>(std::lround(dpWidth * 50.0 / 320.0));
    return {dpWidth, std::clamp(h, 50, 90)};
}

AdSize AdSize::getInlineAdaptiveBannerAdSize(int dpWidth, int maxHeightDp) {
    if (dpWidth <= 0 || maxHeightDp <= 0) return {};
    AdSize s = getCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(dpWidth);
    s.height = std::min(s.height, maxHeightDp);
    return s;
}

void MobileAds::initialize(std::function<void(const InitializationStatus&)> callback) {
    AdNetwork::get().post(0, [cb = std::move(callback)] {
        AdNetwork::get().initialized_ = true;
        if (cb) cb(InitializationStatus{true});
    });
}
float MobileAds::getDeviceScale() { return AdNetwork::get().density(); }
float MobileAds::pixelsToDp(float px) { return px / AdNetwork::get().density(); }
float MobileAds::dpToPixels(float dp) { return dp * AdNetwork::get().density(); }

// ---------------------------------------------------------------- full-screen ads

void FullScreenAd::destroy() {
    destroyed_ = true;
    auto& net = AdNetwork::get();
    if (net.fullscreen_ && net.fullscreen_->ad.get() == this) {
        // The network may hold the last reference; keep this alive until we return.
        auto keep = std::move(net.fullscreen_->ad);
        net.fullscreen_.reset();
    }
}

void InterstitialAd::load(const std::string& unitId, const AdRequest&, LoadCallback callback) {
    if (!callback) throw std::invalid_argument("InterstitialAd::load: no completion callback");
    AdNetwork::get().load<InterstitialAd>(AdFormat::Interstitial, unitId, std::move(callback));
}

void InterstitialAd::show() { AdNetwork::get().show(*this, nullptr); }

void RewardedAd::load(const std::string& unitId, const AdRequest&, LoadCallback callback) {
    if (!callback) throw std::invalid_argument("RewardedAd::load: no completion callback");
    AdNetwork::get().load<RewardedAd>(AdFormat::Rewarded, unitId, std::move(callback));
}

void RewardedAd::show(std::function<void(const Reward&)> rewardCallback) {
    AdNetwork::get().show(*this, std::move(rewardCallback));
}

// ---------------------------------------------------------------- banner

BannerView::BannerView(std::string unitId, AdSize size, AdPosition position)
    : unitId_(std::move(unitId)), size_(size), position_(position) {
    AdNetwork::get().banners_.push_back(this);
}

BannerView::~BannerView() { AdNetwork::get().unregisterBanner(this); }

void BannerView::requireAlive(const char* op) const {
    if (destroyed_) throw std::logic_error(std::string("BannerView::") + op + " after destroy()");
}

void BannerView::loadAd(const AdRequest&) {
    requireAlive("loadAd");
    AdNetwork::get().loadBanner(*this);
}

void BannerView::show() {
    requireAlive("show");
    visible_ = true;
}

void BannerView::hide() {
    requireAlive("hide");
    visible_ = false;
}

void BannerView::destroy() {
    destroyed_ = true;
    visible_ = false;
    loaded_ = false;
    AdNetwork::get().unregisterBanner(this);
}

AdRect BannerView::rect() const {
    const float d = AdNetwork::get().density();
    const float w = size_.width * d, h = size_.height * d;
    const float y = position_ == AdPosition::Bottom ? 0.0f : AdNetwork::kScreenHeight - h;
    return {(AdNetwork::kScreenWidth - w) / 2, y, w, h};
}

// ---------------------------------------------------------------- the network

// The engine's: it outlives the engine's objects, so banners held by persistent game objects
// unregister from it while the engine is torn down at exit.
AdNetwork& AdNetwork::get() { return engine().service<AdNetwork>(); }

void AdNetwork::reset() {
    mode_ = AdMode::Test;
    failureShare_ = kDefaultFailureShare;
    autoDismiss_.reset();
    density_ = kDefaultDensity;
    seed_ = kDefaultSeed;
    restart();
}

void AdNetwork::restart() {
    rng_.seed(seed_);
    now_ = 0;
    nextSeq_ = 0;
    ++generation_;
    queue_.clear();
    fullscreen_.reset();
    for (BannerView* b : banners_) {
        b->destroyed_ = true;
        b->visible_ = false;
        b->loaded_ = false;
    }
    banners_.clear();
    std::fill(std::begin(requests_), std::end(requests_), 0);
    initialized_ = false;
}

std::optional<AdMode> AdNetwork::parseMode(std::string_view name) {
    if (name == "test") return AdMode::Test;
    if (name == "off") return AdMode::Off;
    if (name == "flaky") return AdMode::Flaky;
    return std::nullopt;
}

const char* AdNetwork::modeName(AdMode mode) {
    switch (mode) {
        case AdMode::Test: return "test";
        case AdMode::Off: return "off";
        case AdMode::Flaky: return "flaky";
    }
    return "?";
}

bool AdNetwork::setMode(std::string_view name) {
    auto m = parseMode(name);
    if (!m) return false;
    mode_ = *m;
    return true;
}

bool AdNetwork::setFailureShare(double share) {
    if (!(share >= 0.0 && share <= 1.0)) return false;  // rejects NaN too
    failureShare_ = share;
    return true;
}

void AdNetwork::setAutoDismiss(std::optional<double> seconds) {
    if (seconds && !(std::isfinite(*seconds) && *seconds >= 0)) seconds = kDefaultAutoDismiss;
    autoDismiss_ = seconds;
}

bool AdNetwork::setDensity(float pixelsPerDp) {
    if (!(std::isfinite(pixelsPerDp) && pixelsPerDp > 0)) return false;
    density_ = pixelsPerDp;
    return true;
}

int AdNetwork::requestCount() const { return requests_[0] + requests_[1] + requests_[2]; }

void AdNetwork::post(double delay, std::function<void()> fire) {
    queue_.push_back(Event{now_ + delay, nextSeq_++, std::move(fire)});
}

bool AdNetwork::drawFailure() {
    // Built from raw generator bits so a seed gives the same answers with every standard library.
    const double u = static_cast<double>(rng_() >> 11) * 0x1.0p-53;
    return u < failureShare_;
}

std::optional<LoadAdError> AdNetwork::decideLoad(AdFormat format, const std::string& unitId, bool sizeValid) {
    ++requests_[static_cast<int>(format)];
    if (unitId.empty()) return loadError(AdError::InvalidRequest, "Invalid ad unit id");
    if (!sizeValid) return loadError(AdError::InvalidRequest, "Invalid ad size");
    switch (mode_) {
        case AdMode::Test: return std::nullopt;
        case AdMode::Off: return loadError(AdError::NoFill, "No fill");
        case AdMode::Flaky:
            if (drawFailure()) return loadError(AdError::NetworkError, "Network error");
            return std::nullopt;
    }
    return std::nullopt;
}

template <class Ad>
void AdNetwork::load(AdFormat format, const std::string& unitId,
                     std::function<void(std::shared_ptr<Ad>, const LoadAdError*)> cb) {
    // Failures answer after the same delay as fills: a caller that re-requests on every failure
    // then costs one request per delay, not one per frame.
    auto err = decideLoad(format, unitId, true);
    post(kLoadDelay, [cb = std::move(cb), err, unitId] {
        if (err) {
            cb(nullptr, &*err);
        } else {
            cb(std::shared_ptr<Ad>(new Ad(unitId)), nullptr);
        }
    });
}

void AdNetwork::postAdEvent(const std::shared_ptr<FullScreenAd>& ad, std::function<void(FullScreenAd&)> fire) {
    // Weak: an ad nobody holds any more has nobody to tell.
    post(0, [w = std::weak_ptr<FullScreenAd>(ad), fire = std::move(fire)] {
        auto a = w.lock();
        if (a && !a->destroyed_) fire(*a);
    });
}

void AdNetwork::show(FullScreenAd& ad, std::function<void(const Reward&)> onReward) {
    if (ad.destroyed_) throw std::logic_error("show() on a destroyed ad (" + ad.unitId_ + ")");
    auto self = ad.shared_from_this();
    auto fail = [&](int code, const char* message) {
        AdError e;
        e.code = code;
        e.message = message;
        postAdEvent(self, [e](FullScreenAd& a) {
            if (a.OnAdFullScreenContentFailed) a.OnAdFullScreenContentFailed(e);
        });
    };
    if (ad.shown_) return fail(AdError::AlreadyShown, "The ad has already been shown");
    if (fullscreen_) return fail(AdError::AnotherAdShowing, "Another full-screen ad is already showing");
    ad.shown_ = true;
    if (mode_ == AdMode::Flaky && drawFailure()) return fail(AdError::InternalError, "The ad failed to show");

    // On screen from this frame on, so the engine can stop input before any event arrives.
    FullscreenPlaceholder view;
    view.format = ad.format_;
    view.unitId = ad.unitId_;
    view.shownAt = now_;
    fullscreen_ = Showing{std::move(view), self};

    postAdEvent(self, [](FullScreenAd& a) { if (a.OnAdFullScreenContentOpened) a.OnAdFullScreenContentOpened(); });
    postAdEvent(self, [](FullScreenAd& a) { if (a.OnAdImpressionRecorded) a.OnAdImpressionRecorded(); });
    if (ad.format_ == AdFormat::Rewarded && onReward) {
        // Granted as the ad opens; queued ahead of any close, so it always comes first.
        postAdEvent(self, [onReward = std::move(onReward)](FullScreenAd&) { onReward(Reward{"reward", 1}); });
    }
}

bool AdNetwork::closeFullscreen() {
    if (!fullscreen_) return false;
    auto ad = std::move(fullscreen_->ad);
    fullscreen_.reset();
    postAdEvent(ad, [](FullScreenAd& a) { if (a.OnAdFullScreenContentClosed) a.OnAdFullScreenContentClosed(); });
    return true;
}

bool AdNetwork::clickFullscreen() {
    if (!fullscreen_) return false;
    postAdEvent(fullscreen_->ad, [](FullScreenAd& a) { if (a.OnAdClicked) a.OnAdClicked(); });
    return true;
}

void AdNetwork::loadBanner(BannerView& banner) {
    auto err = decideLoad(AdFormat::Banner, banner.unitId_, banner.size_.valid());
    post(kLoadDelay, [w = std::weak_ptr<BannerView*>(banner.self_), err] {
        auto s = w.lock();
        if (!s || (*s)->destroyed_) return;
        BannerView& b = **s;
        if (err) {
            if (b.OnBannerAdLoadFailed) b.OnBannerAdLoadFailed(*err);
        } else {
            b.loaded_ = true;
            if (b.OnBannerAdLoaded) b.OnBannerAdLoaded();
        }
    });
}

void AdNetwork::unregisterBanner(BannerView* banner) {
    banners_.erase(std::remove(banners_.begin(), banners_.end(), banner), banners_.end());
}

std::vector<BannerPlaceholder> AdNetwork::visibleBanners() const {
    std::vector<BannerPlaceholder> out;
    for (const BannerView* b : banners_)
        if (b->onScreen()) out.push_back(BannerPlaceholder{b->rect()});
    return out;
}

void AdNetwork::tick(double unscaledSeconds) {
    if (!std::isfinite(unscaledSeconds) || unscaledSeconds < 0) unscaledSeconds = 0;
    now_ += unscaledSeconds;
    if (fullscreen_ && autoDismiss_ && now_ - fullscreen_->view.shownAt + kEps >= *autoDismiss_) closeFullscreen();

    // Take what is due now, before firing any of it: whatever the handlers queue waits for the
    // next tick, as a real SDK posting to the main thread would.
    auto notDue = [&](const Event& e) { return e.due > now_ + kEps; };
    auto split = std::stable_partition(queue_.begin(), queue_.end(), notDue);
    std::vector<Event> due(std::make_move_iterator(split), std::make_move_iterator(queue_.end()));
    queue_.erase(split, queue_.end());
    std::sort(due.begin(), due.end(), [](const Event& a, const Event& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });

    const std::uint64_t gen = generation_;
    for (Event& e : due) {
        if (generation_ != gen) break;  // a handler reset the network
        // One failing handler must not swallow the events queued behind it.
        try {
            e.fire();
        } catch (const std::exception& ex) {
            log::error(std::string("ad event handler failed: ") + ex.what());
        } catch (...) {
            log::error("ad event handler failed");
        }
    }
}

}  // namespace lk
